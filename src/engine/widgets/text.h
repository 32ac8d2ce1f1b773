// A line or block of text in the UI font.
#pragma once

#include <string>

#include "engine/widgets/graphic.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    std::string text;
    int fontSize = 48;
    TextAlign alignment = TextAlign::Center;
    std::string font = "ui";  // the renderer maps font names to files
    bool bold = false;
    // Drawn shifted sideways as far as needed to stay whole on the screen (the object does not move).
    bool keepOnScreen = false;
    // An outline around the letters (none while outlineWidth is 0), in layout units.
    Color outlineColor = Color::White();
    float outlineWidth = 0.0f;
};

}  // namespace engine
