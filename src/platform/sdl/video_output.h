// Where frames go: a real window with the cheapest renderer the machine has (portrait, resizable,
// high-DPI aware; see renderer_choice.h), or, headless, an offscreen picture drawn by SDL's software renderer under the
// dummy video driver, which gives the same pixels on every run. Also brings SDL, SDL_ttf and SDL_image up and down.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/window_options.h"

namespace sdl {

class VideoOutput {
public:
    // nullptr and *error set when SDL or the window cannot be brought up.
    static std::unique_ptr<VideoOutput> Open(const WindowOptions& options, std::string* error);
    ~VideoOutput();
    VideoOutput(const VideoOutput&) = delete;
    VideoOutput& operator=(const VideoOutput&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Window* window() const { return window_; }  // nullptr when headless
    bool headless() const { return window_ == nullptr; }
    // Shows the frame drawn: all of it, or, where the renderer allows, only these output rectangles
    // (those the frame drew again; the rest of the screen already shows the same pixels).
    void Present(const std::vector<SDL_Rect>* areas = nullptr);
    // SDL's software renderer draws the output (see renderer_choice.h for when).
    bool software() const { return software_; }
    // Window size in points and drawable size in pixels.
    void Sizes(int* windowWidth, int* windowHeight, int* outputWidth, int* outputHeight) const;

private:
    VideoOutput() = default;

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless target
    SDL_Renderer* renderer_ = nullptr;
    bool software_ = false;
    bool ttf_ = false;
    bool sdl_ = false;
};

}  // namespace sdl
