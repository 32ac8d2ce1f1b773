// The play controller: starting a level, the countdown on game time, the score listener, swaps,
// pausing with its interstitial branch, the shop, and no start past the last level.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/random.h"
#include "engine/time.h"
#include "platform/headless/fake_ads.h"
#include "play/play_fixture.h"
#include "progress/game_data_mgr.h"
#include "services/ad_assistant.h"
#include "ui/event_dispatcher_extension.h"

namespace {

// Starts levels on a play controller, moves simulated time by hand or calls the controller
// directly, then checks its clocks, score, current page and the events it posts. A catalogue and a
// level id must be in place before a start, and Play sets both in one call. A listener that wants
// the posts of a start has to be registered before it. The pause tests put a fake ad source beside
// the controller and let the engine's random generator, drawn or seeded, choose the branch.
class GameMgrTest : public play_test::PlayFixture {
protected:
    // The mode's number doubles as the level id, because the id picks the way tiles move within a
    // mission: InToOut starts level 6 and Left starts level 2. The catalogue holds a single
    // mission, so the board size is the one passed in.
    void Play(int width, int height, MoveMode mode) {
        Catalogue({{width, height}});
        missions->LevelCurrentID = static_cast<int>(mode);
        mgr->PlayGameFromLevel();
    }
};

// The full time comes from the tile count: 10 x 8 is 80 tiles, so 80 x 2 gives 160 s when they
// stand still and 80 x 3 gives 240 s when they slide. The second start also shows that the values
// of the first are replaced, not added to.
TEST_F(GameMgrTest, FullTimeIsTwoSecondsPerTileOrThreeWhenTilesSlide) {
    Play(10, 8, MoveMode::Idle);
    EXPECT_FLOAT_EQ(mgr->timePlay, 160.0f);
    Play(10, 8, MoveMode::InToOut);
    EXPECT_FLOAT_EQ(mgr->timePlay, 240.0f);
    EXPECT_FLOAT_EQ(mgr->timeCurrent, 240.0f);
    EXPECT_EQ(mgr->levelIndex, 6);
    EXPECT_EQ(mgr->moveMode, MoveMode::InToOut);
    EXPECT_EQ(board->cellItems.size(), 80u);
    EXPECT_TRUE(mgr->isPlay);
    EXPECT_EQ(ui->currentPage, "GamePage");
    EXPECT_EQ(w.device().sleepTimeout, 120);
}

TEST_F(GameMgrTest, StartPostsLevelHintsSwapsAndAScoreOfZero) {
    GameDataMgr::SetHint(4);
    GameDataMgr::SetSwap(7);
    std::vector<std::string> order;
    std::vector<int> values;
    // The listeners go in before the start, since the posts happen during it. Each one captures
    // its own id by value, because the loop variable changes, and writes to the two shared lists,
    // so names and values stay in step by position.
    for (EventID id : {EventID::UpdateLevel, EventID::UpdateHint, EventID::UpdateSwap, EventID::UpdateScoreTotal})
        EventDispatcher::RegisterListener(
            id, ListenerCallback::FromFunction([&, id](engine::Component*, const EventPayload& p) {
                order.push_back(EventIDName(id));
                values.push_back(p.AsInt());
            }));
    // A leftover score that the start must drop: the last value posted is 0, not 55.
    mgr->scoreTotal = 55;
    Play(4, 4, MoveMode::Left);
    EXPECT_EQ(order, (std::vector<std::string>{"UpdateLevel", "UpdateHint", "UpdateSwap", "UpdateScoreTotal"}));
    EXPECT_EQ(values, (std::vector<int>{2, 4, 7, 0}));
}

TEST_F(GameMgrTest, CountdownRunsOnScaledTimeAndEndsTheLevelOnce) {
    std::vector<float> times;
    EventDispatcher::RegisterListener(
        EventID::UpdateTime, ListenerCallback::FromFunction(
                                 [&](engine::Component*, const EventPayload& p) { times.push_back(p.AsFloat()); }));
    // 4 x 4 is 16 tiles at 2 s each. The event carries the share of time left, not seconds, so one
    // step posts a value just under 1.
    Play(4, 4, MoveMode::Idle);  // 32 s
    w.Step(1);
    ASSERT_EQ(times.size(), 1u);
    EXPECT_LT(times[0], 1.0f);
    EXPECT_GT(times[0], 0.99f);
    // With the scale at 0, ten seconds of frames take nothing off the countdown. What is missing
    // from 32 is the single step made before.
    engine::Time::SetTimeScale(0.0f);
    w.Advance(10.0);
    EXPECT_FLOAT_EQ(mgr->timeCurrent, 32.0f - static_cast<float>(testing_support::HeadlessWorld::kStep));
    engine::Time::SetTimeScale(1.0f);
    // One step has already been used, so 32 s more is sure to pass the end.
    w.Advance(32.0);
    EXPECT_FALSE(mgr->isPlay);
    EXPECT_LE(mgr->timeCurrent, 0.0f);
    EXPECT_EQ(ui->currentPage, "LevelFailed");
    EXPECT_EQ(Fired("failed"), 1);
    // The number of posts is kept after the end to show that a finished level neither posts time
    // again nor fails a second time.
    const size_t posts = times.size();
    w.Advance(1.0);
    EXPECT_EQ(times.size(), posts);
    EXPECT_EQ(Fired("failed"), 1);
}

// Sets the time left to one step, so the subtraction gives exactly 0 and the comparison can be
// exact. The end test must include zero, or the level would run on for another frame.
TEST_F(GameMgrTest, ExactlyZeroTimeLeftEndsTheLevelInThatFrame) {
    Play(4, 4, MoveMode::Idle);
    mgr->timeCurrent = static_cast<float>(testing_support::HeadlessWorld::kStep);
    w.Step(1);
    EXPECT_EQ(mgr->timeCurrent, 0.0f);
    EXPECT_FALSE(mgr->isPlay);
    EXPECT_EQ(ui->currentPage, "LevelFailed");
}

TEST_F(GameMgrTest, WhilePausedNeitherClockMovesAndNoTimeIsPosted) {
    int posts = 0;
    EventDispatcher::RegisterListener(
        EventID::UpdateTime, ListenerCallback::FromFunction([&](engine::Component*, const EventPayload&) { ++posts; }));
    Play(4, 4, MoveMode::Idle);
    // The combo clock stands still until a pair is made, so it has to be started here. Otherwise
    // its unchanged value during the pause would prove nothing.
    mgr->isCombo = true;
    w.Step(1);
    ASSERT_EQ(posts, 1);
    mgr->PauseGame();  // the page keeps game time running: only the flag stops the clocks
    ASSERT_EQ(engine::Time::timeScale(), 1.0f);
    const float left = mgr->timeCurrent;
    const float combo = mgr->getComboCooldown();
    w.Advance(3.0);
    EXPECT_EQ(mgr->timeCurrent, left);
    EXPECT_EQ(mgr->getComboCooldown(), combo);
    EXPECT_EQ(posts, 1);
    mgr->ResumeGame();
    w.Step(1);
    EXPECT_EQ(posts, 2);
    EXPECT_LT(mgr->timeCurrent, left);
}

// Traces the clock: it waits at 2, falls to 1 after a second of play, keeps 1 through a five
// second pause, then falls to -2 after three more seconds. It is not stopped at zero, so code that
// reads it must treat negative values as run out.
TEST_F(GameMgrTest, ComboClockWaitsForTheFirstPairThenFallsOnlyWhilePlaying) {
    Play(4, 4, MoveMode::Idle);
    w.Advance(1.0);
    EXPECT_FLOAT_EQ(mgr->getComboCooldown(), 2.0f);
    mgr->isCombo = true;
    w.Advance(1.0);
    EXPECT_NEAR(mgr->getComboCooldown(), 1.0f, 1e-4);
    mgr->PauseGame();
    w.Advance(5.0);
    EXPECT_NEAR(mgr->getComboCooldown(), 1.0f, 1e-4);
    mgr->ResumeGame();
    w.Advance(3.0);
    EXPECT_NEAR(mgr->getComboCooldown(), -2.0f, 1e-3);
}

// Disabling drops the whole entry for the event, not just the listener in it. A second
// registration left over after enabling would add the 10 points twice, which the total at the end
// would show.
TEST_F(GameMgrTest, ExactlyOneScoreListenerAfterDisableAndEnable) {
    Play(4, 4, MoveMode::Idle);
    mgr->SetEnabled(false);
    EXPECT_FALSE(EventDispatcher::HasEntry(EventID::UpdateScore));
    mgr->SetEnabled(true);
    EXPECT_EQ(EventDispatcher::ListenerCount(EventID::UpdateScore), 1);
    const int before = mgr->scoreTotal;
    EventDispatcherExtension::PostEvent(board, EventID::UpdateScore, EventPayload(10));
    EXPECT_EQ(mgr->scoreTotal, before + 10);
}

// Spends the one swap left, which posts the new count of 0 and lets play go on. The next call
// finds none: the count stays at 0 instead of going negative, nothing is posted and the level
// fails. The -1 marks that no post came.
TEST_F(GameMgrTest, SpendingASwap) {
    Play(4, 4, MoveMode::Idle);
    int posted = -1;
    EventDispatcher::RegisterListener(
        EventID::UpdateSwap,
        ListenerCallback::FromFunction([&](engine::Component*, const EventPayload& p) { posted = p.AsInt(); }));
    GameDataMgr::SetSwap(1);
    mgr->UpdateSwap();
    EXPECT_EQ(GameDataMgr::Swap(), 0);
    EXPECT_EQ(posted, 0);
    EXPECT_TRUE(mgr->isPlay);
    posted = -1;
    mgr->UpdateSwap();
    EXPECT_EQ(GameDataMgr::Swap(), 0);
    EXPECT_EQ(posted, -1);
    EXPECT_FALSE(mgr->isPlay);
    EXPECT_EQ(ui->currentPage, "LevelFailed");
}

TEST_F(GameMgrTest, PauseShowsAnInterstitialOnEightyFiveOfNinetyNine) {
    headless::FakeAds fake;  // never fills: every show finds nothing loaded
    auto* ads = engine::GameObject::Create("Ads")->AddComponent<AdAssistant>();
    Play(4, 4, MoveMode::Idle);
    int withAd = 0;
    // The expected share is 85 / 99, about 0.859 or 850 rounds of 990. The tolerance of 0.05 is
    // more than four standard deviations at this count, so chance alone should hardly ever fail
    // the check.
    const int rounds = 990;
    for (int i = 0; i < rounds; ++i) {
        const size_t before = fake.interstitials.size();
        mgr->PauseGame();
        EXPECT_FALSE(mgr->isPlay);
        EXPECT_EQ(ui->currentPage, "PausePage");
        // No continuation may stay behind once the pause is done, or a later ad could run the one
        // meant for this pause.
        EXPECT_FALSE(ads->callBackInterstitialAd);
        // The ad path asks for a fresh interstitial twice: the show finds none, the continuation reloads.
        if (fake.interstitials.size() > before) ++withAd;
        mgr->ResumeGame();
        EXPECT_TRUE(mgr->isPlay);
        EXPECT_EQ(ui->currentPage, "GamePage");
    }
    EXPECT_NEAR(static_cast<double>(withAd) / rounds, 85.0 / 99.0, 0.05);
}

// Seeds the engine's generator so that the next draw from 0..98 is the wanted value.
void SeedNextPauseDraw(int wanted) {
    // Tries seeds in turn until the first draw matches. That trial uses the draw up, so the same
    // seed is set again to make the caller's next draw repeat it.
    for (std::uint32_t seed = 1; seed < 100000; ++seed) {
        engine::Random::Seed(seed);
        if (engine::Random::Range(0, 99) == wanted) {
            engine::Random::Seed(seed);
            return;
        }
    }
    // This macro returns from the function, so it needs a void return type. It ends just this
    // helper: the calling test goes on, though it is marked as failed.
    FAIL() << "no seed draws " << wanted;
}

TEST_F(GameMgrTest, PauseDrawsUpToEightyFourShowTheInterstitialFromEightyFiveNone) {
    headless::FakeAds fake;
    auto* ads = engine::GameObject::Create("Ads")->AddComponent<AdAssistant>();
    Play(4, 4, MoveMode::Idle);
    // The two ends of the range and both sides of the switch: 84 is the last draw with an ad and
    // 85 the first without.
    const std::vector<std::pair<int, bool>> draws = {{0, true}, {84, true}, {85, false}, {98, false}};
    for (auto [draw, withAd] : draws) {
        mgr->ResumeGame();
        const size_t before = fake.interstitials.size();
        // Seeding comes right before the pause, so that no other draw can use up the wanted value.
        SeedNextPauseDraw(draw);
        mgr->PauseGame();
        // The ad path: the show finds no interstitial and asks for one, then the continuation reloads.
        EXPECT_EQ(fake.interstitials.size() - before, withAd ? 2u : 0u) << "draw " << draw;
        EXPECT_FALSE(ads->callBackInterstitialAd) << "draw " << draw;
        EXPECT_EQ(ui->currentPage, "PausePage") << "draw " << draw;
        EXPECT_FALSE(mgr->isPlay) << "draw " << draw;
    }
}

TEST_F(GameMgrTest, ComboClockCarriesOverIntoTheNextLevel) {
    // The clock is not reset at a start: a won level leaves it at 1.5, and it runs only while playing.
    struct Case {
        double waitInNextLevel;
        int comboCount;
    };
    // With 1.5 s left over, waiting 1.0 leaves 0.5, so the first pair of the new level still
    // counts as a combo. Waiting 1.6 takes the clock below zero, and the count stays at 0.
    for (const Case c : {Case{1.0, 1}, Case{1.6, 0}}) {
        StartLevel({"AABB"}, MoveMode::Idle);
        TapTile(1, 1);
        TapTile(2, 1);
        TapTile(3, 1);
        TapTile(4, 1);
        ASSERT_EQ(ui->currentPage, "LevelCompleted");
        w.Advance(5.0);  // the level has ended: the clock stands still
        StartLevel({"AABB"}, MoveMode::Idle);
        EXPECT_EQ(board->comboCount, 0) << "a new board starts a new count";
        w.Advance(c.waitInNextLevel - testing_support::HeadlessWorld::kStep);
        TapTile(1, 1);
        TapTile(2, 1);
        EXPECT_EQ(board->comboCount, c.comboCount) << "after " << c.waitInNextLevel << " s";
        w.Advance(0.3);  // the removed tiles leave the screen
    }
}

TEST_F(GameMgrTest, ShopIsOpenedOverThePausePage) {
    std::vector<std::string> pages;
    UIManager::onShowPage = [&pages](const std::string& name) { pages.push_back(name); };
    Play(4, 4, MoveMode::Idle);
    mgr->OpenShopPage();
    // The hook is static and outlives this test, while the list it writes to is a local. It is
    // replaced before the list goes out of scope.
    UIManager::onShowPage = [](const std::string&) {};
    EXPECT_EQ(pages, (std::vector<std::string>{"GamePage", "PausePage", "ShopPage"}));
    EXPECT_FALSE(mgr->isPlay);
}

TEST_F(GameMgrTest, NoLevelStartsAfterTheLastLevelOfTheLastMission) {
    Catalogue({{4, 4}});
    missions->LevelCurrentID = 6;  // the last level of the only mission
    mgr->PlayGameFromLevel();
    ASSERT_TRUE(mgr->isPlay);
    mgr->NextLevel();
    EXPECT_EQ(ui->currentPage, "WinPage");
    EXPECT_EQ(missions->LevelCurrentID, 6) << "the ids stay on a level that exists";
    mgr->ReplayGame();
    EXPECT_EQ(ui->currentPage, "GamePage");

    missions->MissionCurrentID = 3;  // ids past the catalogue: nothing is started
    // Cleared first, so that a start would show up as the flag turning true again.
    mgr->isPlay = false;
    mgr->PlayGame();
    EXPECT_FALSE(mgr->isPlay);
    EXPECT_EQ(ui->currentPage, "GamePage");
}

// Six levels make a mission, so going on from id 6 to 7 enters the second one at its first mode,
// Idle. The board takes that mission's size, 6 x 4 or 24 tiles, and the score of 90 starts again
// from 0.
TEST_F(GameMgrTest, NextLevelAdvancesAndStartsItsBoard) {
    Catalogue({{4, 4}, {6, 4}});
    missions->LevelCurrentID = 6;
    mgr->PlayGameFromLevel();
    mgr->scoreTotal = 90;
    mgr->NextLevel();
    EXPECT_EQ(missions->LevelCurrentID, 7);
    EXPECT_EQ(mgr->scoreTotal, 0);
    EXPECT_EQ(board->cellItems.size(), 24u);
    EXPECT_EQ(mgr->moveMode, MoveMode::Idle);
}

}  // namespace
