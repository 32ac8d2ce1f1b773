// Whether two tiles of one type can be joined by at most three straight segments over empty cells (the
// border ring counts), and which line is drawn: the two bend points whose middle segment is shortest,
// the first met on a tie. The plain form walks cells with fresh lists; the fast form answers identically
// through bit masks where the board allows it.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "board/rules/board.h"

namespace rules {

// The line that joins a pair: for neighbours the two tiles' own cells, else the two bend points.
struct Link {
    bool nearby = false;
    Cell first;
    Cell second;
    friend bool operator==(const Link& a, const Link& b) = default;
};

// A pair of the tile list (by index) with its line.
struct Pair {
    std::size_t first = 0;
    std::size_t second = 0;
    Link link;
};

bool CheckNearby(Cell first, Cell second);
// In single precision, as the line is chosen by it.
float Distance(Cell first, Cell second);
// Whether the straight segment from 'from' to 'to' runs over empty cells; the cell of 'to' is not looked
// at, the cell of 'from' must be empty. False when the two share neither column nor row.
bool CheckPathLine(const Board& board, Cell to, Cell from);
// The empty cells a tile sees: right, left, up, down, each ray from near to far.
std::vector<Cell> CellsEnableFromCell(const Board& board, Cell from);

// The types come from the tiles, emptiness from the map.
std::optional<Link> ConnectPlain(const Board& board, const Tile& first, const Tile& second);
std::optional<Link> ConnectSameType(const Board& board, const Tile& first, const Tile& second);
// Most pairs asked about differ in type: that answer costs no call.
inline std::optional<Link> Connect(const Board& board, const Tile& first, const Tile& second) {
    if (first.gone || second.gone || first.cellType != second.cellType) return std::nullopt;
    return ConnectSameType(board, first, second);
}

// Whether any pair is left: true for a board without tiles, else whether some pair connects.
bool AnyPairPlain(const Board& board);
bool AnyPair(const Board& board);

// The first pair in reading order (pairs i < j, i first) that connects.
std::optional<Pair> FirstPair(const Board& board);

}  // namespace rules
