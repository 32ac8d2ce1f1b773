// The free shuffle's wiring: the types the rule gives reach the tiles, their pictures and the map.
#include <gtest/gtest.h>

#include "board_fixture.h"

using board_testing::BoardScene;
using board_testing::TypeCounts;

namespace {

TEST(OnSwap, FreeShuffleMakesADeadBoardLiveAndShowsTheNewTypes) {
    for (unsigned seed = 1; seed <= 10; ++seed) {
        BoardScene scene(4, seed);
        scene.Layout({"01", "10"});
        GameController& gc = *scene.controller;
        const auto before = TypeCounts(gc);
        std::vector<std::pair<int, int>> cells;
        for (auto& tile : gc.cellItems) cells.emplace_back(tile->posX, tile->posY);
        gc.OnSwap(true);
        EXPECT_TRUE(gc.CheckAnswerPlain());
        EXPECT_EQ(TypeCounts(gc), before);
        for (size_t i = 0; i < gc.cellItems.size(); ++i) {
            CellItem* tile = gc.cellItems[i].get();
            EXPECT_EQ(std::make_pair(tile->posX, tile->posY), cells[i]);  // tiles never move
            EXPECT_EQ(gc.cellDatas[static_cast<size_t>(tile->posX)][static_cast<size_t>(tile->posY)].cellType,
                      tile->cellType);
            EXPECT_EQ(tile->itemImage->sprite, gc.sprites[static_cast<size_t>(tile->cellType)]);
            EXPECT_EQ(tile->backgroundImage->color, engine::Color::White());
        }
    }
}

TEST(InitMap, ANewBoardAlwaysHasAPair) {
    // Full boards with many types often come out dead and are reshuffled before the player sees them.
    for (unsigned seed = 1; seed <= 15; ++seed) {
        BoardScene scene(40, seed, {1000, 1400});
        scene.Init(20, 10);
        ASSERT_EQ(scene.controller->cellItems.size(), 200u);
        EXPECT_TRUE(scene.controller->CheckAnswerPlain()) << "seed " << seed;
    }
}

}  // namespace
