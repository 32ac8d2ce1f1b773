// Dead boards in play, through real taps: a removal that leaves no pair is shuffled for one swap, or,
// with none left, opens the last-chance offer; a level ends once whatever the offer's answer and the
// clock do; the player's own shuffle.
#include <gtest/gtest.h>

#include "board/engine_draw.h"
#include "board/rules/type_deck.h"
#include "engine/random.h"
#include "offer_fixture.h"

namespace {

using board_testing::OfferFixture;
using board_testing::TypeCounts;

class DeadBoardTest : public OfferFixture {
protected:
    // A seed whose deal of a 2 x 2 board stands crossed: tiles are placed bottom row first from the
    // right, so deck entries 0 and 3 lie on one diagonal and 1 and 2 on the other.
    static unsigned DeadDealSeed() {
        for (unsigned seed = 1; seed < 500; ++seed) {
            engine::Random::Seed(seed);
            const std::vector<int> deck = rules::TypeDeck::Deal(4, kTypes, EngineDraw());
            if (deck[0] == deck[3] && deck[1] == deck[2] && deck[0] != deck[1]) return seed;
        }
        return 0;
    }
};

TEST_F(DeadBoardTest, ANewDeadBoardIsShuffledFreeBeforeThePlayerSeesIt) {
    const unsigned seed = DeadDealSeed();
    ASSERT_NE(seed, 0u);
    GameDataMgr::SetSwap(4);
    Catalogue({{2, 2}});
    missions->MissionCurrentID = 0;
    missions->LevelCurrentID = 0;
    engine::Random::Seed(seed);
    mgr->PlayGameFromLevel();

    EXPECT_EQ(Fired("change"), 1);  // the dealt board was dead and has been shuffled
    EXPECT_TRUE(board->CheckAnswerPlain());
    EXPECT_EQ(GameDataMgr::Swap(), 4);
    EXPECT_EQ(postedSwaps, (std::vector<int>{4}));  // only the level's opening count
    EXPECT_FALSE(DialogOpen());
    EXPECT_TRUE(mgr->isPlay);
}

TEST_F(DeadBoardTest, ARemovalThatLeavesNoPairIsShuffledForOneSwap) {
    StartCrossedLevel(2);
    ASSERT_TRUE(board->CheckAnswerPlain());
    const int changesBefore = Fired("change");
    TapTile(1, 3);
    TapTile(2, 3);
    ASSERT_FALSE(board->CheckAnswerPlain());  // the two pairs left stand crossed
    w.Advance(0.2);

    EXPECT_EQ(GameDataMgr::Swap(), 1);
    EXPECT_EQ(postedSwaps, (std::vector<int>{1}));
    EXPECT_EQ(Fired("change"), changesBefore + 1);
    EXPECT_TRUE(board->CheckAnswerPlain());
    EXPECT_EQ(TypeCounts(*board), (std::map<int, int>{{1, 2}, {2, 2}}));
    for (const auto& tile : board->cellItems)  // the shuffle shows what it dealt
        EXPECT_EQ(board->cellDatas[static_cast<size_t>(tile->posX)][static_cast<size_t>(tile->posY)].cellType,
                  tile->cellType);
    EXPECT_FALSE(DialogOpen());
    EXPECT_TRUE(mgr->isPlay);
}

TEST_F(DeadBoardTest, ARemovalThatLeavesNoPairWithNoSwapOffersTheLastChance) {
    StartCrossedLevel(0);
    const int changesBefore = Fired("change");
    RemoveTopPair();

    ASSERT_TRUE(DialogOpen());
    EXPECT_TRUE(AskingYesOrNo());
    EXPECT_EQ(Title(), "No more selection");
    EXPECT_EQ(Message(), "Do you want to watch a video to get more swap and continue the current game?");
    EXPECT_EQ(NoLabel(), "No");
    EXPECT_EQ(YesLabel(), "Watch +3");
    EXPECT_EQ(Fired("change"), changesBefore);  // nothing shuffled, nothing spent
    EXPECT_FALSE(board->CheckAnswerPlain());
    EXPECT_TRUE(postedSwaps.empty());
    EXPECT_TRUE(mgr->isPlay);  // the level runs on while the offer is open
}

TEST_F(DeadBoardTest, DecliningTheLastChanceLosesTheLevelOnce) {
    StartCrossedLevel(0);
    RemoveTopPair();
    TapNo();
    EXPECT_FALSE(DialogOpen());
    EXPECT_TRUE(LevelLostOnce());
    EXPECT_EQ(GameDataMgr::Swap(), 0);
    w.Advance(2.0);  // later rebuilds of the same removal find the level over
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(Fired("failed"), 1);
}

TEST_F(DeadBoardTest, TheLastChanceRewardGivesThreeSwapsAndSpendsOneOnTheShuffle) {
    StartCrossedLevel(0);
    RemoveTopPair();
    const int changesBefore = Fired("change");
    TapYes();
    ASSERT_TRUE(ads->callBackRewardedAd);
    EXPECT_EQ(GameDataMgr::Swap(), 0);  // nothing until the video is watched
    EarnReward();

    ASSERT_TRUE(DialogOpen());
    EXPECT_TRUE(ShowingOk());
    EXPECT_EQ(Title(), "Watch video");
    EXPECT_EQ(Message(), "Success +3 swaps!");
    EXPECT_EQ(GameDataMgr::Swap(), 0);  // granted by the OK
    TapOk();

    EXPECT_EQ(GameDataMgr::Swap(), 2);
    EXPECT_EQ(postedSwaps, (std::vector<int>{3, 2}));
    EXPECT_EQ(Fired("change"), changesBefore + 1);
    EXPECT_TRUE(board->CheckAnswerPlain());
    EXPECT_TRUE(mgr->isPlay);
    EXPECT_EQ(Fired("failed"), 0);
}

TEST_F(DeadBoardTest, TimeRunningOutWhileTheOfferIsOpenEndsTheLevelOnlyOnce) {
    StartCrossedLevel(0);
    RemoveTopPair();
    ASSERT_TRUE(DialogOpen());
    mgr->timeCurrent = 0.5f;
    w.Advance(1.0);
    ASSERT_EQ(Fired("failed"), 1);  // lost on time
    TapNo();                        // a late no does not lose it again
    EXPECT_EQ(Fired("failed"), 1);
}

TEST_F(DeadBoardTest, ARewardThatArrivesAfterTheLevelEndedIsKeptButShufflesNothing) {
    StartCrossedLevel(0);
    RemoveTopPair();
    TapYes();
    mgr->timeCurrent = 0.1f;
    w.Advance(0.5);  // the clock runs out while the video plays
    ASSERT_EQ(Fired("failed"), 1);
    const int changesBefore = Fired("change");
    EarnReward();
    TapOk();
    EXPECT_EQ(GameDataMgr::Swap(), 3);
    EXPECT_EQ(Fired("change"), changesBefore);
    EXPECT_EQ(Fired("failed"), 1);
}

TEST_F(DeadBoardTest, AnOfferLeftOpenDoesNotReachTheNextBoard) {
    StartCrossedLevel(0);
    RemoveTopPair();
    ASSERT_TRUE(DialogOpen());
    mgr->ReplayGame();  // a new board while the box is still up
    Arrange({"AA", "BB", "CC"});
    mgr->timeCurrent = 1000.0f;
    TapNo();
    EXPECT_TRUE(mgr->isPlay);
    EXPECT_EQ(Fired("failed"), 0);
}

TEST_F(DeadBoardTest, ABoardThatDiesAfterTheClockRanOutIsLeftAsItIs) {
    StartCrossedLevel(1);
    mgr->timeCurrent = 0.05f;  // runs out between the removal and the rebuild
    TapTile(1, 3);
    TapTile(2, 3);
    w.Advance(0.3);
    ASSERT_EQ(Fired("failed"), 1);
    EXPECT_EQ(GameDataMgr::Swap(), 1);
    EXPECT_FALSE(DialogOpen());
}

TEST_F(DeadBoardTest, TwoQuickRemovalsThatLeaveOneDeadBoardPayOnce) {
    GameDataMgr::SetSwap(5);
    StartLevel({"AA", "BB", "CD", "DC"}, MoveMode::Idle);
    mgr->timePlay = mgr->timeCurrent = 1000.0f;
    TapTile(1, 4);
    TapTile(2, 4);
    TapTile(1, 3);
    TapTile(2, 3);  // both within the first rebuild's 0.1 s, which finds the board dead
    w.Advance(0.3);
    EXPECT_EQ(GameDataMgr::Swap(), 4);
    EXPECT_TRUE(board->CheckAnswerPlain());
}

TEST_F(DeadBoardTest, TheShuffleControlSpendsOneSwapAndClearsTheHints) {
    GameDataMgr::SetSwap(1);
    GameDataMgr::SetHint(5);
    StartLevel({"AB", "BA", "CC"}, MoveMode::Idle);
    mgr->timePlay = mgr->timeCurrent = 1000.0f;
    postedSwaps.clear();
    TapAndSettle(hintControl);
    ASSERT_EQ(Blinking().size(), 2u);
    const auto counts = TypeCounts(*board);
    const int changesBefore = Fired("change");
    w.Tap(shuffleControl);

    EXPECT_EQ(GameDataMgr::Swap(), 0);
    EXPECT_EQ(postedSwaps, (std::vector<int>{0}));
    EXPECT_EQ(Fired("change"), changesBefore + 1);
    EXPECT_TRUE(board->CheckAnswerPlain());
    EXPECT_TRUE(Blinking().empty());
    EXPECT_EQ(TypeCounts(*board), counts);
    for (const auto& tile : board->cellItems) EXPECT_EQ(tile->backgroundImage->color, engine::Color::White());
}

TEST_F(DeadBoardTest, TheShuffleControlPutsALevelThatIsNotRunningBackInPlay) {
    // The player's request puts a level that is not running back in play, as resuming does.
    GameDataMgr::SetSwap(3);
    StartLevel({"AB", "BA", "CC"}, MoveMode::Idle);
    mgr->isPlay = false;
    w.Tap(shuffleControl);
    EXPECT_TRUE(mgr->isPlay);
    EXPECT_EQ(GameDataMgr::Swap(), 2);
}

TEST_F(DeadBoardTest, AClearedOrLostLevelTakesNoShuffleOrHintRequest) {
    GameDataMgr::SetSwap(3);
    GameDataMgr::SetHint(3);
    StartCrossedLevel(3);
    mgr->timeCurrent = 0.05f;
    w.Advance(0.2);
    ASSERT_EQ(Fired("failed"), 1);
    w.Tap(shuffleControl);
    w.Tap(hintControl);
    EXPECT_FALSE(mgr->isPlay);  // the lost level's clock stays stopped
    EXPECT_EQ(GameDataMgr::Swap(), 3);
    EXPECT_EQ(GameDataMgr::Hint(), 3);
    EXPECT_FALSE(DialogOpen());
}

}  // namespace
