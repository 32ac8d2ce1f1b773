// Deals chosen types onto the board in play, for scene tests that need a board of a known shape.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "board/game_controller.h"

namespace testing_support {

// rows[0] is the top row; letters are types ('A' is 0). The board must have as many tiles as letters.
inline void DealRows(GameController* board, const std::vector<std::string>& rows) {
    ASSERT_EQ(board->height - 2, static_cast<int>(rows.size()));
    for (const engine::Ref<CellItem>& ref : board->cellItems) {
        CellItem* tile = ref.get();
        ASSERT_NE(tile, nullptr);
        const std::string& row = rows[rows.size() - static_cast<size_t>(tile->posY)];
        ASSERT_EQ(board->width - 2, static_cast<int>(row.size()));
        const int type = row[static_cast<size_t>(tile->posX - 1)] - 'A';
        tile->cellType = type;
        board->cellDatas[static_cast<size_t>(tile->posX)][static_cast<size_t>(tile->posY)].cellType = type;
    }
}

// Level 1's 4 x 4 board with one pair that joins (the left column's E's, over the border) and no pair
// at all once it has gone.
inline const std::vector<std::string> kDeadAfterOnePair = {"EFHA", "GBDH", "EACF", "CDBG"};

inline CellItem* TileAt(GameController* board, int x, int y) {
    for (const engine::Ref<CellItem>& ref : board->cellItems)
        if (ref && ref->posX == x && ref->posY == y) return ref.get();
    return nullptr;
}

}  // namespace testing_support
