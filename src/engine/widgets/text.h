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
};

}  // namespace engine
