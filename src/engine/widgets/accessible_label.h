// The name a control is read out by when it shows no text of its own (an icon: the pause button, the
// speaker). Controls with a text are named by their texts.
#pragma once

#include <string>

#include "engine/component.h"

namespace engine {

class AccessibleLabel : public Component {
public:
    std::string text;
};

}  // namespace engine

#include "engine/object.h"
#include "engine/widgets/text.h"

namespace engine {

// Marks a modal box for the screen-reader layer: read out as a dialog with its title and message, and
// the controls under it as its buttons.
class AccessibleDialog : public Component {
public:
    Ref<Text> title;
    Ref<Text> message;
};

}  // namespace engine
