// The browser's main loop: the page's animation frames drive the world. Each turn pumps SDL's events
// (touch, mouse, keys) into the world through the desktop's event translator, keeps the canvas the size
// of the page (in device pixels, so it is sharp on high-density screens), runs one world frame with the
// measured real time and presents it. The page going hidden puts the world in the background, where no
// game frame runs, and the game hears it as the focus lost (a level in play shows the pause card on
// return); the first frame back is clamped by the world. The player's reduced-motion setting
// (prefers-reduced-motion) reaches the world each turn, and stills its decorative motion. It also keeps the
// figures the browser test reads: when the first frame was drawn and what the frames cost. When the game
// asks to quit, the loop stops and the page says the game has ended (a page cannot close its own tab).
#pragma once

#include <functional>
#include <vector>

#include "engine/world.h"
#include "platform/sdl/frame_cost.h"
#include "platform/sdl/front_end.h"

namespace web {

struct FrameFigures {
    double firstFrameMs = -1.0;  // page time (ms since navigation) when the first frame was presented
    unsigned long long frames = 0;
    double workMs = 0.0;         // time spent in world frames and presenting, summed
    sdl::FrameCost cost;         // the same time, the game's own work apart from SDL's drawing
    unsigned long long drawCalls = 0;    // handed to SDL in those frames
    unsigned long long drawnFrames = 0;  // of them, the frames that drew anything (the rest kept the picture)
};

// Asks the browser to keep the canvas's picture from one frame to the next (WebGL's preserveDrawingBuffer),
// so the renderer can redraw only what changed, straight onto the canvas. Call before the front end is
// made; CanvasKeepsPicture says afterwards whether the browser agreed.
void KeepCanvasPicture();
bool CanvasKeepsPicture();

// Starts the loop and returns; the browser calls back once per animation frame from then on. afterShown
// runs at the start of every turn from the one after the first frame was presented: by then the browser
// has put that frame on screen, so work held back for it (making the start page's music, a few notes a
// turn) no longer keeps it waiting.
void RunPage(engine::World& world, sdl::FrontEnd& frontEnd, std::function<void()> afterShown = {});

// Runs the start-up one step an animation frame, in order, from the next frame on; a step returns false
// when the page cannot start (it has said why), and the steps after it do not run. The last step starts
// the game's loop with RunPage.
void RunSteps(std::vector<std::function<bool()>> steps);

// The figures so far, and a reset of the frame cost (the test measures a stretch mid-level).
const FrameFigures& Figures();
void ResetFrameCost();

}  // namespace web
