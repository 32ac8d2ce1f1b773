// Sliding the remaining tiles after a removal, by the level's move mode: which tile steps which way, in
// the order the steps are taken; and the rebuild of the occupancy map from the tiles.
#pragma once

#include <cstddef>
#include <vector>

#include "board/rules/board.h"
#include "common/move_mode.h"

namespace rules {

// One step of one tile of the list (by index), one cell in a direction.
struct Step {
    std::size_t tile = 0;
    Move move = Move::Left;
    friend bool operator==(const Step& a, const Step& b) = default;
};

// The steps after the pair first, second (no longer in the list) was removed. Left, Right, Up and Dow
// move the tiles beyond each removed tile one cell towards it. OutToIn moves the tiles of a removed
// tile's row on its outer side one cell in (towards the middle line), InToOut those between it and the
// middle line one cell out; each of these takes the removed tiles one after the other (the outer one, or
// the inner one, first when both lie in one half), and the second pass reads the positions the first
// has already moved. The middle line is (width - 1) / 2; a column on it counts as the right half.
std::vector<Step> ShiftSteps(const Board& board, MoveMode mode, const Tile& first, const Tile& second);

// One row pass of OutToIn (inward) or InToOut for one removed tile, reading the positions as they are.
std::vector<Step> RowSteps(const Board& board, bool inward, const Tile& removed);

// Takes a step on the view's tile (the game takes it through the tile itself, which glides there).
void ApplyStep(Board& board, const Step& step);

// Every cell empty, then each tile's type on its cell; where two tiles share a cell, the first in the
// list names it. A tile off the map writes nothing.
void RebuildMap(Board& board);

}  // namespace rules
