// The window loop.
#include "platform/sdl/window_loop.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/application.h"
#include "engine/log.h"
#include "platform/sdl/event_translator.h"
#include "platform/sdl/frame_cost.h"

namespace sdl {
namespace {
bool FileExists(const std::string& path) {
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fclose(f);
        return true;
    }
    return false;
}
}  // namespace

double FrameWaitSeconds(int targetFrameRate, double spentSeconds) {
    if (targetFrameRate <= 0) return 0.0;
    const double budget = 1.0 / targetFrameRate;
    return spentSeconds < budget ? budget - spentSeconds : 0.0;
}

double IdleWaitSeconds(double spentSeconds) {
    return spentSeconds < kIdleFrameSeconds ? kIdleFrameSeconds - spentSeconds : 0.0;
}

int RunWindow(engine::World& world, FrontEnd& frontEnd) {
    const WindowOptions& options = frontEnd.options();
    VideoOutput& video = frontEnd.video();
    SceneRenderer& renderer = frontEnd.renderer();
    EventTranslator input(world, engine::Application::platform() != engine::RuntimePlatform::Desktop);
    int frames = options.frames;
    if (video.headless() && frames <= 0) {
        engine::Log::Warning("A headless run needs --frames; running one frame");
        frames = 1;
    }
    if (!options.screenshot.empty()) std::remove(options.screenshot.c_str());  // a stale file never passes for new

    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    int ran = 0;
    int stillFrames = 0;  // frames in a row that looked exactly like the one before
    // PAWLINKO_FRAME_COST=N: at the end, the game's own cost per frame over the frames after the first N.
    const char* costSetting = SDL_getenv("PAWLINKO_FRAME_COST");
    const int costSkip = costSetting ? std::max(0, std::atoi(costSetting)) : 0;
    FrameCost cost;
    while (!input.quitRequested() && !world.quitRequested()) {
        const Uint64 turnStart = SDL_GetPerformanceCounter();
        int ww = 0, wh = 0, ow = 0, oh = 0;
        video.Sizes(&ww, &wh, &ow, &oh);
        input.SetGeometry(ww, wh, ow, oh);
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            // Whatever happened to the window (shown, exposed, resized, moved between screens), the
            // next frame is drawn in full rather than trusted to be on screen already.
            if (event.type == SDL_WINDOWEVENT || event.type == SDL_RENDER_TARGETS_RESET ||
                event.type == SDL_RENDER_DEVICE_RESET)
                renderer.Invalidate();
            input.Handle(event);
        }
        if (input.quitRequested()) break;
        if (world.inBackground()) {
            SDL_WaitEventTimeout(nullptr, 100);  // no game frame runs in the background; sleep till woken
            continue;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        const double delta = video.headless() ? 1.0 / 60.0 : static_cast<double>(now - last) / frequency;
        last = now;
        const bool lastFrame = frames > 0 && ran + 1 >= frames;
        if (lastFrame && !options.screenshot.empty()) world.RequestCapture(options.screenshot);
        if (lastFrame && !options.screenshot.empty()) renderer.Invalidate();
        const double drawingBefore = renderer.drawingSeconds();
        world.Frame(delta);
        const Uint64 frameEnd = SDL_GetPerformanceCounter();
        ++ran;
        const bool drawn = renderer.TakeFreshFrame();
        if (drawn) video.Present(&renderer.lastChange().areas);
        if (ran > costSkip)
            cost.Add(static_cast<double>(frameEnd - now) / frequency, renderer.drawingSeconds() - drawingBefore,
                     static_cast<double>(SDL_GetPerformanceCounter() - frameEnd) / frequency);
        stillFrames = drawn ? 0 : stillFrames + 1;
        if (lastFrame || world.quitRequested()) break;
        if (!video.headless()) {
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - turnStart) / frequency;
            const double wait = stillFrames >= kStillFramesBeforeIdle ? IdleWaitSeconds(spent)
                                                                      : FrameWaitSeconds(world.targetFrameRate, spent);
            if (stillFrames >= kStillFramesBeforeIdle) {
                // Nothing on screen has changed for a while: sleep until an event comes or the idle
                // step is up, so a page that sits still costs next to nothing.
                SDL_WaitEventTimeout(nullptr, static_cast<int>(wait * 1000.0));
            } else if (wait > 0.0) {
                SDL_Delay(static_cast<Uint32>(wait * 1000.0));
            }
        }
    }
    if (costSetting)
        std::printf("Frame cost over %llu frames: the game's own work %.3f ms a frame, SDL's drawing %.3f ms\n",
                    cost.frames, cost.ownMsPerFrame(), cost.drawingMsPerFrame());
    if (!options.screenshot.empty() && !FileExists(options.screenshot)) {
        engine::Log::Error("The screenshot " + options.screenshot + " was not written");
        return 1;
    }
    return 0;
}

}  // namespace sdl
