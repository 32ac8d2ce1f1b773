// Pauses the level being played when the application loses the focus, as a phone game pauses when a
// call comes in: the player comes back to the pause card, not to a countdown that ran on without them.
#pragma once

#include "engine/component.h"

class FocusPause : public engine::Component {
protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnFocus(bool hasFocus);

    int listener_ = 0;
};
