// What the browser test reads from the page: the current page, where the Play button, a house ad's close
// control, a connectable pair of tiles and a refused one are on screen (in CSS pixels from the canvas' top-left corner), whether a tile is
// selected, how many tiles are left, and the first levels' stored states. The test taps those places with real touches, as a player would.
#pragma once

#include <functional>
#include <string>

#include "engine/math.h"

namespace app {

// canvasToCss: a layout point to CSS pixels on the canvas (through the renderer's fit of the screen).
std::string ProbeJson(const std::function<engine::Vec2(engine::Vec2)>& canvasToCss);

}  // namespace app
