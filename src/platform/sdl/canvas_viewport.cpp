// The layout canvas on the drawable area.
#include "platform/sdl/canvas_viewport.h"

#include <algorithm>

namespace sdl {

// Fits the canvas to the output once, then maps points both ways with that fit's origin and scale.
// Sizes are raised to at least 1, so a zero-sized output still gives FitCanvas a real area.
CanvasViewport::CanvasViewport(int outputWidth, int outputHeight, engine::ScreenInsets insets)
    : rect_{0, 0, std::max(outputWidth, 1), std::max(outputHeight, 1)},
      fit_(engine::FitCanvas(rect_.w, rect_.h, insets)) {}

engine::Vec2 CanvasViewport::CanvasToPixel(engine::Vec2 canvas) const {
    // Pixel y grows downward and canvas y upward, hence the subtraction: at scale 2 and origin y
    // 400, canvas y 50 lands on pixel 300.
    return {fit_.origin.x + canvas.x * fit_.scale, fit_.origin.y - canvas.y * fit_.scale};
}

engine::Vec2 CanvasViewport::PixelToCanvas(engine::Vec2 pixel) const {
    return {(pixel.x - fit_.origin.x) / fit_.scale, (fit_.origin.y - pixel.y) / fit_.scale};
}

}  // namespace sdl
