// The sound on/off control: a pressable button whose picture shows whether music and effects are both
// muted, and whose click mutes both or unmutes both.
#pragma once

#include "engine/assets.h"
#include "engine/object.h"
#include "engine/widgets/image.h"
#include "ui/button_animation_controller.h"

class ToggleAnimation : public ButtonAnimationController {
public:
    engine::SpriteRef activeSprite;    // sound on
    engine::SpriteRef deactiveSprite;  // music and effects both muted
    engine::Ref<engine::Image> targetImage;

    void OnClick();
    void UpdateSprite();

protected:
    void OnEnable() override;
};
