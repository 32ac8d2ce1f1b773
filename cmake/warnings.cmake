# No -Wnull-dereference: it only works in optimised builds, where it also fires inside libstdc++ and
# GoogleTest headers and on every "GetComponent<T>()->field", so a release build failed on code that the
# debug build passed.
function(pawlinko_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wold-style-cast -Wcast-align -Woverloaded-virtual)
  if(PAWLINKO_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
