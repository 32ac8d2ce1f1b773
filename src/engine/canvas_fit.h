// How the portrait layout canvas meets a screen of any shape. Layout units stay those of the 1080 x 1920
// portrait canvas; the screen shows that column whole, at the largest scale at which it fits inside the
// safe area (clear of notches, rounded corners and the home bar), and the rest of the screen widens the
// canvas instead of being left black: a portrait phone taller than 9:16 gains height, a landscape screen
// or window gains width on both sides of a centred column of full height.
// The layout origin is the centre of the safe area, y up; all of it is platform-neutral arithmetic, so
// the renderer, the input and the layout tests share one answer.
#pragma once

#include "engine/math.h"

namespace engine {

inline constexpr float kCanvasWidth = 1080.0f;
inline constexpr float kCanvasHeight = 1920.0f;

// What the platform keeps clear at each edge, in output pixels.
struct ScreenInsets {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

// The screen in layout units: all that is shown, and the part of it where controls and texts may go.
struct ScreenArea {
    Rect visible{-kCanvasWidth * 0.5f, -kCanvasHeight * 0.5f, kCanvasWidth, kCanvasHeight};
    Rect safe{-kCanvasWidth * 0.5f, -kCanvasHeight * 0.5f, kCanvasWidth, kCanvasHeight};
};

struct CanvasFit {
    float scale = 1.0f;  // output pixels per layout unit
    Vec2 origin;         // output pixel of the layout origin
    ScreenArea area;
};

// An output of width x height pixels with the given insets. Insets that are negative or not numbers
// count as none; insets that would leave less than a pixel are cut down to leave one.
CanvasFit FitCanvas(int width, int height, ScreenInsets insets = {});

}  // namespace engine
