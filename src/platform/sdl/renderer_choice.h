// Which of SDL's renderers draws the window: the cheapest one this machine has. With a GPU that is SDL's
// accelerated renderer. Without one, Mesa's GL rasterizes in software, and the accelerated renderer then
// costs a full-window GL pass on every frame; SDL's own software renderer, shown through X11 shared
// memory, draws the same picture for a fraction of that (and starts faster), so it is taken instead.
// This is done on X11; elsewhere SDL's own pick stands. SDL_RENDER_DRIVER, when set, is the player's
// choice and always wins.
#pragma once

#include <SDL.h>

#include <string>

namespace sdl {

// True when a GL_RENDERER string names one of Mesa's software rasterizers (llvmpipe, softpipe, swrast).
bool IsSoftwareGlRenderer(const std::string& glRenderer);

// True when the machine plainly has no GPU to draw with: no device node a GL driver could open under
// devFolder (normally "/dev"). Then GL can only be Mesa's software rasterizer, and making a GL context
// just to ask would cost the start a tenth of a second.
bool NoGpuDevice(const std::string& devFolder);

struct RendererChoice {
    SDL_Renderer* renderer = nullptr;  // nullptr when none could be made (SDL_GetError says why)
    bool software = false;             // SDL's software renderer, drawing into the window's surface
    std::string why;                   // for the log: which renderer, and why this one
};

// Makes the renderer for the window (vsynced where the renderer can be).
RendererChoice CreateCheapestRenderer(SDL_Window* window);

}  // namespace sdl
