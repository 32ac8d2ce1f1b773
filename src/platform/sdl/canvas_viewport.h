// Where the layout canvas sits in a window or on a page: the engine's fit of the portrait column to the
// output's shape and safe area (see engine/canvas_fit.h), and the mapping between output pixels and
// layout units (origin at the centre of the safe area, y up). The scene draws over the whole output.
#pragma once

#include "engine/canvas_fit.h"
#include "engine/math.h"

namespace sdl {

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
    // outputWidth/outputHeight: drawable size in pixels (on a high-DPI screen larger than the window's);
    // insets: what the screen keeps clear at each edge, in those pixels.
    CanvasViewport(int outputWidth, int outputHeight, engine::ScreenInsets insets = {});

    float scale() const { return fit_.scale; }  // pixels per layout unit
    PixelRect rect() const { return rect_; }    // the whole output
    int outputWidth() const { return rect_.w; }
    int outputHeight() const { return rect_.h; }
    const engine::ScreenArea& area() const { return fit_.area; }

    engine::Vec2 CanvasToPixel(engine::Vec2 canvas) const;
    engine::Vec2 PixelToCanvas(engine::Vec2 pixel) const;

    friend bool operator==(const CanvasViewport& a, const CanvasViewport& b) {
        return a.rect_ == b.rect_ && a.fit_.scale == b.fit_.scale && a.fit_.origin.x == b.fit_.origin.x &&
               a.fit_.origin.y == b.fit_.origin.y;
    }

private:
    PixelRect rect_{0, 0, 1, 1};
    engine::CanvasFit fit_;
};

}  // namespace sdl
