// The connection search and the choice of the drawn line, on plain boards: hand-made cases for each
// rule of the line, then many random boards on which the fast search, the plain search and a textbook
// breadth-first search must agree.
#include "board/rules/connection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>

#include "bfs_baseline.h"
#include "board/rules/masked_path_search.h"
#include "rules_board.h"

using rules::Cell;
using rules_testing::FromRows;

namespace {

const rules::Tile& TileAt(const rules::Board& board, int x, int y) {
    for (const rules::Tile& t : board.tiles)
        if (t.posX == x && t.posY == y) return t;
    static const rules::Tile none{0, 0, 0, true};
    ADD_FAILURE() << "no tile at " << x << "," << y;
    return none;
}

struct PathCase {
    const char* name;
    std::vector<std::string> rows;  // top row first; '.' empty
    Cell first, second;
    std::optional<rules::Link> expected;
};

class PathCases : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathCases, ChoosesTheExpectedLine) {
    const PathCase& c = GetParam();
    const rules::Board board = FromRows(c.rows);
    const rules::Tile& a = TileAt(board, c.first.posX, c.first.posY);
    const rules::Tile& b = TileAt(board, c.second.posX, c.second.posY);
    for (bool plain : {true, false}) {
        SCOPED_TRACE(plain ? "plain" : "masked");
        const std::optional<rules::Link> link = plain ? rules::ConnectPlain(board, a, b) : rules::Connect(board, a, b);
        EXPECT_EQ(link, c.expected);
    }
    EXPECT_EQ(BfsBaseline::Connects(board, a, b), c.expected.has_value());
}

rules::Link Bends(Cell p, Cell q) { return {false, p, q}; }

INSTANTIATE_TEST_SUITE_P(
    Board, PathCases,
    ::testing::Values(
        // Tiles in columns 2 and 5 of row 3 with columns 3 and 4 empty: the middle segment of length 0
        // met second for p = (3, 3) wins over the one of length 1 met first.
        PathCase{"StraightLine", {"123456", "70..08", "9abcde", "fghijk"}, {2, 3}, {5, 3}, Bends({3, 3}, {3, 3})},
        // One turn: the corner comes back twice.
        PathCase{"LShapeCorner", {"120", "34.", "0..", "567"}, {1, 2}, {3, 4}, Bends({3, 2}, {3, 2})},
        // Full 4 x 2 board: only the top border row joins the two tiles, with two turns.
        PathCase{"OverTheTopBorder", {"0120", "3456"}, {1, 2}, {4, 2}, Bends({1, 3}, {4, 3})},
        // Around a corner of the border would need three turns.
        PathCase{"ThreeTurnsRefused", {"012", "340"}, {1, 2}, {3, 1}, std::nullopt},
        // Neighbours of one type connect whatever stands around them; the line is the two tiles.
        PathCase{"AdjacentSameType", {"101", "102"}, {1, 1}, {1, 2}, rules::Link{true, {1, 1}, {1, 2}}},
        PathCase{"AdjacentOtherType", {"12", "34"}, {1, 1}, {2, 1}, std::nullopt},
        // A third tile between them blocks the straight line; the border row above still joins them.
        PathCase{"DetourAroundATile", {"...", "030", "111"}, {1, 2}, {3, 2}, Bends({1, 3}, {3, 3})},
        // The top and bottom border rows give middle segments of one length: the tie keeps the first
        // bend point met, and up comes before down, although the line over the top is the longer one.
        PathCase{"TieKeepsUpOverALongerWholeLine", {".4..", "03.0"}, {4, 1}, {1, 1}, Bends({4, 3}, {1, 3})},
        // A longer middle segment met first gives way to a shorter one; of the two shortest, the first.
        PathCase{
            "ShorterMiddleSegmentThenFirstOfATie", {"0..", ".13", "...", ".10"}, {3, 1}, {1, 4}, Bends({3, 2}, {1, 2})},
        // Enclosed tile: no empty neighbour, no line.
        PathCase{"Enclosed", {"12345", "67089", "abcde", "f0ghi"}, {3, 3}, {2, 1}, std::nullopt}),
    [](const ::testing::TestParamInfo<PathCase>& param) { return std::string(param.param.name); });

