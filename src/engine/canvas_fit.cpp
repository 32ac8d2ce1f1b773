// The screen-shape arithmetic shared by the renderer, the input and the layout tests.
#include "engine/canvas_fit.h"

#include <algorithm>

namespace engine {
namespace {

float Inset(float value) { return value > 0.0f ? value : 0.0f; }  // NaN and negatives are no inset

// Two insets across a side of `extent` pixels, trimmed so at least one pixel stays between them.
void KeepOnePixel(float extent, float& first, float& second) {
    const float room = std::max(extent - 1.0f, 0.0f);
    if (first + second <= room) return;
    const float keep = room / (first + second);
    first *= keep;
    second *= keep;
}

}  // namespace

CanvasFit FitCanvas(int width, int height, ScreenInsets insets) {
    const float w = static_cast<float>(std::max(width, 1));
    const float h = static_cast<float>(std::max(height, 1));
    float left = Inset(insets.left), right = Inset(insets.right);
    float top = Inset(insets.top), bottom = Inset(insets.bottom);
    KeepOnePixel(w, left, right);
    KeepOnePixel(h, top, bottom);
    const float safeW = w - left - right;
    const float safeH = h - top - bottom;

    CanvasFit fit;
    fit.scale = std::min(safeW / kCanvasWidth, safeH / kCanvasHeight);
    fit.origin = {left + safeW * 0.5f, top + safeH * 0.5f};
    const float s = fit.scale;
    // Output pixel rows grow downwards, layout y upwards: the top edge is the larger y.
    fit.area.visible = {-fit.origin.x / s, (fit.origin.y - h) / s, w / s, h / s};
    fit.area.safe = {-safeW * 0.5f / s, -safeH * 0.5f / s, safeW / s, safeH / s};
    return fit;
}

}  // namespace engine
