// The music toggle's binder: the toggle shows on while the music is muted (volume 0), and a click of
// the control plays the button sound. Switching the toggle is bound in the layout to the audio manager.
#pragma once

#include <functional>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/widgets/toggle.h"

class ButtonMusic : public engine::Component {
public:
    engine::Ref<engine::Toggle> toggle;  // from the own object; none when it has no toggle

    // The one click handler every music binder adds to its button.
    static const std::function<void()>& ClickSound();

protected:
    void Awake() override;
    void OnEnable() override;
};
