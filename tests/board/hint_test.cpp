// Hints through the game page's control: the first pair in reading order that connects blinks, a hint is
// spent only when a pair is marked, marks go when the board is shuffled; and the automatic removal.
#include <gtest/gtest.h>

#include "offer_fixture.h"

namespace {

using board_testing::OfferFixture;

class HintTest : public OfferFixture {
protected:
    // The first pair in reading order is the two A's of the top row, joined over the border above;
    // the D's below stand side by side but come later.
    void StartTwoPairsInView(int hints) {
        GameDataMgr::SetHint(hints);
        StartLevel({"ABCA", "BDDC"}, MoveMode::Idle);
        mgr->timePlay = mgr->timeCurrent = 1000.0f;
        postedHints.clear();
    }
};

TEST_F(HintTest, MarksTheFirstConnectablePairInReadingOrderAndSpendsOne) {
    StartTwoPairsInView(2);
    w.Tap(hintControl);
    EXPECT_EQ(Blinking(), (std::vector<CellItem*>{TileAt(1, 2), TileAt(4, 2)}));
    EXPECT_EQ(GameDataMgr::Hint(), 1);
    EXPECT_EQ(postedHints, (std::vector<int>{1}));
    // The marked pair is one the player can remove.
    TapTile(1, 2);
    TapTile(4, 2);
    EXPECT_EQ(board->cellItems.size(), 6u);
}

TEST_F(HintTest, AskingTwiceWithoutAMoveMarksTheSamePairAndSpendsTwo) {
    StartTwoPairsInView(2);
    w.Tap(hintControl);
    w.Step(3);
    w.Tap(hintControl);
    EXPECT_EQ(Blinking(), (std::vector<CellItem*>{TileAt(1, 2), TileAt(4, 2)}));
    EXPECT_EQ(GameDataMgr::Hint(), 0);
    EXPECT_EQ(postedHints, (std::vector<int>{1, 0}));
}

TEST_F(HintTest, ADeadBoardSpendsNoHint) {
    GameDataMgr::SetHint(2);
    StartLevel({"AB", "BA"}, MoveMode::Idle);
    postedHints.clear();
    w.Tap(hintControl);
    EXPECT_TRUE(Blinking().empty());
    EXPECT_EQ(GameDataMgr::Hint(), 2);
    EXPECT_TRUE(postedHints.empty());
    EXPECT_FALSE(DialogOpen());
}

TEST_F(HintTest, RemoveHintStopsEveryBlinkAndAShuffleShowsPlainTiles) {
    StartTwoPairsInView(1);
    w.Tap(hintControl);
    w.Advance(0.2);
    ASSERT_EQ(Blinking().size(), 2u);
    const engine::Color midBlink = TileAt(1, 2)->backgroundImage->color;
    ASSERT_NE(midBlink, engine::Color::White());
    board->RemoveHint();
    EXPECT_TRUE(Blinking().empty());
    w.Advance(0.3);
    EXPECT_EQ(TileAt(1, 2)->backgroundImage->color, midBlink);  // left where the blink was
    w.Tap(shuffleControl);
    for (const auto& tile : board->cellItems) EXPECT_EQ(tile->backgroundImage->color, engine::Color::White());
}

TEST_F(HintTest, TheHintControlWithNoHintOffersAVideoAndMarksNothing) {
    StartTwoPairsInView(0);
    TapAndSettle(hintControl);
    EXPECT_TRUE(DialogOpen());
    EXPECT_EQ(Title(), "Get Hint");
    EXPECT_TRUE(Blinking().empty());
    EXPECT_EQ(GameDataMgr::Hint(), 0);
}

class TrickTest : public HintTest {};

TEST_F(TrickTest, RemovesTheFirstPairInReadingOrderWithFullScoring) {
    StartTwoPairsInView(0);
    const int before = mgr->scoreTotal;
    board->Trick();
    EXPECT_EQ(TileAt(1, 2), nullptr);
    EXPECT_EQ(TileAt(4, 2), nullptr);
    EXPECT_NE(TileAt(2, 1), nullptr);  // the D's stay
    EXPECT_EQ(mgr->scoreTotal, before + 10);
    EXPECT_EQ(Fired("true"), 1);
    w.Step(1);
    board->Trick();  // the next pair comes quickly: a combo streak as for taps
    EXPECT_EQ(board->comboCount, 2);
}

TEST_F(TrickTest, DoesNothingOnADeadBoardAndCostsNothing) {
    GameDataMgr::SetHint(4);
    GameDataMgr::SetSwap(4);
    StartLevel({"AB", "BA"}, MoveMode::Idle);
    board->Trick();
    EXPECT_EQ(board->cellItems.size(), 4u);
    EXPECT_EQ(Fired("true"), 0);
    EXPECT_EQ(GameDataMgr::Hint(), 4);
    EXPECT_EQ(GameDataMgr::Swap(), 4);
}

}  // namespace
