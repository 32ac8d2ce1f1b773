// An on/off control; a tap flips it and tells the listeners.
#pragma once

#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/input.h"

namespace engine {

// Holds a boolean that a click flips through SetIsOn, which stores the new value before it calls
// the listeners and calls none when the value is unchanged.
class Toggle : public Component, public IPointerClickHandler {
public:
    bool interactable = true;
    std::vector<std::function<void(bool)>> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool value, bool notify = true) {
        if (value == isOn_) return;
        isOn_ = value;
        if (!notify) return;
        // The loop runs over a copy, so a listener may add or remove entries without upsetting it.
        auto copy = onValueChanged;
        for (auto& l : copy)
            if (l) l(isOn_);
    }
    void OnPointerClick(const PointerEventData&) override {
        if (interactable && isActiveAndEnabled()) SetIsOn(!isOn_);
    }

private:
    bool isOn_ = true;
};

}  // namespace engine
