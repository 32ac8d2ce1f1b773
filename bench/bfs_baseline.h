// The textbook connection test, kept beside the benchmarks as the yardstick (and used by the rules'
// tests as a third opinion): for one pair of tiles a breadth-first search over (cell, direction) with a
// turn count, at most two turns, over empty cells and the border. It reads the board's plain view only.
#pragma once

#include "board/rules/board.h"

class BfsBaseline {
public:
    // Whether the two tiles connect (same type, and a line of at most two turns over empty cells).
    static bool Connects(const rules::Board& board, const rules::Tile& first, const rules::Tile& second);
    // Whether any pair of the board's tiles connects, trying the pairs in scan order.
    static bool AnyPair(const rules::Board& board);
    // How many pairs of the board's tiles connect.
    static int CountPairs(const rules::Board& board);
};
