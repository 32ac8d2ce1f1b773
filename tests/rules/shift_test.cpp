// A removal and the sliding after it: the pair leaving the list, every move mode's steps on hand-made
// rows, the order in which the steps are taken, the map rebuilt from the tiles, and on many random
// boards the shifts keep every tile inside the board and never put two tiles on one cell.
#include "board/rules/shift.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>

#include "board/rules/connection.h"
#include "board/rules/removal.h"
#include "rules_board.h"

using rules_testing::FromRows;
using rules_testing::TileRows;

namespace {

using Layout = std::vector<std::string>;

// Takes the two tiles at a and b off the list (as a removal does) and returns them.
std::pair<rules::Tile, rules::Tile> RemovePair(rules::Board& board, rules::Cell a, rules::Cell b) {
    rules::Tile first{}, second{};
    std::vector<rules::Tile> kept;
    for (const rules::Tile& t : board.tiles) {
        if (t.posX == a.posX && t.posY == a.posY)
            first = t;
        else if (t.posX == b.posX && t.posY == b.posY)
            second = t;
        else
            kept.push_back(t);
    }
    board.tiles = kept;
    board.SetType(a.posX, a.posY, -1);
    board.SetType(b.posX, b.posY, -1);
    return {first, second};
}

void Shift(rules::Board& board, MoveMode mode, const rules::Tile& first, const rules::Tile& second) {
    for (const rules::Step& step : rules::ShiftSteps(board, mode, first, second)) rules::ApplyStep(board, step);
}

struct ShiftCase {
    const char* name;
    MoveMode mode;
    Layout before;
    rules::Cell first;
    rules::Cell second;
    Layout after;
};

class ShiftCases : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(ShiftCases, TilesSlideByTheMode) {
    const ShiftCase& c = GetParam();
    rules::Board board = FromRows(c.before);
    const auto [first, second] = RemovePair(board, c.first, c.second);
    Shift(board, c.mode, first, second);
    EXPECT_EQ(TileRows(board), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ShiftCases,
    ::testing::Values(
        ShiftCase{"Idle", MoveMode::Idle, {"BCDEFG", "BACDAE"}, {2, 1}, {5, 1}, {"BCDEFG", "B.CD.E"}},
        // Removing columns 2 and 5: 3 and 4 move to 2 and 3, 6 moves two cells to 4.
        ShiftCase{"Left", MoveMode::Left, {"BCDEFG", "BACDAE"}, {2, 1}, {5, 1}, {"BCDEFG", "BCDE.."}},
        ShiftCase{"LeftSecondFirst", MoveMode::Left, {"BCDEFG", "BACDAE"}, {5, 1}, {2, 1}, {"BCDEFG", "BCDE.."}},
        ShiftCase{"Right", MoveMode::Right, {"BCDEFG", "BACDAE"}, {2, 1}, {5, 1}, {"BCDEFG", "..BCDE"}},
        // Rows 2 and 5 of a column: below row 2 up by two, rows 3 and 4 up by one.
        ShiftCase{"Up",
                  MoveMode::Up,
                  {"BB", "AF", "CC", "DD", "AF", "EE"},
                  {1, 2},
                  {1, 5},
                  {"BB", "CF", "DC", "ED", ".F", ".E"}},
        // Different columns close up on their own.
        ShiftCase{"DowTwoColumns", MoveMode::Dow, {"BCCB", "DEED", "FAAF"}, {2, 1}, {3, 1}, {"B..B", "DCCD", "FEEF"}},
        // Width 8, mid 3.5: column 2 pulls 1 in, column 5 pulls 6 in.
        ShiftCase{"OutToIn", MoveMode::OutToIn, {"BCDEFG", "BACDAE"}, {2, 1}, {5, 1}, {"BCDEFG", ".BCDE."}},
        // Width 9, mid 4: the middle column is in the right half, so the outer column 5 closes first.
        ShiftCase{
            "OutToInMiddleColumn", MoveMode::OutToIn, {"BCDHHEF", "BCDAAEF"}, {4, 1}, {5, 1}, {"BCDHHEF", "BCDEF.."}},
        // Width 8: removing column 6 moves 4 and 5 to 5 and 6.
        ShiftCase{"InToOut", MoveMode::InToOut, {"HIJKLA", "BCDEGA"}, {6, 1}, {6, 2}, {"HIJ.KL", "BCD.EG"}},
        ShiftCase{"InToOutInnerColumn", MoveMode::InToOut, {"HIJALK", "BCDAGE"}, {4, 1}, {4, 2}, {"HIJ.LK", "BCD.GE"}},
        ShiftCase{"InToOutLeftHalf", MoveMode::InToOut, {"HALKIJ", "BACDEF"}, {2, 1}, {2, 2}, {"HL.KIJ", "BC.DEF"}},
        // Both removed tiles in one row and one half, width 8: whichever was tapped first, the outer gap
        // closes first (OutToIn) or the inner one does (InToOut), so the two gaps end up side by side.
        ShiftCase{
            "OutToInFirstOuterLeft", MoveMode::OutToIn, {"BCDEFG", "HAAIJK"}, {2, 1}, {3, 1}, {"BCDEFG", "..HIJK"}},
        ShiftCase{
            "OutToInSecondOuterLeft", MoveMode::OutToIn, {"BCDEFG", "HAAIJK"}, {3, 1}, {2, 1}, {"BCDEFG", "..HIJK"}},
        ShiftCase{
            "OutToInFirstOuterRight", MoveMode::OutToIn, {"BCDEFG", "HIJAAK"}, {5, 1}, {4, 1}, {"BCDEFG", "HIJK.."}},
        ShiftCase{
            "InToOutFirstInnerRight", MoveMode::InToOut, {"BCDEFG", "HIJKAA"}, {5, 1}, {6, 1}, {"BCDEFG", "HIJ..K"}},
        ShiftCase{
            "InToOutSecondInnerRight", MoveMode::InToOut, {"BCDEFG", "HIJKAA"}, {6, 1}, {5, 1}, {"BCDEFG", "HIJ..K"}},
        ShiftCase{
            "InToOutFirstInnerLeft", MoveMode::InToOut, {"BCDEFG", "AAHIJK"}, {2, 1}, {1, 1}, {"BCDEFG", "H..IJK"}},
        ShiftCase{
            "InToOutSecondInnerLeft", MoveMode::InToOut, {"BCDEFG", "AAHIJK"}, {1, 1}, {2, 1}, {"BCDEFG", "H..IJK"}}),
    [](const ::testing::TestParamInfo<ShiftCase>& p) { return std::string(p.param.name); });

TEST(ShiftSteps, ATileBeyondBothRemovedTilesStepsTwiceInListOrder) {
    // Left, the pair at columns 3 and 5: the tiles beyond the left gap (3 and 4, in list order), then
    // those beyond the right one (4 again).
    rules::Board board = FromRows({"12a3a4"});
    const auto [first, second] = RemovePair(board, {5, 1}, {3, 1});
    const std::vector<rules::Step> steps = rules::ShiftSteps(board, MoveMode::Left, first, second);
    // Tiles left: 1 (0), 2 (1), 3 (2), 4 (3).
    EXPECT_EQ(steps, (std::vector<rules::Step>{{2, Move::Left}, {3, Move::Left}, {3, Move::Left}}));
}

TEST(ShiftSteps, TheSecondRowPassReadsThePositionsTheFirstMoved) {
    // Width 8 (mid 3.5), OutToIn, gaps at columns 2 and 3 of one row: the outer gap (2) closes first, which
    // moves 1 to 2; the pass for 3 then finds 1 at column 2 and moves it again.
    rules::Board board = FromRows({"1aa345"});
    const auto [first, second] = RemovePair(board, {3, 1}, {2, 1});
    const std::vector<rules::Step> steps = rules::ShiftSteps(board, MoveMode::OutToIn, first, second);
    EXPECT_EQ(steps, (std::vector<rules::Step>{{0, Move::Right}, {0, Move::Right}}));
}

TEST(RebuildMap, EmptiesTheMapAndTheFirstTileOfACellNamesIt) {
    rules::Board board = FromRows({"12", "34"});
    board.SetType(0, 0, 7);                     // a stale mark on the border
    board.tiles[3].posX = 1;                    // the 4 slid onto the 3's cell...
    board.tiles[2].cellType = 9;                // ...where the 3, earlier in the list, now reads 9
    board.tiles.push_back({30, 30, 5, false});  // off the map: writes nothing
    rules::RebuildMap(board);
    EXPECT_EQ(board.TypeAt(0, 0), -1);
    EXPECT_EQ(board.TypeAt(1, 1), 9);
    EXPECT_EQ(board.TypeAt(2, 1), -1);
    EXPECT_EQ(board.TypeAt(1, 2), 1);
    EXPECT_EQ(board.TypeAt(2, 2), 2);
}

TEST(ShiftProperties, EveryModeKeepsEveryTileInsideTheBoardAndOnACellOfItsOwn) {
    // Random boards in play: pairs that connect are removed one after another, each followed by its
    // shift and the map's rebuild, as the game does, until no pair is left.
    const MoveMode modes[] = {MoveMode::Idle, MoveMode::Left,    MoveMode::Right,  MoveMode::Up,
                              MoveMode::Dow,  MoveMode::OutToIn, MoveMode::InToOut};
    std::mt19937 rng(77);
    std::uniform_int_distribution<int> width(1, 20), height(1, 16), types(2, 12);
    std::uniform_real_distribution<double> density(0.3, 1.0);
    for (int n = 0; n < 140; ++n) {
        const MoveMode mode = modes[n % 7];
        rules::Board board = rules_testing::RandomBoard({width(rng), height(rng), types(rng), density(rng), false},
                                                        rng);
        int removals = 0;
        while (std::optional<rules::Pair> pair = rules::FirstPair(board)) {
            const rules::Tile first = board.tiles[pair->first], second = board.tiles[pair->second];
            RemovePair(board, {first.posX, first.posY}, {second.posX, second.posY});
            Shift(board, mode, first, second);
            rules::RebuildMap(board);
            std::set<std::pair<int, int>> cells;
            for (const rules::Tile& t : board.tiles) {
                ASSERT_GE(t.posX, 1) << "board " << n;
                ASSERT_LE(t.posX, board.width - 2) << "board " << n;
                ASSERT_GE(t.posY, 1) << "board " << n;
                ASSERT_LE(t.posY, board.height - 2) << "board " << n;
                ASSERT_TRUE(cells.insert({t.posX, t.posY}).second)
                    << "board " << n << " mode " << static_cast<int>(mode) << " removal " << removals;
            }
            rules_testing::SortTiles(board);
            ++removals;
        }
    }
}

}  // namespace

namespace {

TEST(RemovePair, ThePairLeavesTheListInEitherOrderAndItsCellsReadEmpty) {
    for (const auto& [a, b] : {std::pair<size_t, size_t>{1, 3}, {3, 1}}) {
        rules::Board board = FromRows({"1234"});
        rules::RemovePair(board, a, b);
        EXPECT_EQ(TileRows(board), (Layout{"1.3."}));
        EXPECT_EQ(board.TypeAt(2, 1), -1);
        EXPECT_EQ(board.TypeAt(4, 1), -1);
        EXPECT_EQ(board.TypeAt(3, 1), 3);
    }
    // A place past the end names no tile: the other still leaves.
    std::vector<int> list = {5, 6, 7};
    rules::RemovePair(list, 9, 0);
    EXPECT_EQ(list, (std::vector<int>{6, 7}));
}

}  // namespace
