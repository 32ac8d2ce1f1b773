// Turns the phone's back key (Escape on a desktop) into a click of the button on the same object,
// while that object is active. Every active binder reacts to the same press.
#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/widgets/button.h"

class AndroidBackButton : public engine::Component {
public:
    engine::Ref<engine::Button> button;  // from the own object

protected:
    void Awake() override;
    void Update() override;
};
