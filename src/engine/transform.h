// Placement of an object in its parent's space, in layout units (y grows upward, rotation about z in degrees).
#pragma once

#include "engine/math.h"

namespace engine {

struct RectTransform {
    Vec3 localPosition{0, 0, 0};
    Vec2 sizeDelta{100, 100};  // width and height of the object's rectangle
    Vec2 pivot{0.5f, 0.5f};    // 0..1 inside the rectangle; the local origin sits here
    Vec3 localScale{1, 1, 1};
    float localRotation = 0.0f;

    Rect rect() const { return {-pivot.x * sizeDelta.x, -pivot.y * sizeDelta.y, sizeDelta.x, sizeDelta.y}; }
    Affine2 LocalMatrix() const {
        return Affine2::Compose(localPosition.xy(), localRotation, {localScale.x, localScale.y});
    }
};

}  // namespace engine
