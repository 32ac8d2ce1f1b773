// Sliding after a removal, driven by real taps: the shift's steps reach the tiles, the stale map for
// 0.1 s, the dead-board test, and two removals in one frame never putting two tiles on one cell.
#include <gtest/gtest.h>

#include "play/play_fixture.h"
#include "progress/game_data_mgr.h"

namespace {

using Layout = std::vector<std::string>;
struct Cell {
    int x;
    int y;
};

class BoardShiftTest : public play_test::PlayFixture {
protected:
    static size_t TileCount(const Layout& rows) {
        size_t n = 0;
        for (const std::string& row : rows)
            for (char ch : row) n += ch != '.';
        return n;
    }
    void RemovePair(Cell a, Cell b) {
        TapTile(a.x, a.y);
        TapTile(b.x, b.y);
    }
};

struct ShiftCase {
    const char* name;
    MoveMode mode;
    Layout before;
    Cell first;
    Cell second;
    Layout after;  // right after the shift
};

void PrintTo(const ShiftCase& c, std::ostream* os) { *os << c.name; }

class ShiftCases : public BoardShiftTest, public ::testing::WithParamInterface<ShiftCase> {};

TEST_P(ShiftCases, TilesSlideOnTheNextFrame) {
    const ShiftCase& c = GetParam();
    StartLevel(c.before, c.mode);
    TapTile(c.first.x, c.first.y);
    TapTile(c.second.x, c.second.y);
    // The pair has left the board; the shift itself waits for a later frame.
    EXPECT_EQ(board->pendingShiftCount(), 1);
    w.Step(1);
    EXPECT_EQ(board->pendingShiftCount(), 0);
    EXPECT_EQ(Rows(), c.after);
    EXPECT_TRUE(NoOverlap());
    // The list follows the new positions: top row first, left to right.
    for (size_t i = 1; i < board->cellItems.size(); ++i) {
        const CellItem* p = board->cellItems[i - 1].get();
        const CellItem* q = board->cellItems[i].get();
        EXPECT_TRUE(p->posY > q->posY || (p->posY == q->posY && p->posX < q->posX));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ShiftCases,
    ::testing::Values(
        // The rules' own cases live with the rules; these show their steps reach the tiles on screen.
        // Removing columns 2 and 5: 3 and 4 move to 2 and 3, 6 moves two cells to 4.
        ShiftCase{"Left", MoveMode::Left, {"BCDEFG", "BACDAE"}, {2, 1}, {5, 1}, {"BCDEFG", "BCDE.."}},
        // Both removed tiles in one row and one half: the second row pass sees the first one's moves.
        ShiftCase{
            "OutToInSecondOuterLeft", MoveMode::OutToIn, {"BCDEFG", "HAAIJK"}, {3, 1}, {2, 1}, {"BCDEFG", "..HIJK"}},
        ShiftCase{
            "InToOutSecondInnerRight", MoveMode::InToOut, {"BCDEFG", "HIJKAA"}, {6, 1}, {5, 1}, {"BCDEFG", "HIJ..K"}}),
    [](const ::testing::TestParamInfo<ShiftCase>& p) { return std::string(p.param.name); });

TEST_F(BoardShiftTest, TileSteppedTwiceRestsTwoCellsOnAfterItsGlide) {
    StartLevel({"BCDEFG", "BACDAE"}, MoveMode::Left);
    CellItem* last = TileAt(6, 1);
    RemovePair({2, 1}, {5, 1});
    w.Step(1);
    EXPECT_EQ(last->posX, 4);
    const engine::Vec2 target = board->GetPos(4, 1);
    w.Advance(0.3);
    EXPECT_NEAR(last->gameObject()->transform.localPosition.x, target.x, 0.01f);
}

TEST_F(BoardShiftTest, MapIsStaleForATenthOfASecondAfterTheShift) {
    StartLevel({"BCDEFG", "BACDAE"}, MoveMode::Left);
    RemovePair({2, 1}, {5, 1});
    // The pair's own cells are empty at once.
    EXPECT_EQ(board->cellDatas[2][1].cellType, -1);
    EXPECT_EQ(board->cellDatas[5][1].cellType, -1);
    w.Step(1);  // the shift: the map still shows the tiles where they stood
    EXPECT_EQ(board->cellDatas[6][1].cellType, 'E' - 'A');
    EXPECT_EQ(board->cellDatas[4][1].cellType, 'D' - 'A');
    w.Advance(0.1 - testing_support::HeadlessWorld::kStep);
    EXPECT_EQ(board->cellDatas[6][1].cellType, 'E' - 'A');
    w.Step(1);
    EXPECT_EQ(board->cellDatas[6][1].cellType, -1);
    EXPECT_EQ(board->cellDatas[4][1].cellType, 'E' - 'A');
    EXPECT_EQ(board->cellDatas[2][1].cellType, 'C' - 'A');
}

TEST_F(BoardShiftTest, DeadBoardIsFoundATenthOfASecondAfterTheRemoval) {
    // The A and B tiles cannot reach each other once the C pair is gone.
    StartLevel({"AB", "BA", "..", "CC"}, MoveMode::Idle);
    RemovePair({1, 1}, {2, 1});
    w.Step(1);  // the shift (nothing moves)
    w.Advance(0.1 - testing_support::HeadlessWorld::kStep);
    EXPECT_FALSE(board->CheckAnswer());
    EXPECT_EQ(Rows(), (Layout{"AB", "BA", "..", ".."}));
    w.Step(1);
    EXPECT_TRUE(board->CheckAnswer()) << "shuffled";
    EXPECT_EQ(Rows()[2], "..");  // nothing moved in Idle
}

TEST_F(BoardShiftTest, LastPairLeavesAnEmptyMapAndNoShuffle) {
    GameDataMgr::SetSwap(3);
    StartLevel({"....", ".AA."}, MoveMode::Left);
    RemovePair({2, 1}, {3, 1});
    w.Advance(0.2);
    EXPECT_TRUE(board->cellItems.empty());
    for (const auto& column : board->cellDatas)
        for (const CellData& cell : column) EXPECT_EQ(cell.cellType, -1);
    EXPECT_EQ(GameDataMgr::Swap(), 3);
    EXPECT_EQ(Fired("change"), 0);
}

// Two pairs removed in one frame (taps queued in one slow frame): the first pair's shift runs before the
// second pair is taken, so the result is the one of the same taps made frames apart.
struct DoubleCase {
    const char* name;
    MoveMode mode;
    Layout before;
    Cell a1, a2, b1, b2;
};

void PrintTo(const DoubleCase& c, std::ostream* os) { *os << c.name; }

class DoubleRemoval : public BoardShiftTest, public ::testing::WithParamInterface<DoubleCase> {
protected:
    // The board after the two pairs are tapped frames apart, each tile wherever the first shift put it.
    Layout FramesApart(const DoubleCase& c) {
        StartLevel(c.before, c.mode);
        CellItem* b1 = TileAt(c.b1.x, c.b1.y);
        CellItem* b2 = TileAt(c.b2.x, c.b2.y);
        RemovePair(c.a1, c.a2);
        w.Step(2);
        w.Tap(b1->gameObject());
        w.Tap(b2->gameObject());
        w.Step(2);
        const Layout apart = Rows();
        EXPECT_TRUE(NoOverlap());
        EXPECT_EQ(board->cellItems.size(), TileCount(c.before) - 4);
        w.Advance(0.3);  // the removed tiles are back in the pool
        return apart;
    }
};

TEST_P(DoubleRemoval, NeverPutsTwoTilesOnOneCell) {
    const DoubleCase& c = GetParam();
    const Layout apart = FramesApart(c);
    ASSERT_FALSE(HasFailure());

    // The same four taps in one frame.
    StartLevel(c.before, c.mode);
    QueueTap(c.a1.x, c.a1.y);
    QueueTap(c.a2.x, c.a2.y);
    QueueTap(c.b1.x, c.b1.y);
    QueueTap(c.b2.x, c.b2.y);
    w.Step(1);
    EXPECT_EQ(board->cellItems.size(), TileCount(c.before) - 4);  // both pairs taken in that frame
    w.Step(2);
    EXPECT_TRUE(NoOverlap());
    EXPECT_EQ(Rows(), apart);
}

TEST_P(DoubleRemoval, TwoFingersInOneFrameNeverPutTwoTilesOnOneCell) {
    const DoubleCase& c = GetParam();
    const Layout apart = FramesApart(c);
    ASSERT_FALSE(HasFailure());

    // Each pair pressed with two fingers at once, both pairs within one frame.
    StartLevel(c.before, c.mode);
    QueuePointer(engine::RawPointerEvent::Type::Down, 0, c.a1.x, c.a1.y);
    QueuePointer(engine::RawPointerEvent::Type::Down, 1, c.a2.x, c.a2.y);
    QueuePointer(engine::RawPointerEvent::Type::Up, 0, c.a1.x, c.a1.y);
    QueuePointer(engine::RawPointerEvent::Type::Up, 1, c.a2.x, c.a2.y);
    QueuePointer(engine::RawPointerEvent::Type::Down, 1, c.b1.x, c.b1.y);
    QueuePointer(engine::RawPointerEvent::Type::Down, 0, c.b2.x, c.b2.y);
    QueuePointer(engine::RawPointerEvent::Type::Up, 1, c.b1.x, c.b1.y);
    QueuePointer(engine::RawPointerEvent::Type::Up, 0, c.b2.x, c.b2.y);
    w.Step(1);
    EXPECT_EQ(board->cellItems.size(), TileCount(c.before) - 4);
    w.Step(2);
    EXPECT_TRUE(NoOverlap());
    EXPECT_EQ(Rows(), apart);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, DoubleRemoval,
    ::testing::Values(
        DoubleCase{"Left", MoveMode::Left, {"EFGHIJ", "AABBCD"}, {1, 1}, {2, 1}, {3, 1}, {4, 1}},
        DoubleCase{"Right", MoveMode::Right, {"EFGHIJ", "CDBBAA"}, {5, 1}, {6, 1}, {3, 1}, {4, 1}},
        DoubleCase{"Up", MoveMode::Up, {"AE", "AF", "BG", "BH", "CI", "DJ"}, {1, 6}, {1, 5}, {1, 4}, {1, 3}},
        DoubleCase{"Dow", MoveMode::Dow, {"DE", "CF", "BG", "BH", "AI", "AJ"}, {1, 1}, {1, 2}, {1, 3}, {1, 4}},
        // Width 12, mid 5.5.
        DoubleCase{"OutToIn", MoveMode::OutToIn, {"AKLBABMNOP"}, {1, 1}, {5, 1}, {4, 1}, {6, 1}},
        DoubleCase{"InToOut", MoveMode::InToOut, {"ABAKLBMNOP"}, {1, 1}, {3, 1}, {2, 1}, {6, 1}}),
    [](const ::testing::TestParamInfo<DoubleCase>& p) { return std::string(p.param.name); });

}  // namespace

// Removed tiles stay on screen for a fifth of a second over the cells the others slide into; they must
// not take the taps meant for the tiles gliding under them.
TEST_F(BoardShiftTest, ASlidingTileCanBeTappedWhileTheRemovedPairFades) {
    StartLevel({"CBAA"}, MoveMode::Right);
    CellItem* sliding = TileAt(2, 1);
    RemovePair({3, 1}, {4, 1});
    w.Step(1);  // the shift
    w.Advance(0.1);
    w.Tap(sliding->gameObject());
    EXPECT_EQ(board->firstSelected.get(), sliding);
}
