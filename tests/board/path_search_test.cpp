// The connection test and the choice of the drawn line, on boards laid out by hand.
#include <gtest/gtest.h>

#include <optional>

#include "board_fixture.h"

using board_testing::BoardScene;
using board_testing::Point;
using board_testing::Points;

namespace {

struct PathCase {
    const char* name;
    std::vector<std::string> rows;  // top row first; '.' empty
    Point first, second;
    std::optional<std::vector<Point>> expected;  // bend points, or no connection
};

class PathCases : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathCases, ChoosesTheExpectedLine) {
    const PathCase& c = GetParam();
    BoardScene scene;
    scene.Layout(c.rows);
    CellItem* a = scene.At(c.first.x, c.first.y);
    CellItem* b = scene.At(c.second.x, c.second.y);
    ASSERT_TRUE(a && b);
    for (bool plain : {true, false}) {
        SCOPED_TRACE(plain ? "plain" : "masked");
        auto path = plain ? scene.controller->CheckPathPlain(a, b) : scene.controller->CheckPath(a, b);
        ASSERT_EQ(path.has_value(), c.expected.has_value());
        if (path) {
            EXPECT_EQ(Points(*path), *c.expected);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Board, PathCases,
    ::testing::Values(
        // Tiles in columns 2 and 5 of row 3 with columns 3 and 4 empty: the middle segment of length 0
        // met second for p = (3, 3) wins over the one of length 1 met first.
        PathCase{"StraightLine", {"123456", "70..08", "9abcde", "fghijk"}, {2, 3}, {5, 3}, {{{3, 3}, {3, 3}}}},
        // One turn: the corner comes back twice.
        PathCase{"LShapeCorner", {"120", "34.", "0..", "567"}, {1, 2}, {3, 4}, {{{3, 2}, {3, 2}}}},
        // Full 4 x 2 board: only the top border row joins the two tiles, with two turns.
        PathCase{"OverTheTopBorder", {"0120", "3456"}, {1, 2}, {4, 2}, {{{1, 3}, {4, 3}}}},
        // Around a corner of the border would need three turns.
        PathCase{"ThreeTurnsRefused", {"012", "340"}, {1, 2}, {3, 1}, std::nullopt},
        // Neighbours of one type connect whatever stands around them; the line is the two tiles.
        PathCase{"AdjacentSameType", {"101", "102"}, {1, 1}, {1, 2}, {{{1, 1}, {1, 2}}}},
        PathCase{"AdjacentOtherType", {"12", "34"}, {1, 1}, {2, 1}, std::nullopt},
        // A third tile between them blocks the straight line; the border row above still joins them.
        PathCase{"DetourAroundATile", {"...", "030", "111"}, {1, 2}, {3, 2}, {{{1, 3}, {3, 3}}}},
        // The top and bottom border rows give middle segments of one length: the tie keeps the first
        // bend point met, and up comes before down, although the line over the top is the longer one.
        PathCase{"TieKeepsUpOverALongerWholeLine", {".4..", "03.0"}, {4, 1}, {1, 1}, {{{4, 3}, {1, 3}}}},
        // A longer middle segment met first gives way to a shorter one; of the two shortest, the first.
        PathCase{
            "ShorterMiddleSegmentThenFirstOfATie", {"0..", ".13", "...", ".10"}, {3, 1}, {1, 4}, {{{3, 2}, {1, 2}}}},
        // Enclosed tile: no empty neighbour, no line.
        PathCase{"Enclosed", {"12345", "67089", "abcde", "f0ghi"}, {3, 3}, {2, 1}, std::nullopt}),
    [](const ::testing::TestParamInfo<PathCase>& param) { return std::string(param.param.name); });

TEST(PathSearchLists, RaysRunRightLeftUpDownAndStopAtTiles) {
    BoardScene scene;
    scene.Layout({"0120", "3456"});  // width 6, height 4
    GameController& gc = *scene.controller;
    EXPECT_EQ(Points(gc.GetCellsEnableFromCell(CellData(*scene.At(1, 2)))), (std::vector<Point>{{0, 2}, {1, 3}}));
    EXPECT_EQ(Points(gc.GetCellsEnableFromCell(CellData(*scene.At(4, 2)))), (std::vector<Point>{{5, 2}, {4, 3}}));
    // From a border corner: right along the bottom border, then up the left border; its own cell is
    // never listed.
    CellData corner = gc.cellDatas[0][0];
    auto fromCorner = Points(gc.GetCellsEnableFromCell(corner));
    EXPECT_EQ(fromCorner.front(), (Point{1, 0}));
    EXPECT_EQ(fromCorner.size(), 5u + 3u);
}

TEST(PathSearchLists, SegmentTestSkipsTheFirstCellOnly) {
    BoardScene scene;
    scene.Layout({"0.1"});
    GameController& gc = *scene.controller;
    const CellData& tile0 = gc.cellDatas[1][1];
    const CellData& empty = gc.cellDatas[2][1];
    const CellData& tile1 = gc.cellDatas[3][1];
    EXPECT_TRUE(gc.CheckPathLine(tile0, empty));   // 'to' is a tile: not looked at
    EXPECT_FALSE(gc.CheckPathLine(empty, tile0));  // 'from' is a tile: blocked
    EXPECT_FALSE(gc.CheckPathLine(tile0, tile1));
    EXPECT_TRUE(gc.CheckPathLine(tile0, tile0));                             // a cell to itself is clear
    EXPECT_FALSE(gc.CheckPathLine(gc.cellDatas[0][0], gc.cellDatas[1][1]));  // not in line
}

TEST(PathSearchLists, NeighboursAndDistance) {
    CellData a(2, 3, 0, {}), right(3, 3, 0, {}), up(2, 4, 0, {}), diagonal(3, 4, 0, {}), far(4, 3, 0, {});
    EXPECT_TRUE(GameController::CheckNearby(a, right));
    EXPECT_TRUE(GameController::CheckNearby(a, up));
    EXPECT_FALSE(GameController::CheckNearby(a, diagonal));
    EXPECT_FALSE(GameController::CheckNearby(a, far));
    EXPECT_FALSE(GameController::CheckNearby(a, a));
    EXPECT_FLOAT_EQ(GameController::Distance(a, far), 2.0f);
    EXPECT_FLOAT_EQ(GameController::Distance(a, diagonal), std::sqrt(2.0f));
}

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
