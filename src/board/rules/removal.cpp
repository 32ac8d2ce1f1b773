/*
 * Empties the map cells under both tiles while their places in the list still hold, then erases
 * the two entries.
 */
#include "board/rules/removal.h"

namespace rules {

void RemovePair(Board& board, std::size_t first, std::size_t second) {
    for (std::size_t place : {first, second}) {
        if (place >= board.tiles.size()) continue;
        const Tile& tile = board.tiles[place];
        if (!tile.gone && board.OnMap(tile.posX, tile.posY)) board.SetType(tile.posX, tile.posY, -1);
    }
    RemovePair(board.tiles, first, second);
}

}  // namespace rules
