// A picture or panel shape, optionally cut by a fill amount (time bars, radial timers).
#pragma once

#include "engine/assets.h"
#include "engine/widgets/graphic.h"

namespace engine {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
// Tile: a rounded face raised on a darker edge along its right and bottom sides, like a game piece.
enum class ImageShape { Sprite, Rectangle, RoundedRectangle, Circle, Tile };

class Image : public Graphic {
public:
    SpriteRef sprite;
    SpriteRef overrideSprite;
    ImageShape shape = ImageShape::Sprite;  // shapes are drawn by the renderer without a sprite
    float cornerRadius = 24.0f;             // for RoundedRectangle
    FillMethod fillMethod = FillMethod::None;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float value) { fillAmount_ = Clamp01(value); }
    const SpriteRef& activeSprite() const { return overrideSprite ? overrideSprite : sprite; }

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
