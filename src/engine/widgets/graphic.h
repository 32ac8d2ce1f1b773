// Something drawn with a colour that can catch taps (images, texts, lines).
#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
};

}  // namespace engine
