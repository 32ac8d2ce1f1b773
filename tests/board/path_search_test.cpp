// The connection test's wiring: the controller hands the rules its map and tiles and turns the cells
// it names back into the map's cells (the line's own cases live with the rules).
#include <gtest/gtest.h>

#include "board_fixture.h"

using board_testing::BoardScene;
using board_testing::Point;
using board_testing::Points;

namespace {

TEST(PathSearchMap, TheMapDecidesEmptinessAndTheTilesDecideTypes) {
    BoardScene scene;
    scene.Layout({"010"});
    GameController& gc = *scene.controller;
    CellItem* left = scene.At(1, 1);
    CellItem* right = scene.At(3, 1);
    // The straight line is blocked by the middle tile...
    auto blocked = gc.CheckPath(left, right);
    ASSERT_TRUE(blocked);
    EXPECT_EQ(Points(*blocked), (std::vector<Point>{{1, 2}, {3, 2}}));
    // ...until the map reads its cell as empty, as it does right after a removal.
    gc.cellDatas[2][1].cellType = -1;
    auto straight = gc.CheckPath(left, right);
    ASSERT_TRUE(straight);
    EXPECT_EQ(Points(*straight), (std::vector<Point>{{2, 1}, {2, 1}}));
    // A type change on a tile counts at once, whatever the map says.
    right->cellType = 5;
    EXPECT_FALSE(gc.CheckPath(left, right));
}

TEST(PathSearchMap, AdjacentPairUsesTheTilesOnScreenPositions) {
    BoardScene scene;
    scene.Layout({"00"});
    CellItem* a = scene.At(1, 1);
    a->gameObject()->transform.localPosition = engine::Vec3(-5, 7, 0);  // mid-glide
    auto path = scene.controller->CheckPath(a, scene.At(2, 1));
    ASSERT_TRUE(path);
    EXPECT_EQ((*path)[0].posWord, engine::Vec3(-5, 7, 0));
}

}  // namespace
