// The press animation of a button: its image sinks to the button's base while a finger holds it and
// rises back to its rest height when the finger lifts.
#pragma once

#include "engine/component.h"
#include "engine/input.h"
#include "engine/object.h"

class ButtonAnimationController : public engine::Component,
                                  public engine::IPointerDownHandler,
                                  public engine::IPointerUpHandler {
public:
    static constexpr float kPressSeconds = 0.2f;

    engine::Ref<engine::GameObject> buttonImg;
    float imgHeight = 0.0f;  // the image's local vertical offset at rest

    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;
};
