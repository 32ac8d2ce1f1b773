// Marks a board of tappable pieces for the keyboard: the arrow keys move the focus between the pieces
// under it, and Tab treats the whole board as one stop. What a piece shows and where it sits is told by
// whoever built the board, for the screen-reader layer.
#pragma once

#include <functional>
#include <string>

#include "engine/component.h"

namespace engine {

class GameObject;

struct GridCellInfo {
    int row = 0;     // from 0, top row first
    int column = 0;  // from 0, left column first
    std::string name;
};

class FocusGrid : public Component {
public:
    // The grid's rows and columns (empty places included).
    std::function<void(int& rows, int& columns)> size;
    // The place and name of a piece under the grid; false for an object that is no piece.
    std::function<bool(const GameObject& piece, GridCellInfo& out)> describe;
};

}  // namespace engine
