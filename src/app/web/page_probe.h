// What the browser test reads from the page: the current page, where the Play button and a connectable
// pair of tiles are on screen (in CSS pixels from the canvas' top-left corner), the first levels' stored
// states, and the frame figures. The test taps those places with real touches, as a player would.
#pragma once

#include <functional>
#include <string>

#include "engine/math.h"

namespace app {

// canvasToCss: a layout point to CSS pixels on the canvas (the renderer's letterboxing).
std::string ProbeJson(const std::function<engine::Vec2(engine::Vec2)>& canvasToCss);

}  // namespace app
