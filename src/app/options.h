// The command line of the pawlinko executable.
#pragma once

#include <optional>
#include <string>

namespace app {

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;   // no window: null renderer and silent audio unless rendering is asked for
    bool demo = false;       // a bot plays levels by itself (what the headless play command shows)
    std::string demoShots;   // the demo's page screenshots go to this folder (empty: the default one)
    bool verbose = false;    // information lines on the console too, not only in the log file
    int frames = -1;         // run this many frames, then exit (-1: until closed)
    std::string screenshot;  // write the last frame to this PNG file
    std::optional<unsigned> seed;
    std::string dataDir;
    std::string catalogue;  // mission catalogue to play instead of the shipped one
    bool offline = false;
    std::string remoteConfig;   // address of the remote settings (http or https); overrides settings.json
    std::string ads = "house";  // house ads, "off" (nothing fills) or "fail" (every load fails)
    std::string trace;          // for tests driving the program: keep the tap targets in this JSON file
    bool windowed = true;
    bool fullscreen = false;
    int width = 540;
    int height = 960;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line was understood
};

ParseResult ParseOptions(int argc, const char* const* argv);
std::string HelpText();

}  // namespace app
