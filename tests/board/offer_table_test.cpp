// Every offer of a rewarded video, online and offline, opened as a player opens it: the hint control
// with no hint left, the shuffle control with no swap left, and a removal that leaves a dead board with
// no swap left. Each row's texts, what its no does and what its yes does.
#include <gtest/gtest.h>

#include <ostream>

#include "offer_fixture.h"

namespace {

using board_testing::OfferFixture;

// The route Open() takes to the box. It also decides which count is empty: hints for HintControl,
// swaps for the other two.
enum class Opened { HintControl, ShuffleControl, DeadBoard };
enum class Yes { Reward, TryAgain };

// A row whose yes is TryAgain carries a null success text, because the yes test returns before
// reading it. A Reward row must have one, since it is compared with the box's message.
struct OfferRow {
    const char* name;
    Opened opened;
    bool online;
    const char* title;
    const char* message;
    const char* no;
    const char* yes;
    bool noLosesTheLevel;
    Yes yesDoes;
    const char* success;  // the reward's message
};

// Must stay in the namespace of OfferRow: GoogleTest finds it by argument-dependent lookup and
// would otherwise print the row as raw bytes.
void PrintTo(const OfferRow& row, std::ostream* out) { *out << row.name; }

const char* const kOffline = "Please connect to the internet and watch the video ad to get free swap turns!";

// The shuffle control's no depends on the connection: online it only closes the box, offline it
// loses the level just as on a dead board.
const OfferRow kRows[] = {
    {"HintOnline", Opened::HintControl, true, "Get Hint", "Watch a video ad to get more hint", "Cancel", "Watch +3",
     false, Yes::Reward, "Success +3 hints!"},
    {"HintOffline", Opened::HintControl, false, "Get Hint", "Watch a video ad to get more hint", "Cancel", "Watch +3",
     false, Yes::Reward, "Success +3 hints!"},
    {"SwapOnline", Opened::ShuffleControl, true, "Get swap", "Watch a video ad to get more swap", "No", "Watch +3",
     false, Yes::Reward, "Success +3 swaps!"},
    {"SwapOffline", Opened::ShuffleControl, false, "No more selection", kOffline, "No", "Try again", true,
     Yes::TryAgain, nullptr},
    {"LastChanceOnline", Opened::DeadBoard, true, "No more selection",
     "Do you want to watch a video to get more swap and continue the current game?", "No", "Watch +3", true,
     Yes::Reward, "Success +3 swaps!"},
    {"LastChanceOffline", Opened::DeadBoard, false, "No more selection", kOffline, "No", "Try again", true,
     Yes::TryAgain, nullptr},
};

class OfferTable : public OfferFixture, public testing::WithParamInterface<OfferRow> {
protected:
    // Only the count under test is empty and the other is 5, so a reward or a charge that went to
    // the wrong one would show. A HintControl row starts with 0 hints and 5 swaps, the others with
    // 5 hints and 0 swaps.
    void Open() {
        const OfferRow& row = GetParam();
        GameDataMgr::SetHint(row.opened == Opened::HintControl ? 0 : 5);
        StartCrossedLevel(row.opened == Opened::HintControl ? 5 : 0, row.online);
        // Read after the level has started, so a "change" sound from the start itself is not taken
        // for a shuffle.
        changesBefore = Fired("change");
        switch (row.opened) {
            case Opened::HintControl: TapAndSettle(hintControl); break;
            case Opened::ShuffleControl: TapAndSettle(shuffleControl); break;
            // With the A's gone, B C over C B is left: no pair connects, and with 0 swaps the
            // board can only ask.
            case Opened::DeadBoard: RemoveTopPair(); break;
        }
    }
    int changesBefore = 0;
};

TEST_P(OfferTable, OpensWithItsTextsAndLeavesTheLevelRunning) {
    const OfferRow& row = GetParam();
    Open();
    ASSERT_TRUE(DialogOpen());
    EXPECT_TRUE(AskingYesOrNo());
    EXPECT_EQ(Title(), row.title);
    EXPECT_EQ(Message(), row.message);
    EXPECT_EQ(NoLabel(), row.no);
    EXPECT_EQ(YesLabel(), row.yes);
    EXPECT_TRUE(mgr->isPlay);
    EXPECT_EQ(Fired("change"), changesBefore);
    EXPECT_FALSE(ads->callBackRewardedAd);
}

TEST_P(OfferTable, NoLosesTheLevelOnlyWhereTheRowSays) {
    const OfferRow& row = GetParam();
    Open();
    TapNo();
    EXPECT_FALSE(DialogOpen());
    EXPECT_FALSE(ads->callBackRewardedAd);
    if (row.noLosesTheLevel) {
        EXPECT_TRUE(LevelLostOnce());
    } else {
        EXPECT_TRUE(mgr->isPlay);
        EXPECT_EQ(Fired("failed"), 0);
    }
    // StartCrossedLevel emptied both records, so an entry here could only come from opening the
    // box or from the no.
    EXPECT_TRUE(postedHints.empty());
    EXPECT_TRUE(postedSwaps.empty());
    EXPECT_EQ(Fired("change"), changesBefore);
}

TEST_P(OfferTable, YesShowsTheVideoOrAsksAgain) {
    const OfferRow& row = GetParam();
    Open();
    TapYes();
    if (row.yesDoes == Yes::TryAgain) {
        // Still offline: the same question again, and nothing lost.
        ASSERT_TRUE(DialogOpen());
        EXPECT_EQ(Title(), "No more selection");
        EXPECT_EQ(Message(), kOffline);
        EXPECT_EQ(YesLabel(), "Try again");
        EXPECT_TRUE(mgr->isPlay);
        EXPECT_FALSE(ads->callBackRewardedAd);
        // Back online, trying again offers the video that continues the level.
        SetOnline(true);
        // The connection is looked at again on each yes. Both offline rows arrive at the continue
        // question, even the one opened from the shuffle control.
        TapYes();
        ASSERT_TRUE(DialogOpen());
        EXPECT_EQ(Message(), "Do you want to watch a video to get more swap and continue the current game?");
        EXPECT_EQ(YesLabel(), "Watch +3");
        return;
    }
    ASSERT_TRUE(ads->callBackRewardedAd);  // the reward waits for the video
    const bool hintRow = row.opened == Opened::HintControl;
    // Watching has only been agreed to, so both counts still hold what Open() set.
    EXPECT_EQ(GameDataMgr::Hint(), hintRow ? 0 : 5);
    EXPECT_EQ(GameDataMgr::Swap(), hintRow ? 5 : 0);
    EarnReward();
    ASSERT_TRUE(DialogOpen());
    EXPECT_TRUE(ShowingOk());
    EXPECT_EQ(Title(), "Watch video");
    EXPECT_EQ(Message(), row.success);
}

// The lambda makes the row's name the end of the test's name, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Offers, OfferTable, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<OfferRow>& row) { return row.param.name; });

// What each reward's OK grants.
class OfferRewards : public OfferFixture {};

TEST_F(OfferRewards, HintsGrowByThree) {
    GameDataMgr::SetHint(0);
    StartCrossedLevel(5);
    TapAndSettle(hintControl);
    TapYes();
    EarnReward();
    TapOk();
    EXPECT_EQ(GameDataMgr::Hint(), 3);
    EXPECT_EQ(postedHints, (std::vector<int>{3}));
    EXPECT_TRUE(Blinking().empty());  // a hint is asked for again, not given
    TapAndSettle(hintControl);
    EXPECT_EQ(GameDataMgr::Hint(), 2);
    // No pair has been removed in this test, so the two A's of the top row still connect and the
    // granted hint has something to mark: 3 - 1 leaves 2.
    EXPECT_EQ(Blinking().size(), 2u);
}

// The swap reward sets the count instead of adding to it: 7 becomes 3, not 10. It does not shuffle
// either; the next tap on the control does, spending one (3 to 2) with one "change" sound.
TEST_F(OfferRewards, SwapsReadThreeWhateverTheyHeldAndWaitForTheNextRequest) {
    StartCrossedLevel(0);
    TapAndSettle(shuffleControl);
    TapYes();
    EarnReward();
    GameDataMgr::SetSwap(7);  // bought meanwhile
    const int changesBefore = Fired("change");
    TapOk();
    EXPECT_EQ(GameDataMgr::Swap(), 3);
    EXPECT_EQ(postedSwaps, (std::vector<int>{3}));
    EXPECT_EQ(Fired("change"), changesBefore);
    w.Tap(shuffleControl);
    EXPECT_EQ(GameDataMgr::Swap(), 2);
    EXPECT_EQ(Fired("change"), changesBefore + 1);
}

TEST_F(OfferRewards, TheRewardRunsOnceAndAskingAgainStoresAFreshOne) {
    GameDataMgr::SetHint(0);
    StartCrossedLevel(5);
    TapAndSettle(hintControl);
    TapYes();
    EarnReward();
    EXPECT_FALSE(ads->callBackRewardedAd);
    TapOk();
    TapOk();  // a second press on a closed box grants nothing more
    // Counting from 0, a second grant would read 6.
    EXPECT_EQ(GameDataMgr::Hint(), 3);
}

TEST_F(OfferRewards, WithoutAnAdControllerTheOfferChangesNothing) {
    // The fixture's ads is a plain pointer and is not reset here, so nothing after this may use
    // it, EarnReward() included.
    engine::Destroy(ads->gameObject());
    w.Step(1);
    GameDataMgr::SetHint(0);
    StartCrossedLevel(5);
    TapAndSettle(hintControl);
    TapYes();
    EXPECT_EQ(GameDataMgr::Hint(), 0);
    EXPECT_TRUE(mgr->isPlay);
}

}  // namespace
