#include "board/rules/shuffle.h"

#include <cstddef>
#include <utility>

#include "board/rules/connection.h"

namespace rules {

void ShuffleTypes(Board& board, const Draw& draw) {
    std::vector<Tile>& tiles = board.tiles;
    const int count = static_cast<int>(tiles.size());
    for (int k = count - 1; k >= 1; --k) {
        const int a = draw(0, k + 1);
        Tile& x = tiles[static_cast<std::size_t>(k)];
        Tile& y = tiles[static_cast<std::size_t>(a)];
        if (!x.gone && !y.gone) std::swap(x.cellType, y.cellType);
    }
}

void MakeTopPairMatch(Board& board) {
    // The two topmost tiles in reading order always connect once they share a type: the first sees the
    // border row above it, and the second either sees it too or stands straight below the first with
    // nothing between.
    Tile* first = nullptr;
    Tile* second = nullptr;
    auto before = [](const Tile* a, const Tile* b) {
        return a->posY != b->posY ? a->posY > b->posY : a->posX < b->posX;
    };
    for (Tile& tile : board.tiles) {
        if (tile.gone) continue;
        if (!first || before(&tile, first)) {
            second = first;
            first = &tile;
        } else if (!second || before(&tile, second)) {
            second = &tile;
        }
    }
    if (!first || !second || first->cellType == second->cellType) return;
    auto partnerOf = [&](int type) -> Tile* {
        for (Tile& tile : board.tiles)
            if (!tile.gone && &tile != first && &tile != second && tile.cellType == type) return &tile;
        return nullptr;
    };
    if (Tile* other = partnerOf(first->cellType)) {
        std::swap(second->cellType, other->cellType);
    } else if (Tile* otherOfSecond = partnerOf(second->cellType)) {
        std::swap(first->cellType, otherOfSecond->cellType);
    }
}

void ShuffleUntilPair(Board& board, int attempts, const Draw& draw) {
    int passes = 0;
    do {
        if (board.tiles.size() >= 2) ShuffleTypes(board, draw);
        ++passes;
    } while (!AnyPair(board) && passes < attempts);
    if (!AnyPair(board)) MakeTopPairMatch(board);
}

}  // namespace rules
