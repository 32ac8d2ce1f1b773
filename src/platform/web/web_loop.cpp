// The page's animation-frame loop.
#include "platform/web/web_loop.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <deque>
#include <memory>
#include <vector>
#include <utility>

#include "platform/sdl/event_translator.h"
#include "platform/web/accessible_layer.h"
#include "platform/web/safe_area.h"

namespace web {
namespace {

struct Loop {
    engine::World* world = nullptr;
    sdl::FrontEnd* frontEnd = nullptr;
    std::unique_ptr<sdl::EventTranslator> input;
    double lastMs = 0.0;
    bool hidden = false;
    int cssWidth = 0;
    int cssHeight = 0;
    double pixelRatio = 0.0;
    engine::ScreenInsets safeArea;  // CSS pixels; they change only when the page turns or resizes
    std::function<void()> afterShown;
};

// Process-wide, one page: the browser calls the frame callback with no argument, so the loop's world,
// front end and page state, and the frame-cost figures the profiling build reports, live here.
Loop g_loop;
FrameFigures g_figures;
// What each animation frame runs: a step of the start-up, then the game's turns. The browser has one
// main loop, set once, so a start-up step can hand over to the game without cancelling it.
std::function<void()> g_turn;
std::deque<std::function<bool()>> g_steps;

void Dispatch() {
    if (g_turn) g_turn();
}

void UseTurn(std::function<void()> turn) {
    const bool first = !g_turn;
    g_turn = std::move(turn);
    if (first) emscripten_set_main_loop(Dispatch, 0, 0);
}

// One step of the start-up an animation frame, so the loading screen paints between them and no one
// task holds the page for long; a step that fails ends the start-up (it has said why).
void StepTurn() {
    if (g_steps.empty()) return;
    std::function<bool()> step = std::move(g_steps.front());
    g_steps.pop_front();
    if (!step()) g_steps.clear();
}

EM_JS(int, page_width, (), { return Math.max(1, Math.floor(window.innerWidth)); });
EM_JS(int, page_height, (), { return Math.max(1, Math.floor(window.innerHeight)); });
EM_JS(double, page_now, (), { return performance.now(); });
// The canvas takes exactly the page's visible size. A phone browser's 100vh is the height with its
// toolbar hidden, so a canvas sized by the style sheet alone would run under the toolbar while it shows,
// taking the bottom controls with it.
EM_JS(void, size_canvas_to_page, (int width, int height), {
    var style = Module.canvas.style;
    style.width = width + "px";
    style.height = height + "px";
});
EM_JS(double, page_pixel_ratio, (), { return window.devicePixelRatio || 1; });
// Every WebGL context made on the game's canvas keeps its drawing buffer. Without it the browser may
// clear the canvas after showing each frame, and a partly redrawn frame would need a kept picture of
// its own copied over in full, with a wait on the GPU each time the renderer switches to it.
EM_JS(void, ask_canvas_to_keep_picture, (), {
    var canvas = Module.canvas;
    var make = canvas.getContext.bind(canvas);
    canvas.getContext = function(kind, attributes) {
        if (kind === "webgl" || kind === "webgl2" || kind === "experimental-webgl")
            attributes = Object.assign({}, attributes || {}, {preserveDrawingBuffer: true});
        return make(kind, attributes);
    };
});
EM_JS(int, canvas_keeps_picture, (), {
    var attributes = typeof GLctx !== "undefined" && GLctx && GLctx.getContextAttributes();
    return attributes && attributes.preserveDrawingBuffer ? 1 : 0;
});
// The player's reduced-motion setting, read each turn (it can change while the page is open).
EM_JS(int, page_reduces_motion, (), {
    if (Module.motionQuery === undefined)
        Module.motionQuery = window.matchMedia ? window.matchMedia("(prefers-reduced-motion: reduce)") : null;
    return Module.motionQuery && Module.motionQuery.matches ? 1 : 0;
});
// A touch screen held sideways in a tab (an installed app is held upright by its manifest) shrinks the
// portrait column far below its upright size: the page then shows its card asking to be turned, and the
// game hears it as the focus lost, so the level in play pauses under it. A desktop window, with a mouse
// for its pointer, keeps the centred column in any shape.
EM_JS(int, page_turned_sideways, (), {
    if (Module.touchQuery === undefined)
        Module.touchQuery = window.matchMedia ? window.matchMedia("(pointer: coarse)") : null;
    var w = window.innerWidth, h = window.innerHeight;
    var touch = Module.touchQuery && Module.touchQuery.matches;
    var now = Math.min(w / 1080, h / 1920);
    var upright = Math.min(h / 1080, w / 1920);
    var sideways = !!touch && w > h && now < 0.75 * upright;
    var card = document.getElementById("turn");
    if (card && card.hidden === sideways) card.hidden = !sideways;
    return sideways ? 1 : 0;
});
// A page cannot close its own tab: when the player leaves the game, the page says it has ended.
EM_JS(void, show_ended, (), {
    Module.showMessage("Pawlinko has ended. Reload the page to play again.");
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx) ctx.suspend();
});
// The page takes its loading screen away once the game is on the canvas.
EM_JS(void, tell_first_frame, (), {
    if (Module.onFirstFrame) Module.onFirstFrame();
});

// The canvas follows the page: SDL sets its pixel size to the CSS size times the device pixel ratio.
void FitCanvas(Loop& loop) {
    const int w = page_width();
    const int h = page_height();
    const double ratio = page_pixel_ratio();  // changes when the page is zoomed or moved to another screen
    if (w == loop.cssWidth && h == loop.cssHeight && ratio == loop.pixelRatio) return;
    loop.cssWidth = w;
    loop.cssHeight = h;
    loop.pixelRatio = ratio;
    loop.safeArea = SafeAreaInsets();
    size_canvas_to_page(w, h);
    if (SDL_Window* window = loop.frontEnd->video().window()) SDL_SetWindowSize(window, w, h);
}

// The page's insets come in CSS pixels; the canvas counts device pixels.
engine::ScreenInsets OutputInsets(engine::ScreenInsets css, int cssWidth, int outputWidth) {
    const float ratio = static_cast<float>(outputWidth) / static_cast<float>(cssWidth > 0 ? cssWidth : 1);
    return {css.left * ratio, css.top * ratio, css.right * ratio, css.bottom * ratio};
}

// A page hidden (another tab, the phone locked, the home screen) is the background, and the game hears it
// as the focus lost: the level in play pauses, and the player comes back to the pause card.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    g_loop.hidden = event->hidden != 0;
    g_loop.world->SetFocused(!g_loop.hidden);
    g_loop.world->SetInBackground(g_loop.hidden);
    return EM_FALSE;
}

