// Pure easing curves: each maps progress 0..1 to eased progress (0 at 0, 1 at 1).
#pragma once

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBack, InBack, OutCubic };

inline float Evaluate(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.0f - t);
        // The halves meet at t = 0.5, where both formulas give 0.5.
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case Ease::OutCubic: {
            float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::OutBack: {
            // This constant sets the overshoot: at t = 0.5, u is -0.5 and the result is about
            // 1.088, past the target before settling at 1. InBack mirrors it, dipping to about
            // -0.088 at t = 0.5.
            const float s = 1.70158f;
            float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InBack: {
            const float s = 1.70158f;
            return t * t * ((s + 1.0f) * t - s);
        }
    }
    return t;
}

}  // namespace engine
