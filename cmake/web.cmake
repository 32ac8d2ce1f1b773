# The browser build (emscripten): the engine, the game, the headless backends, the SDL renderer and the
# web backend, linked into build/web/index.{html,js,wasm,data}. The C libraries come from
# build/web-deps/prefix (built from Debian's source packages by scripts/install-web-deps), never from
# emscripten's ports, so the build works offline. scripts/web drives it.
set(PAWLINKO_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Web libraries built by scripts/install-web-deps")
set(PAWLINKO_WEB_ASSETS "" CACHE PATH "Folder of built assets (emoji atlas, fonts) packed into the page")

# Built for size, compiled and linked (the link's WebAssembly optimiser follows the same level): a phone
# downloads every byte, and the game's frames cost a small part of their budget either way. The game's own
# code is optimised as one program at the link (the C libraries are linked as they were built), which takes
# a few percent more off the WebAssembly.
set(CMAKE_CXX_FLAGS_RELEASE "-Os -flto -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-Os -flto -DNDEBUG")

# Emscripten 3.1.6 turns C++ exceptions off unless asked; the engine catches what escapes a routine.
add_compile_options(-fexceptions)
# Clang 14 warns that its experimental coroutines will go; libc++ 13 has no other kind (see engine/coro.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

# nlohmann/json is header-only: its Debian headers are used on their own, without the rest of /usr/include.
set(web_include "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY ${web_include})
file(CREATE_LINK /usr/include/nlohmann ${web_include}/nlohmann SYMBOLIC)

function(pawlinko_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_include_directories(${name} SYSTEM PUBLIC ${web_include} ${PAWLINKO_WEB_DEPS}/include
                                                   ${PAWLINKO_WEB_DEPS}/include/SDL2)
  pawlinko_warnings(${name})
endfunction()

pawlinko_library(pawlinko_engine DIRS engine)
target_compile_definitions(pawlinko_engine PUBLIC PAWLINKO_VERSION="${PROJECT_VERSION}")
pawlinko_library(pawlinko_rules DIRS board/rules play/rules progress/rules)
pawlinko_library(pawlinko_game DIRS common board play progress ui audio services EXCLUDE "/src/[^/]+/rules/")
target_link_libraries(pawlinko_game PUBLIC pawlinko_rules pawlinko_engine)
pawlinko_library(pawlinko_headless DIRS platform/headless)
target_link_libraries(pawlinko_headless PUBLIC pawlinko_engine)
pawlinko_library(pawlinko_sdl DIRS platform/sdl)
target_link_libraries(pawlinko_sdl PUBLIC pawlinko_engine)
# The desktop pieces that are plain engine code serve the browser too: the house ads, and the checks of
# a remote-settings answer (the curl exchange itself stays on the desktop).
add_library(pawlinko_desktop_shared STATIC ${CMAKE_SOURCE_DIR}/src/platform/desktop/house_ads.cpp
            ${CMAKE_SOURCE_DIR}/src/platform/desktop/house_ad_art.cpp ${CMAKE_SOURCE_DIR}/src/platform/desktop/remote_answer.cpp)
target_include_directories(pawlinko_desktop_shared PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_include_directories(pawlinko_desktop_shared SYSTEM PUBLIC ${web_include})
pawlinko_warnings(pawlinko_desktop_shared)
target_link_libraries(pawlinko_desktop_shared PUBLIC pawlinko_engine)
pawlinko_library(pawlinko_web DIRS platform/web)
target_link_libraries(pawlinko_web PUBLIC pawlinko_engine pawlinko_desktop_shared)
# The app's scene and helpers, without the desktop wiring, command line and data-folder search.
pawlinko_library(pawlinko_app DIRS app EXCLUDE "/src/app/main\\.cpp$" "/src/app/game_app\\.cpp$"
                                       "/src/app/options\\.cpp$" "/src/app/data_folder\\.cpp$"
                                       "/src/app/web/web_main\\.cpp$")
target_link_libraries(pawlinko_app PUBLIC pawlinko_game pawlinko_headless pawlinko_sdl pawlinko_web)
target_compile_definitions(pawlinko_app PUBLIC PAWLINKO_DATA_DIR="/data")

add_executable(pawlinko_page ${CMAKE_SOURCE_DIR}/src/app/web/web_main.cpp)
set_target_properties(pawlinko_page PROPERTIES OUTPUT_NAME index SUFFIX ".html")
pawlinko_warnings(pawlinko_page)
set(lib "${PAWLINKO_WEB_DEPS}/lib")
target_link_libraries(pawlinko_page PRIVATE pawlinko_app ${lib}/libSDL2_ttf.a ${lib}/libfreetype.a
                      ${lib}/libSDL2_mixer.a ${lib}/libSDL2_image.a ${lib}/libSDL2.a)
set(shell ${CMAKE_SOURCE_DIR}/src/platform/web/shell.html)
target_link_options(pawlinko_page PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sMAX_WEBGL_VERSION=2
  # Emscripten 3.1.6 calls its HTML minifier wrongly (and Debian has no htmlmin): the page stays as written.
  -sMINIFY_HTML=0
  "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString','FS']"
  # SDL2's audio code calls emscripten helpers from its inline JavaScript; the list is a file because
  # their names start with '$', which the build tool's shell would expand.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/src/platform/web/sdl_library_funcs.json"
  "SHELL:--shell-file ${shell}"
  # The accessible layer's drawing in the page, beside the canvas.
  "SHELL:--post-js ${CMAKE_SOURCE_DIR}/src/platform/web/accessible_layer.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data"
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/data/desktop"  # the desktop entry and icons
  "SHELL:--preload-file ${PAWLINKO_WEB_ASSETS}@/assets")
# For the browser's profiler (tests/web/frame_cost.mjs): the WebAssembly functions keep their names.
option(PAWLINKO_WEB_PROFILING "Name the WebAssembly functions in the page, for profiling" OFF)
if(PAWLINKO_WEB_PROFILING)
  target_link_options(pawlinko_page PRIVATE --profiling-funcs)
endif()
# The packed files are part of the link's output: a changed data file or asset packs the page again.
file(GLOB packed CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*.json ${PAWLINKO_WEB_ASSETS}/*)
set_property(TARGET pawlinko_page APPEND PROPERTY LINK_DEPENDS ${shell} ${packed}
             ${CMAKE_SOURCE_DIR}/src/platform/web/accessible_layer.js)
