// The press animation. The earlier tween is left running: the one started last also ends last, so a
// quick release still ends with the image at its rest height.
#include "ui/button_animation_controller.h"

#include "engine/game_object.h"
#include "engine/tween.h"

void ButtonAnimationController::OnPointerDown(const engine::PointerEventData&) {
    if (buttonImg) engine::Tweens::LocalMove(buttonImg.get(), {0, 0, 0}, kPressSeconds);
}

void ButtonAnimationController::OnPointerUp(const engine::PointerEventData&) {
    if (buttonImg) engine::Tweens::LocalMove(buttonImg.get(), {0, imgHeight, 0}, kPressSeconds);
}
