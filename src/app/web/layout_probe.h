// What the browser test measures of the layout on the page's screen: the visible and the safe area, and
// every tap target and text shown, each as a rectangle in CSS pixels from the canvas' top-left corner.
#pragma once

#include <functional>
#include <string>

#include "engine/math.h"

namespace app {

// canvasToCss: a layout point to CSS pixels on the canvas.
std::string LayoutJson(const std::function<engine::Vec2(engine::Vec2)>& canvasToCss);

}  // namespace app