// The window's focus is not the page's: a click on the address bar or in another window leaves the
// page in view, and a level must not pause for it. The page's visibility stands for the focus instead.
bool IsWindowFocusEvent(const SDL_Event& event) {
    return event.type == SDL_WINDOWEVENT &&
           (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
}

void Turn() {
    Loop& loop = g_loop;
    if (g_figures.firstFrameMs >= 0.0 && loop.afterShown) loop.afterShown();
    FitCanvas(loop);
    sdl::VideoOutput& video = loop.frontEnd->video();
    int ww = 0, wh = 0, ow = 0, oh = 0;
    video.Sizes(&ww, &wh, &ow, &oh);
    const engine::ScreenInsets insets = OutputInsets(loop.safeArea, ww, ow);
    loop.frontEnd->renderer().SetSafeInsets(insets);
    loop.input->SetGeometry(ww, wh, ow, oh, insets);
    SDL_Event event;
    bool hadInput = false;
    while (SDL_PollEvent(&event)) {
        // A key or the end of a tap may change what the screen shows; a pointer merely moving does not.
        hadInput = hadInput || event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONUP || event.type == SDL_FINGERUP;
        if (!IsWindowFocusEvent(event)) loop.input->Handle(event);
    }
    // The page's visibility decides the background and the focus, whatever SDL made of its own events;
    // a phone held sideways takes the focus too, but the game still runs to show the pause under the card.
    const bool sideways = page_turned_sideways() != 0;
    loop.world->SetFocused(!loop.hidden && !sideways);
    loop.world->SetInBackground(loop.hidden);
    loop.world->reduceMotion = page_reduces_motion() != 0;
    const double now = page_now();
    if (loop.world->inBackground()) {
        loop.lastMs = now;
        return;
    }
    const double delta = loop.lastMs > 0.0 ? (now - loop.lastMs) / 1000.0 : 1.0 / 60.0;
    loop.lastMs = now;
    sdl::SceneRenderer& renderer = loop.frontEnd->renderer();
    const double drawingBefore = renderer.drawingSeconds();
    const unsigned long long callsBefore = renderer.drawCalls(), drawnBefore = renderer.drawnFrames();
    loop.world->Frame(delta);
    TheAccessibleLayer().AfterFrame(*loop.world, hadInput);
    const double frameEnd = page_now();
    if (renderer.TakeFreshFrame()) {
        video.Present();
        // The loading screen stays over the frames that left texts out, and goes with the first whole one.
        if (g_figures.firstFrameMs < 0.0 && renderer.lastFrameComplete()) {
            g_figures.firstFrameMs = page_now();
            renderer.texts().LimitBuildsPerFrame(0);
            tell_first_frame();
        }
    }
    const double end = page_now();
    ++g_figures.frames;
    g_figures.drawCalls += renderer.drawCalls() - callsBefore;
    g_figures.drawnFrames += renderer.drawnFrames() - drawnBefore;
    g_figures.workMs += end - now;
    g_figures.cost.Add((frameEnd - now) / 1000.0, renderer.drawingSeconds() - drawingBefore, (end - frameEnd) / 1000.0);
    if (loop.world->quitRequested()) {
        emscripten_cancel_main_loop();
        show_ended();
    }
}

}  // namespace

void KeepCanvasPicture() { ask_canvas_to_keep_picture(); }

bool CanvasKeepsPicture() { return canvas_keeps_picture() != 0; }

void RunPage(engine::World& world, sdl::FrontEnd& frontEnd, std::function<void()> afterShown) {
    g_loop.world = &world;
    g_loop.frontEnd = &frontEnd;
    g_loop.afterShown = std::move(afterShown);
    // Losing focus is not the background on a page (a click in another window leaves it visible);
    // the page being hidden is, and that comes from the visibility callback.
    g_loop.input = std::make_unique<sdl::EventTranslator>(world, false);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    UseTurn(Turn);
}

void RunSteps(std::vector<std::function<bool()>> steps) {
    for (auto& step : steps) g_steps.push_back(std::move(step));
    UseTurn(StepTurn);
}

const FrameFigures& Figures() { return g_figures; }

void ResetFrameCost() {
    g_figures.frames = 0;
    g_figures.workMs = 0.0;
    g_figures.cost = {};
    g_figures.drawCalls = 0;
    g_figures.drawnFrames = 0;
}

}  // namespace web