TEST(PathSearchLists, RaysRunRightLeftUpDownAndStopAtTiles) {
    const rules::Board board = FromRows({"0120", "3456"});  // width 6, height 4
    EXPECT_EQ(rules::CellsEnableFromCell(board, {1, 2}), (std::vector<Cell>{{0, 2}, {1, 3}}));
    EXPECT_EQ(rules::CellsEnableFromCell(board, {4, 2}), (std::vector<Cell>{{5, 2}, {4, 3}}));
    // From a border corner: right along the bottom border, then up the left border; its own cell is
    // never listed.
    const std::vector<Cell> fromCorner = rules::CellsEnableFromCell(board, {0, 0});
    EXPECT_EQ(fromCorner.front(), (Cell{1, 0}));
    EXPECT_EQ(fromCorner.size(), 5u + 3u);
}

TEST(PathSearchLists, SegmentTestSkipsTheFirstCellOnly) {
    const rules::Board board = FromRows({"0.1"});
    const Cell tile0{1, 1}, empty{2, 1}, tile1{3, 1};
    EXPECT_TRUE(rules::CheckPathLine(board, tile0, empty));   // 'to' is a tile: not looked at
    EXPECT_FALSE(rules::CheckPathLine(board, empty, tile0));  // 'from' is a tile: blocked
    EXPECT_FALSE(rules::CheckPathLine(board, tile0, tile1));
    EXPECT_TRUE(rules::CheckPathLine(board, tile0, tile0));     // a cell to itself is clear
    EXPECT_FALSE(rules::CheckPathLine(board, {0, 0}, {1, 1}));  // not in line
}

TEST(PathSearchLists, NeighboursAndDistance) {
    const Cell a{2, 3}, right{3, 3}, up{2, 4}, diagonal{3, 4}, far{4, 3};
    EXPECT_TRUE(rules::CheckNearby(a, right));
    EXPECT_TRUE(rules::CheckNearby(a, up));
    EXPECT_FALSE(rules::CheckNearby(a, diagonal));
    EXPECT_FALSE(rules::CheckNearby(a, far));
    EXPECT_FALSE(rules::CheckNearby(a, a));
    EXPECT_FLOAT_EQ(rules::Distance(a, far), 2.0f);
    EXPECT_EQ(rules::Distance(a, diagonal), std::sqrt(2.0f));  // single precision, as the line is chosen
}

TEST(PathSearchMap, TheMapDecidesEmptinessAndTheTilesDecideTypes) {
    rules::Board board = FromRows({"010"});
    const rules::Tile left = TileAt(board, 1, 1);
    rules::Tile right = TileAt(board, 3, 1);
    EXPECT_EQ(rules::Connect(board, left, right), Bends({1, 2}, {3, 2}));  // over the middle tile
    // The map reads the middle cell as empty, as it does for a moment after a removal.
    board.SetType(2, 1, -1);
    EXPECT_EQ(rules::Connect(board, left, right), Bends({2, 1}, {2, 1}));
    right.cellType = 5;  // the tile's type counts, whatever the map says
    EXPECT_FALSE(rules::Connect(board, left, right));
    EXPECT_FALSE(rules::ConnectPlain(board, left, right));
}

TEST(PathSearchMap, AGoneTileConnectsToNothing) {
    rules::Board board = FromRows({"00"});
    board.tiles[1].gone = true;
    EXPECT_FALSE(rules::Connect(board, board.tiles[0], board.tiles[1]));
    EXPECT_FALSE(rules::AnyPair(board));
    EXPECT_FALSE(rules::AnyPairPlain(board));
    EXPECT_FALSE(rules::FirstPair(board));
}

