// The deck of tile types for a new board: pairs of types drawn under a repetition cap, then mixed.
#pragma once

#include <vector>

#include "board/rules/board.h"

namespace rules {

class TypeDeck {
public:
    // The cap of the rules: a type may be drawn while it occurs at most this many times.
    static int RepetitionCap(int pairs, int types);
    // The least cap, at or above the rules' cap, under which the pairs can all be drawn. Drawing a type
    // adds two entries, so a type takes at most cap / 2 + 1 pairs.
    static int FillableCap(int pairs, int types);
    // The mixed deck for a board of the given cell count; empty when there are no types. The draws come
    // in the game's order: each pair's type (drawn again while over the cap), then two places a swap.
    static std::vector<int> Deal(int cells, int types, const Draw& draw);
};

}  // namespace rules
