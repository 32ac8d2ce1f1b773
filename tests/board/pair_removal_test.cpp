// Two taps on a connected pair take it off the board and draw its line.
#include <gtest/gtest.h>

#include "board_fixture.h"

using board_testing::BoardScene;

namespace {

TEST(PairRemoval, AConnectedPairLeavesTheBoardAndItsLineShowsBriefly) {
    BoardScene scene;
    scene.Layout({"0120", "3456"});
    GameController& gc = *scene.controller;
    CellItem* a = scene.At(1, 2);
    CellItem* b = scene.At(4, 2);
    engine::GameObject* aObject = a->gameObject();
    scene.w.Tap(a->gameObject());
    scene.w.Tap(b->gameObject());
    EXPECT_EQ(gc.cellItems.size(), 6u);
    EXPECT_EQ(gc.cellDatas[1][2].cellType, -1);
    EXPECT_EQ(gc.cellDatas[4][2].cellType, -1);
    EXPECT_FALSE(gc.firstSelected);
    // The line runs from the first tile over the top border row to the second.
    const auto& points = gc.line->line->points;
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[1], gc.GetPos(1, 3));
    EXPECT_EQ(points[2], gc.GetPos(4, 3));
    EXPECT_TRUE(gc.line->gameObject()->activeSelf());
    EXPECT_TRUE(aObject->activeSelf());  // still visible for a moment
    scene.w.Advance(0.25);
    EXPECT_FALSE(aObject->activeSelf());
    EXPECT_FALSE(gc.line->gameObject()->activeSelf());
}

TEST(PairRemoval, AdjacentTilesDrawFourPointsInTwoPlaces) {
    BoardScene scene;
    scene.Layout({"00"});
    scene.w.Tap(scene.At(1, 1)->gameObject());
    scene.w.Tap(scene.At(2, 1)->gameObject());
    const auto& points = scene.controller->line->line->points;
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[0], points[1]);
    EXPECT_EQ(points[2], points[3]);
    EXPECT_TRUE(scene.controller->cellItems.empty());
}

TEST(PairRemoval, AnUnconnectedSecondTapLetsBothGo) {
    BoardScene scene;
    scene.Layout({"012", "340"});
    scene.w.Tap(scene.At(1, 2)->gameObject());
    scene.w.Tap(scene.At(3, 1)->gameObject());
    EXPECT_EQ(scene.controller->cellItems.size(), 6u);
    EXPECT_FALSE(scene.controller->firstSelected);
    EXPECT_FALSE(scene.At(1, 2)->isSelected);
}

}  // namespace
