// Turns the phone's back key (Escape on a desktop) into a click of the button on the same object,
// while that object is active. Every active binder reacts to the same press, except one that became
// active during the frame of the press: the press belongs to the screen that was showing when it came,
// so a press that pauses a level does not also press the pause card's resume button that it brought up.
#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/widgets/button.h"

class AndroidBackButton : public engine::Component {
public:
    engine::Ref<engine::Button> button;  // from the own object

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    unsigned long long enabledFrame_ = 0;
};
