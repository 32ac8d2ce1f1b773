// The environment the tests give the program they start: no sound card is needed (SDL's silent driver),
// and a sanitizer build of the program can draw and exit cleanly. For those, the one system buffer
// libdbus keeps is suppressed by name, and the GL driver, which the window system's libraries load and
// unload again before the leak check, is kept loaded so what it holds stays reachable.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// NAME=value settings to put before the inherited environment.
inline std::vector<std::string> ChildSettings() {
    std::vector<std::string> settings = {"SDL_AUDIODRIVER=dummy"};
#if defined(__SANITIZE_ADDRESS__)
    std::string preload;
    for (const char* library :
         {"/usr/lib/x86_64-linux-gnu/libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        if (std::filesystem::exists(library)) preload += std::string(preload.empty() ? "" : ":") + library;
    settings.push_back("LSAN_OPTIONS=suppressions=" PAWLINKO_SOURCE_DIR "/tests/sdl/lsan.supp");
    if (!preload.empty()) {
        settings.push_back("ASAN_OPTIONS=verify_asan_link_order=0");
        settings.push_back("LD_PRELOAD=" + preload);
    }
#endif
    return settings;
}

// The same as a prefix for a shell command line.
inline std::string ChildSettingsForShell() {
    std::string prefix;
    for (const std::string& setting : ChildSettings()) prefix += setting + " ";
    return prefix;
}

}  // namespace testing_support
