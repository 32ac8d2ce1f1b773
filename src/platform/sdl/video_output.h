// Where frames go: a real window with an accelerated, vsynced renderer (portrait, resizable, high-DPI
// aware), or, headless, an offscreen picture drawn by SDL's software renderer under the dummy video
// driver, which gives the same pixels on every run. Also brings SDL, SDL_ttf and SDL_image up and down.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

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
    void Present();
    // Window size in points and drawable size in pixels.
    void Sizes(int* windowWidth, int* windowHeight, int* outputWidth, int* outputHeight) const;

private:
    VideoOutput() = default;

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless target
    SDL_Renderer* renderer_ = nullptr;
    bool ttf_ = false;
    bool sdl_ = false;
};

}  // namespace sdl
