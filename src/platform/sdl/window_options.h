// How the desktop front end runs: in a window (its size, fullscreen) or headless but still rendering
// (into an offscreen picture with the software renderer), for how many frames, and where the last frame
// is saved. The app fills it from its command line.
#pragma once

#include <string>

namespace sdl {

struct WindowOptions {
    int width = 0;  // 0: a portrait window sized to the screen (headless: 540 x 960)
    int height = 0;
    bool fullscreen = false;
    bool headless = false;   // dummy video driver, software renderer, fixed 1/60 s steps
    int frames = -1;         // stop after this many frames (-1: run until the window closes)
    std::string screenshot;  // write the last frame here as PNG
    std::string title = "Pawlinko";
    bool audio = true;  // false: stay silent without trying the sound device
};

}  // namespace sdl
