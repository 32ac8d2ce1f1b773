// The shuffle of a dead board: the tiles keep their cells and trade types, so every type keeps its
// count, until some pair connects; a few boards almost never come out live by chance, so after a bounded
// number of passes two tiles that surely connect are given one type.
#pragma once

#include "board/rules/board.h"

namespace rules {

// One Fisher-Yates pass over the tile list, from its end: a draw for every place, gone tiles included,
// though a gone tile trades nothing.
void ShuffleTypes(Board& board, const Draw& draw);

// Gives the two topmost tiles in reading order one type, by trading with a third tile of the first's
// type (else of the second's); nothing when they already match or no third tile has either type.
void MakeTopPairMatch(Board& board);

// Passes until a pair connects or attempts passes have run (at least one), then the top pair as above
// if the board is still dead. A board with fewer than two places draws nothing.
void ShuffleUntilPair(Board& board, int attempts, const Draw& draw);

}  // namespace rules
