// A new board for a level, as the game makes it: the deck dealt onto the inner cells (rows bottom to
// top, each right to left, the deck's entries in order), a free shuffle if no pair connects, the list
// put in reading order, and a second free shuffle if that order leaves none.
#pragma once

#include <vector>

#include "board/rules/board.h"

namespace rules {

// Where a deck's entries go, in the deck's order; tiles for as many entries as there are inner cells.
std::vector<Tile> PlaceDeck(int innerWidth, int innerHeight, const std::vector<int>& deck);

// Reading order: the top row first, then left to right.
inline bool ReadsBefore(const Tile& a, const Tile& b) { return a.posY != b.posY ? a.posY > b.posY : a.posX < b.posX; }
// A stable sort into reading order; gone tiles go last.
void SortReadingOrder(std::vector<Tile>& tiles);

// The board of a level of innerWidth x innerHeight tiles dealt from types pictures. An odd or negative
// cell count gives a board with no tiles (and, for a negative size, no map); no pictures, a map with no
// tiles.
Board NewBoard(int innerWidth, int innerHeight, int types, int shuffleAttempts, const Draw& draw);

}  // namespace rules
