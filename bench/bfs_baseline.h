// The textbook connection test, kept beside the benchmarks as the yardstick: for one pair of tiles a
// breadth-first search over (cell, direction) with a turn count, at most two turns, over empty cells
// and the border.
#pragma once

#include <vector>

#include "board/game_controller.h"

class BfsBaseline {
public:
    // Whether the two tiles connect (same type, and a line of at most two turns over empty cells).
    static bool Connects(const GameController& board, const CellItem& first, const CellItem& second);
    // Whether any pair of the board's tiles connects, trying the pairs in scan order.
    static bool AnyPair(const GameController& board);
    // How many pairs of the board's tiles connect.
    static int CountPairs(const GameController& board);
};
