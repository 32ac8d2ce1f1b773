// The places a player can tap: every active control (a button or a toggle whose object has a graphic
// that catches taps) and every tile on the board, with its rectangle on the canvas. The layout tests
// measure them, and the scene trace tells an outside driver where to tap.
#pragma once

#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/world.h"

namespace app {

struct TapTarget {
    std::string name;        // the object's name
    std::string text;        // the texts shown on it, in drawing order, joined by spaces
    engine::Rect rect;       // on the canvas, in layout units
    bool reachable = false;  // a tap at its centre lands on it (nothing that catches taps lies over it)
    int tileType = -1;       // the animal of a board tile; -1 for a control
    int column = -1;         // a tile's cell on the board (border included)
    int row = -1;
};

// In drawing order. Controls switched off (not interactable, or a disabled component) are left out.
std::vector<TapTarget> FindTapTargets(const engine::World& world);

}  // namespace app
