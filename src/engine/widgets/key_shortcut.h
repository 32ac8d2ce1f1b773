// A key that presses this control, as a tap on its centre would (H for Hint, S for Shuffle). It does
// nothing while the control could not be tapped: hidden, covered, or under a full-screen layer.
#pragma once

#include "engine/component.h"
#include "engine/input.h"

namespace engine {

class KeyShortcut : public Component {
public:
    Key key = Key::H;
};

}  // namespace engine
