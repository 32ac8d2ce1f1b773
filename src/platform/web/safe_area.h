// The page's safe area: what a notched phone keeps clear at each edge (the CSS env(safe-area-inset-*)
// values, which the page's viewport-fit=cover makes non-zero there), in CSS pixels.
#pragma once

#include "engine/canvas_fit.h"

namespace web {

engine::ScreenInsets SafeAreaInsets();

}  // namespace web
