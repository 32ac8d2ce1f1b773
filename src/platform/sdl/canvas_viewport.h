// Where the 1080 x 1920 layout canvas sits in a window: the largest centred rectangle of the canvas'
// shape (letterboxed), and the mapping between window pixels and layout units (origin at the centre, y up).
#pragma once

#include "engine/math.h"

namespace sdl {

inline constexpr float kCanvasWidth = 1080.0f;
inline constexpr float kCanvasHeight = 1920.0f;

struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class CanvasViewport {
public:
    CanvasViewport() = default;
    // outputWidth/outputHeight: drawable size in pixels (on a high-DPI screen larger than the window's).
    CanvasViewport(int outputWidth, int outputHeight);

    float scale() const { return scale_; }  // pixels per layout unit
    PixelRect rect() const { return rect_; }
    int outputWidth() const { return outputWidth_; }
    int outputHeight() const { return outputHeight_; }

    engine::Vec2 CanvasToPixel(engine::Vec2 canvas) const;
    engine::Vec2 PixelToCanvas(engine::Vec2 pixel) const;

private:
    int outputWidth_ = 0;
    int outputHeight_ = 0;
    float scale_ = 1.0f;
    float originX_ = 0.0f;  // pixel position of the canvas centre
    float originY_ = 0.0f;
    PixelRect rect_;
};

}  // namespace sdl
