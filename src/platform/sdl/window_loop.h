// The desktop main loop: pumps SDL events into the world, runs one world frame per turn with the
// measured real time (a fixed 1/60 s when headless, so runs repeat exactly), presents, and waits out the
// rest of the frame when the game set a target frame rate. With PAWLINKO_FRAME_COST=N set it prints, at
// the end, the game's own cost per frame apart from SDL's drawing, over the frames after the first N. Once a few frames
// in a row have looked exactly like the one before, it runs the world at a slow idle step and sleeps on the event queue
// in between, so an input event wakes it at once. Stops when the window closes or after options.frames frames, writing
// the last frame to options.screenshot when asked.
#pragma once

#include "engine/world.h"
#include "platform/sdl/front_end.h"

namespace sdl {

// How long the loop waits after a turn that took spentSeconds, so turns come no faster than the game's
// target frame rate: 0 without a target (-1 or 0) or when the turn used its share already.
double FrameWaitSeconds(int targetFrameRate, double spentSeconds);

// Frames in a row that draw nothing new before the loop idles, and the idle step.
constexpr int kStillFramesBeforeIdle = 3;
constexpr double kIdleFrameSeconds = 0.05;
// How long an idle loop sleeps after a turn that took spentSeconds.
double IdleWaitSeconds(double spentSeconds);

// Returns the process exit code: 0, or 1 when the screenshot could not be written.
int RunWindow(engine::World& world, FrontEnd& frontEnd);

}  // namespace sdl
