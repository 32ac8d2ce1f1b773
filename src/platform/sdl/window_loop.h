// The desktop main loop: pumps SDL events into the world, runs one world frame per turn with the
// measured real time (a fixed 1/60 s when headless, so runs repeat exactly), presents, and waits out the
// rest of the frame when the game set a target frame rate. Stops when the window closes or after
// options.frames frames, writing the last frame to options.screenshot when asked.
#pragma once

#include "engine/world.h"
#include "platform/sdl/front_end.h"

namespace sdl {

// Returns the process exit code: 0, or 1 when the screenshot could not be written.
int RunWindow(engine::World& world, FrontEnd& frontEnd);

}  // namespace sdl