TEST(FirstPair, IsTheFirstInReadingOrderWithItsLine) {
    // The 1s at the two ends of the top row come first in the list, ahead of the neighbouring 2s and 3s
    // below, and they connect over the border row above.
    const rules::Board board = FromRows({"1451", "2233"});
    const std::optional<rules::Pair> pair = rules::FirstPair(board);
    ASSERT_TRUE(pair);
    EXPECT_EQ(board.tiles[pair->first].posX, 1);
    EXPECT_EQ(board.tiles[pair->second].posX, 4);
    EXPECT_EQ(pair->link, Bends({1, 3}, {4, 3}));
    EXPECT_FALSE(rules::FirstPair(FromRows({"12", "34"})));
    EXPECT_TRUE(rules::AnyPair(rules::Board::Empty(4, 4)));  // no tiles: nothing is stuck
}

// The three answers for every pair of one board, the chosen line included.
void ExpectAllAgree(const rules::Board& board, const std::string& label) {
    const bool fast = rules::AnyPair(board), plain = rules::AnyPairPlain(board), bfs = BfsBaseline::AnyPair(board);
    ASSERT_EQ(fast, plain) << label;
    ASSERT_EQ(plain, bfs) << label;
    std::optional<rules::Pair> first;
    const auto& tiles = board.tiles;
    for (size_t i = 0; i < tiles.size(); ++i)
        for (size_t j = 0; j < tiles.size(); ++j) {
            if (i == j) continue;
            const auto f = rules::Connect(board, tiles[i], tiles[j]);
            const auto p = rules::ConnectPlain(board, tiles[i], tiles[j]);
            ASSERT_EQ(f, p) << label << " pair " << i << "," << j;
            ASSERT_EQ(p.has_value(), BfsBaseline::Connects(board, tiles[i], tiles[j]))
                << label << " pair " << i << "," << j;
            if (i < j && p && !first) first = rules::Pair{i, j, *p};
        }
    const std::optional<rules::Pair> found = rules::FirstPair(board);
    ASSERT_EQ(found.has_value(), first.has_value()) << label;
    if (found) {
        EXPECT_EQ(found->first, first->first) << label;
        EXPECT_EQ(found->second, first->second) << label;
        EXPECT_EQ(found->link, first->link) << label;
    }
}

TEST(ConnectionOracles, AgreeOnRandomBoards) {
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> width(1, 20), height(1, 16), types(1, 6);
    std::uniform_real_distribution<double> density(0.05, 1.0);
    for (int n = 0; n < 400; ++n) {
        const rules::Board board = rules_testing::RandomBoard(
            {width(rng), height(rng), types(rng), density(rng), n % 3 == 2}, rng);
        ExpectAllAgree(board, "board " + std::to_string(n));
        if (HasFatalFailure()) return;
    }
}

TEST(ConnectionOracles, AgreeOnCrowdedBoardsOfManyTypesBothLiveAndDead) {
    // Crowded boards with several times as many types as cells: many have no pair left, which few-type
    // boards rarely give, so the dead-board answer is compared on both of its outcomes.
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> width(2, 20), height(2, 16);
    std::uniform_real_distribution<double> density(0.7, 1.0), typesPerCell(1.5, 6.0);
    int dead = 0, live = 0;
    for (int n = 0; n < 300; ++n) {
        const int w = width(rng), h = height(rng);
        const int types = std::max(1, static_cast<int>(w * h * typesPerCell(rng)));
        const rules::Board board = rules_testing::RandomBoard({w, h, types, density(rng), n % 4 == 3}, rng);
        ExpectAllAgree(board, "board " + std::to_string(n));
        if (HasFatalFailure()) return;
        (rules::AnyPairPlain(board) ? live : dead) += 1;
    }
    EXPECT_GT(dead, 50);
    EXPECT_GT(live, 50);
}

