// The free shuffle of a dead board and the search for any pair left.
#include <gtest/gtest.h>

#include <map>

#include "board_fixture.h"

using board_testing::BoardScene;
using board_testing::TypeCounts;

namespace {

TEST(CheckAnswer, EmptyBoardHasNothingToShuffle) {
    BoardScene scene;
    scene.Layout({"..", ".."});
    EXPECT_TRUE(scene.controller->CheckAnswer());
    EXPECT_TRUE(scene.controller->CheckAnswerPlain());
}

TEST(CheckAnswer, CrossedPairsOnTwoByTwoAreDead) {
    BoardScene scene;
    scene.Layout({"01", "10"});
    EXPECT_FALSE(scene.controller->CheckAnswer());
    EXPECT_FALSE(scene.controller->CheckAnswerPlain());
}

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

TEST(OnSwap, ABoardNoShuffleCanSaveStillEnds) {
    // Two lone tiles of different types (never dealt by the game, but the shuffle must not spin on it),
    // and a single tile.
    BoardScene scene;
    scene.Layout({"0..1"});
    scene.controller->OnSwap(true);
    EXPECT_FALSE(scene.controller->CheckAnswer());
    scene.Layout({"..2."});
    scene.controller->OnSwap(true);
    EXPECT_EQ(scene.controller->cellItems.size(), 1u);
}

TEST(OnSwap, ManyTypesOnAFullBoardStillEndWithAPair) {
    // A full board of a hundred types, one pair each, comes out dead often; whatever the tries give, the
    // shuffle ends with a pair and every type keeps its count.
    BoardScene scene(100, 3);
    scene.LayoutTypes(20, 10, [](int c, int r) {
        if (c <= 10) return (c - 1) + 10 * (r - 1);
        return (c - 11) + 10 * (r % 10);
    });
    ASSERT_FALSE(scene.controller->CheckAnswerPlain());
    const auto before = TypeCounts(*scene.controller);
    scene.controller->OnSwap(true);
    EXPECT_TRUE(scene.controller->CheckAnswerPlain());
    EXPECT_EQ(TypeCounts(*scene.controller), before);
}

TEST(OnSwap, AfterItsTriesTheShuffleJoinsTheTopTwoTiles) {
    // With a single try a third of the shuffles of the crossed board stay dead; those are finished by
    // giving the two top tiles one type, trading with another tile so each type keeps two tiles.
    int rescued = 0;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        BoardScene scene(4, seed);
        scene.Layout({"01", "10"});
        GameController& gc = *scene.controller;
        gc.shuffleAttempts = 1;
        gc.OnSwap(true);
        ASSERT_TRUE(gc.CheckAnswerPlain()) << "seed " << seed;
        EXPECT_EQ(TypeCounts(gc), (std::map<int, int>{{0, 2}, {1, 2}}));
        if (scene.At(1, 2)->cellType == scene.At(2, 2)->cellType) ++rescued;
    }
    EXPECT_GT(rescued, 0);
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
