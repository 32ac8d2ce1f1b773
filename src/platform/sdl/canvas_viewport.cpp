// Letterboxing of the layout canvas into the drawable area.
#include "platform/sdl/canvas_viewport.h"

#include <algorithm>
#include <cmath>

namespace sdl {

CanvasViewport::CanvasViewport(int outputWidth, int outputHeight)
    : outputWidth_(std::max(outputWidth, 1)), outputHeight_(std::max(outputHeight, 1)) {
    const float w = static_cast<float>(outputWidth_);
    const float h = static_cast<float>(outputHeight_);
    scale_ = std::min(w / kCanvasWidth, h / kCanvasHeight);
    // Whole pixels for the visible rectangle, so bars and clipping never leave a half-covered column.
    rect_.w = std::max(1, static_cast<int>(std::lround(kCanvasWidth * scale_)));
    rect_.h = std::max(1, static_cast<int>(std::lround(kCanvasHeight * scale_)));
    rect_.x = (outputWidth_ - rect_.w) / 2;
    rect_.y = (outputHeight_ - rect_.h) / 2;
    originX_ = static_cast<float>(rect_.x) + static_cast<float>(rect_.w) * 0.5f;
    originY_ = static_cast<float>(rect_.y) + static_cast<float>(rect_.h) * 0.5f;
}

engine::Vec2 CanvasViewport::CanvasToPixel(engine::Vec2 canvas) const {
    return {originX_ + canvas.x * scale_, originY_ - canvas.y * scale_};
}

engine::Vec2 CanvasViewport::PixelToCanvas(engine::Vec2 pixel) const {
    return {(pixel.x - originX_) / scale_, (originY_ - pixel.y) / scale_};
}

}  // namespace sdl
