// Window and offscreen output.
#include "platform/sdl/video_output.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "platform/sdl/renderer_choice.h"

namespace sdl {
namespace {
// A portrait 9:16 window that fits the usable screen area with a margin.
void DefaultWindowSize(int* w, int* h) {
    SDL_Rect usable{0, 0, 1280, 800};
    SDL_GetDisplayUsableBounds(0, &usable);
    int height = std::max(480, usable.h * 9 / 10);
    int width = height * 9 / 16;
    if (width > usable.w * 9 / 10) {
        width = std::max(270, usable.w * 9 / 10);
        height = width * 16 / 9;
    }
    *w = width;
    *h = height;
}
}  // namespace

std::unique_ptr<VideoOutput> VideoOutput::Open(const WindowOptions& options, std::string* error) {
    std::unique_ptr<VideoOutput> out(new VideoOutput());
    if (options.headless) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    // Mouse clicks are not copied into made-up touches; the copies that still come (the hint can be
    // overridden from the environment) and the mouse events made up from touches are filtered on input.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    const int started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    // The dummy driver is for this output only: a window opened later in the same process is a real one.
    if (options.headless) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (started != 0) {
        *error = std::string("Could not start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    out->sdl_ = true;
    // With no display SDL falls back to a driver that draws nowhere: a window run would go on unseen
    // until killed. Only a driver asked for by name in SDL_VIDEODRIVER is taken as meant.
    if (!options.headless) {
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        const std::string name = driver ? driver : "";
        if ((name == "offscreen" || name == "dummy" || name.empty()) && !(asked && name == asked)) {
            *error = "No display was found (SDL could start only its '" + name +
                     "' video driver, which shows nothing); run the game in a desktop session with DISPLAY or "
                     "WAYLAND_DISPLAY set, or use --headless";
            return nullptr;
        }
    }
    if (TTF_Init() != 0) {
        *error = std::string("Could not start SDL_ttf: ") + TTF_GetError();
        return nullptr;
    }
    out->ttf_ = true;
    IMG_Init(IMG_INIT_PNG);

    if (options.headless) {
        int w = options.width > 0 ? options.width : 540;
        int h = options.height > 0 ? options.height : 960;
        out->surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (out->surface_) out->renderer_ = SDL_CreateSoftwareRenderer(out->surface_);
        if (!out->renderer_) {
            *error = std::string("Could not create the offscreen renderer: ") + SDL_GetError();
            return nullptr;
        }
        return out;
    }

    int w = options.width, h = options.height;
    if (w <= 0 || h <= 0) DefaultWindowSize(&w, &h);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    out->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!out->window_) {
        *error = std::string("Could not open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(out->window_, 180, 320);
    // When the software renderer draws the window (no GL, or asked for in SDL_RENDER_DRIVER), X11 shows
    // its picture through shared memory as it is. SDL's default sends it through a GL texture instead,
    // which on a machine without a GPU costs a full-window pass of software GL on every frame. The
    // environment can still ask otherwise; other drivers keep SDL's default, which they may need.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::string(driver) == "x11") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    RendererChoice choice = CreateCheapestRenderer(out->window_);
    if (!choice.renderer) {
        *error = std::string("Could not create a renderer: ") + SDL_GetError();
        return nullptr;
    }
    out->renderer_ = choice.renderer;
    out->software_ = choice.software;
    engine::Log::Info("Drawing with " + choice.why);
    return out;
}

VideoOutput::~VideoOutput() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    IMG_Quit();
    if (ttf_) TTF_Quit();
    if (sdl_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

void VideoOutput::Present(const std::vector<SDL_Rect>* areas) {
    if (!window_) return;
    // SDL's software renderer draws straight into the window's surface: only the parts drawn again are
    // sent to the screen, so a badge that breathes costs its own few pixels and not the whole window.
    if (software_ && areas && !areas->empty()) {
        SDL_RenderFlush(renderer_);
        if (SDL_UpdateWindowSurfaceRects(window_, areas->data(), static_cast<int>(areas->size())) == 0) return;
    }
    SDL_RenderPresent(renderer_);
}

void VideoOutput::Sizes(int* ww, int* wh, int* ow, int* oh) const {
    SDL_GetRendererOutputSize(renderer_, ow, oh);
    if (window_) {
        SDL_GetWindowSize(window_, ww, wh);
    } else {
        *ww = *ow;
        *wh = *oh;
    }
}

}  // namespace sdl
