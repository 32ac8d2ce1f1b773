/*
 * Builds a board without tiles, its map filled with -1; if either side is not positive, the map
 * stays 0 x 0.
 */
#include "board/rules/board.h"

namespace rules {

Board Board::Empty(int width, int height) {
    Board board;
    board.width = width;
    board.height = height;
    if (width > 0 && height > 0) {
        board.mapColumns = width;
        board.mapRows = height;
        board.cellTypes.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), -1);
    }
    return board;
}

}  // namespace rules