TEST(ConnectionOracles, AgreeAtTheMaskLimitsAndBeyond) {
    // 30 inner cells make 32 with the border, the widest a mask holds; 31 takes the plain form.
    std::mt19937 rng(7);
    const rules_testing::RandomShape shapes[] = {{30, 30, 4, 0.3, false},
                                                 {30, 4, 3, 0.6, true},
                                                 {4, 30, 3, 0.5, false},
                                                 {31, 3, 3, 0.5, false},
                                                 {3, 31, 2, 0.4, true}};
    for (const auto& shape : shapes) {
        const rules::Board board = rules_testing::RandomBoard(shape, rng);
        EXPECT_EQ(rules::MaskedPathSearch::Fits(board), shape.innerW <= 30 && shape.innerH <= 30);
        ExpectAllAgree(board, std::to_string(shape.innerW) + "x" + std::to_string(shape.innerH));
        if (HasFatalFailure()) return;
    }
}

TEST(ConnectionOracles, TwoTilesOnOneCellTakeThePlainAnswer) {
    rules::Board board = FromRows({"01", "23"});
    board.tiles.push_back({1, 2, 7, false});  // a second tile on the cell of the 0
    board.tiles.push_back({2, 2, 7, false});  // and one on the cell of the 1, its neighbour
    EXPECT_EQ(rules::AnyPair(board), rules::AnyPairPlain(board));
    EXPECT_TRUE(rules::AnyPair(board));
}

}  // namespace

namespace {

// A full 20 x 10 board with no removable pair: a hundred types, each on one pair of cells, the right
// half repeating the left half's types one row up (cyclically), so that no side of the ring holds a type
// twice and no neighbours match.
int DeadBoardType(int c, int r) {
    if (c <= 10) return (c - 1) + 10 * (r - 1);
    const int sourceRow = r % 10 + 1;
    return (c - 11) + 10 * (sourceRow - 1);
}

rules::Board FullBoard(int innerW, int innerH, int (*typeAt)(int, int)) {
    rules::Board board = rules::Board::Empty(innerW + 2, innerH + 2);
    for (int r = innerH; r >= 1; --r)
        for (int c = 1; c <= innerW; ++c) {
            board.tiles.push_back({c, r, typeAt(c, r), false});
            board.SetType(c, r, typeAt(c, r));
        }
    return board;
}

TEST(DeadBoards, AFullBoardOfTwentyTypesWithNoPairIsDeadInEveryForm) {
    // Along a row the type steps by 1, along a column by 3, modulo 20: ten tiles of each type and no pair.
    const rules::Board board = FullBoard(20, 10, [](int c, int r) { return (c + 3 * r) % 20; });
    EXPECT_FALSE(rules::AnyPairPlain(board));
    EXPECT_FALSE(rules::AnyPair(board));
    EXPECT_FALSE(BfsBaseline::AnyPair(board));
}

TEST(DeadBoards, EveryFormAgreesOnOneChangeAtATime) {
    ASSERT_FALSE(rules::AnyPair(FullBoard(20, 10, DeadBoardType)));
    // A matching neighbour, a match along one side of the ring, a corner tile that sees two sides, a
    // change deep inside.
    const struct {
        int c, r, type;
    } changes[] = {{2, 5, DeadBoardType(1, 5)},
                   {7, 10, DeadBoardType(3, 10)},
                   {20, 10, DeadBoardType(20, 3)},
                   {5, 5, DeadBoardType(6, 6)}};
    for (const auto& change : changes) {
        rules::Board board = FullBoard(20, 10, DeadBoardType);
        for (rules::Tile& t : board.tiles)
            if (t.posX == change.c && t.posY == change.r) t.cellType = change.type;
        board.SetType(change.c, change.r, change.type);
        ExpectAllAgree(board, "change at " + std::to_string(change.c) + "," + std::to_string(change.r));
    }
}

}  // namespace
