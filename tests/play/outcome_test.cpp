// The end of a level: the grade by time left, what a completion stores and pays, the win page after the
// game's last level, the two reasons of a loss, the interstitial draws, and a level ending only once.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/time.h"
#include "play/outcome_fixture.h"

namespace {

using testing_support::HeadlessWorld;

class OutcomeTest : public play_test::OutcomeFixture {
protected:
    std::vector<std::string> shown;  // every page change, in order

    void SetUp() override {
        OutcomeFixture::SetUp();
        UIManager::onShowPage = [this](const std::string& name) { shown.push_back(name); };
    }
    void TearDown() override {
        UIManager::onShowPage = [](const std::string&) {};
    }

    int Shown(const std::string& page) const {
        int n = 0;
        for (const std::string& p : shown) n += p == page ? 1 : 0;
        return n;
    }
};

TEST_F(OutcomeTest, GradeIsReadFromTheLevelsClock) {
    // The grade's own table lives with the rules; the play controller hands it its clock.
    const std::pair<float, LevelState> cases[] = {{72.0f, LevelState::IsThreeStar},
                                                  {48.0f, LevelState::IsTwoStar},
                                                  {1.0f, LevelState::IsOneStar},
                                                  {-1.0f, LevelState::IsOpen}};
    for (const auto& [left, grade] : cases) {
        mgr->timeCurrent = left;
        mgr->timePlay = 240.0f;
        EXPECT_EQ(mgr->GetLevelStateFromTime(), grade) << left;
    }
}

TEST_F(OutcomeTest, FirstCompletionWithThreeStarsStoresUnlocksAndPays) {
    Catalogue({{4, 4}});
    GameDataMgr::SetGold(200);
    GameDataMgr::SetHighScore(50);
    StartAt(0, 0);
    SeedNextDraw(100, 0);
    WinWithShare(0.5f, 120);
    EXPECT_FALSE(mgr->isPlay);
    EXPECT_EQ(mgr->levelState, LevelState::IsThreeStar);
    EXPECT_EQ(ui->currentPage, "LevelCompleted");
    EXPECT_EQ(Fired("completed"), 1);
    EXPECT_TRUE(w.log().Contains(engine::LogLevel::Info, "IsOpen"));  // the state before the completion
    EXPECT_TRUE(w.log().Contains(engine::LogLevel::Info, "120"));
    EXPECT_EQ(missions->GetLevelState(0, 0), LevelState::IsThreeStar);
    EXPECT_EQ(missions->GetLevelState(1, 0), LevelState::IsOpen);
    EXPECT_EQ(missions->GetLevelState(2, 0), LevelState::IsLock);
    EXPECT_EQ(complete->levelText->text, "1");
    EXPECT_EQ(complete->bonusGold->text, "+10x3 gold");
    EXPECT_EQ(complete->bonusGoldExtra, 3);
    EXPECT_EQ(GameDataMgr::Gold(), 230);
    EXPECT_EQ(GameDataMgr::HighScore(), 170);
}

TEST_F(OutcomeTest, RepeatCompletionsRaiseTheGradeButPayNothing) {
    Catalogue({{4, 4}});
    GameDataMgr::SetGold(200);
    StartAt(0, 0);
    // The bonus is decided from the state before this completion, so storing one star still pays.
    WinWithShare(0.1f, 40);
    EXPECT_EQ(missions->GetLevelState(0, 0), LevelState::IsOneStar);
    EXPECT_EQ(complete->bonusGold->text, "+10x1 gold");
    EXPECT_EQ(GameDataMgr::Gold(), 210);
    EXPECT_EQ(GameDataMgr::HighScore(), 40);

    struct Replay {
        float share;
        LevelState shown;
        LevelState stored;
    };
    for (const Replay r : {Replay{0.9f, LevelState::IsThreeStar, LevelState::IsThreeStar},
                           Replay{0.25f, LevelState::IsTwoStar, LevelState::IsThreeStar}}) {
        mgr->ReplayGame();
        WinWithShare(r.share, 500);
        EXPECT_EQ(mgr->levelState, r.shown);
        EXPECT_EQ(missions->GetLevelState(0, 0), r.stored);
        EXPECT_EQ(complete->bonusGold->text, "Unlock new level to get free gold");
        EXPECT_EQ(GameDataMgr::Gold(), 210);
        EXPECT_EQ(GameDataMgr::HighScore(), 40);
    }
}

TEST_F(OutcomeTest, LastLevelOfAMissionOpensTheNextMissionWithoutTheWinPage) {
    ThreeMissions();
    ASSERT_EQ(missions->GetMissionState(2), MissionState::IsLock);
    StartAt(1, 6);
    WinWithShare(0.5f);
    EXPECT_EQ(missions->GetMissionState(2), MissionState::IsOpen);
    w.Advance(3.0);
    EXPECT_EQ(Shown("WinPage"), 0);
    EXPECT_EQ(ui->currentPage, "LevelCompleted");
}

TEST_F(OutcomeTest, LastLevelOfTheGameShowsTheWinPageTwoSecondsOfGameTimeLater) {
    ThreeMissions();
    StartAt(2, 6);
    WinWithShare(0.5f);
    EXPECT_EQ(ui->currentPage, "LevelCompleted");
    w.Advance(1.0);
    engine::Time::SetTimeScale(0.0f);  // game time stands still: so does the wait
    w.Advance(5.0);
    EXPECT_EQ(ui->currentPage, "LevelCompleted");
    engine::Time::SetTimeScale(1.0f);
    w.Advance(1.0 - HeadlessWorld::kStep);
    EXPECT_EQ(ui->currentPage, "LevelCompleted");
    w.Step(1);
    EXPECT_EQ(ui->currentPage, "WinPage");
    EXPECT_EQ(Shown("WinPage"), 1);
    EXPECT_FALSE(mgr->isPlay);
}

TEST_F(OutcomeTest, PlayingTheLastLevelAgainBeforeTheWinPageKeepsItOff) {
    ThreeMissions();
    StartAt(2, 6);
    WinWithShare(0.5f);
    w.Advance(1.0);
    mgr->ReplayGame();
    w.Advance(3.0);
    EXPECT_EQ(Shown("WinPage"), 0) << "the win page must not cover a level being played";
    EXPECT_EQ(ui->currentPage, "GamePage");
    EXPECT_TRUE(mgr->isPlay);
}

TEST_F(OutcomeTest, LossesSayWhyAndStoreNothing) {
    struct Case {
        bool onTime;
        const char* title;
    };
    for (const Case c : {Case{true, "Time's up!"}, Case{false, "Out of swaps"}}) {
        Catalogue({{4, 4}});
        GameDataMgr::SetGold(77);
        GameDataMgr::SetHint(2);
        StartAt(0, 3);
        mgr->UpdateScore(60);
        const int firstLevel = static_cast<int>(missions->GetLevelState(0, 0));
        if (c.onTime) {
            w.Advance(mgr->timeCurrent + 0.1);
        } else {
            GameDataMgr::SetSwap(0);
            mgr->UpdateSwap();
        }
        EXPECT_EQ(ui->currentPage, "LevelFailed") << c.title;
        EXPECT_FALSE(mgr->isPlay);
        EXPECT_EQ(failed->titleText->text, c.title);
        EXPECT_EQ(failed->levelText->text, "4");
        EXPECT_EQ(failed->scoreText->text, "60");
        EXPECT_EQ(static_cast<int>(missions->GetLevelState(0, 0)), firstLevel);
        EXPECT_EQ(missions->GetLevelState(3, 0), LevelState::IsLock);
        EXPECT_EQ(missions->GetLevelState(4, 0), LevelState::IsLock);
        EXPECT_EQ(GameDataMgr::Gold(), 77);
        EXPECT_EQ(GameDataMgr::Hint(), 2);
        EXPECT_EQ(GameDataMgr::HighScore(), 0);
    }
}

// The store settles what a level wrote as the level ends: at the grade, after the payout, and at a loss.
TEST_F(OutcomeTest, TheStoreIsSavedWhenALevelEnds) {
    Catalogue({{4, 4}, {4, 4}});
    auto saves = [this] { return w.memoryPrefs().saves(); };
    StartAt(0, 0);
    EXPECT_EQ(saves(), 0);
    SeedNextDraw(100, 0);  // the card at once
    WinWithShare(0.5f);
    ASSERT_EQ(ui->currentPage, "LevelCompleted");
    EXPECT_EQ(saves(), 2);

    StartAt(0, 1);
    EXPECT_EQ(saves(), 2);
    w.Advance(mgr->timeCurrent + 0.1);
    EXPECT_EQ(saves(), 3);
}

TEST_F(OutcomeTest, ResultDrawsChooseTheInterstitial) {
    Catalogue({{4, 4}});
    struct Case {
        bool win;
        int draw;
        bool withAd;
    };
    const std::vector<Case> cases = {{true, 0, false}, {true, 90, false}, {true, 91, true},   {true, 99, true},
                                     {false, 0, true}, {false, 79, true}, {false, 80, false}, {false, 99, false}};
    for (const Case c : cases) {
        StartAt(0, 0);
        const int before = InterstitialRequests();
        SeedNextDraw(100, c.draw);
        if (c.win) {
            WinWithShare(0.5f);
        } else {
            mgr->LevelFailed(true);
        }
        EXPECT_EQ(InterstitialRequests() > before, c.withAd) << (c.win ? "won" : "lost") << ", draw " << c.draw;
        // With no interstitial loaded the result page follows at once either way.
        EXPECT_EQ(ui->currentPage, c.win ? "LevelCompleted" : "LevelFailed") << "draw " << c.draw;
        EXPECT_FALSE(ads->callBackInterstitialAd);
    }
}

TEST_F(OutcomeTest, InterstitialsPrecedeAboutNineInAHundredWinsAndEightyInAHundredLosses) {
    Catalogue({{4, 4}});
    const int rounds = 1000;
    int wonWithAd = 0;
    int lostWithAd = 0;
    for (int i = 0; i < rounds; ++i) {
        StartAt(0, 0);
        int before = InterstitialRequests();
        WinWithShare(0.5f);
        wonWithAd += InterstitialRequests() > before ? 1 : 0;
        StartAt(0, 0);
        before = InterstitialRequests();
        mgr->LevelFailed(false);
        lostWithAd += InterstitialRequests() > before ? 1 : 0;
        w.Step(1);  // the boards' tiles go back to the pool
    }
    EXPECT_NEAR(static_cast<double>(wonWithAd) / rounds, 0.09, 0.03);
    EXPECT_NEAR(static_cast<double>(lostWithAd) / rounds, 0.80, 0.04);
}

// Every way a level can end, followed by every other: the second end is always too late.
TEST_F(OutcomeTest, ALevelEndsOnceWhateverEndsItSecond) {
    enum class End { TimeUp, NoSwaps, Cleared };
    auto name = [](End e) { return e == End::TimeUp ? "time up" : e == End::NoSwaps ? "no swaps" : "cleared"; };
    Catalogue({{4, 4}});
    int timePosts = 0;
    EventDispatcher::RegisterListener(
        EventID::UpdateTime,
        ListenerCallback::FromFunction([&](engine::Component*, const EventPayload&) { ++timePosts; }));
    for (End first : {End::TimeUp, End::NoSwaps, End::Cleared}) {
        for (End second : {End::TimeUp, End::NoSwaps, End::Cleared}) {
            StartAt(0, 1);
            shown.clear();
            w.audio().Clear();
            GameDataMgr::SetSwap(0);
            SeedNextDraw(100, 95);  // a win after an interstitial that cannot fill; a loss at once
            switch (first) {
                case End::TimeUp: w.Advance(mgr->timeCurrent + 0.1); break;
                case End::NoSwaps: mgr->UpdateSwap(); break;  // the dead board's last offer declined
                case End::Cleared: WinWithShare(0.5f); break;
            }
            const LevelState stored = missions->GetLevelState(1, 0);
            timePosts = 0;
            // The late second end: the board's last pair, the countdown, an offer answered late.
            GameDataMgr::SetSwap(first == End::NoSwaps ? 0 : 2);
            switch (second) {
                case End::TimeUp: mgr->LevelFailed(true); break;
                case End::NoSwaps: mgr->UpdateSwap(); break;
                case End::Cleared: mgr->LeveFinish(300); break;
            }
            mgr->ResumeGame();  // a resume must not bring the ended level back
            mgr->PauseGame();
            mgr->isPlay = true;  // nor a hint or shuffle control that sets the flag
            w.Step(1);
            w.Advance(1.0);
            const std::string label = std::string(name(first)) + " then " + name(second);
            EXPECT_EQ(Shown("LevelCompleted") + Shown("LevelFailed"), 1) << label;
            EXPECT_EQ(Fired("completed") + Fired("failed"), 1) << label;
            EXPECT_EQ(ui->currentPage, first == End::Cleared ? "LevelCompleted" : "LevelFailed") << label;
            EXPECT_EQ(Shown("PausePage") + Shown("GamePage"), 0) << label;
            EXPECT_EQ(missions->GetLevelState(1, 0), stored) << label;
            EXPECT_EQ(timePosts, 0) << label << ": the ended level's clock stands still";
            EXPECT_EQ(GameDataMgr::Swap(), first == End::NoSwaps ? 0 : 2) << label << ": no swap spent after the end";
            if (first != End::Cleared) {
                EXPECT_EQ(failed->titleText->text, first == End::TimeUp ? "Time's up!" : "Out of swaps") << label;
            }
        }
    }
}

TEST_F(OutcomeTest, TheGameOverPageEndsTheLevelWhereItStands) {
    // A last-chance video closed before its reward brings up the game-over page over a running level.
    Catalogue({{4, 4}});
    StartAt(0, 0);
    ui->ShowPage("GameOverPage");
    w.Advance(mgr->timeCurrent + 1.0);
    EXPECT_EQ(ui->currentPage, "GameOverPage");
    EXPECT_EQ(Shown("LevelFailed"), 0);
    EXPECT_EQ(Fired("failed"), 0);
    EXPECT_FALSE(mgr->isPlay);
    GameDataMgr::SetSwap(0);
    mgr->UpdateSwap();  // the offer's "No" or a late shuffle: too late as well
    EXPECT_EQ(Shown("LevelFailed"), 0);
    mgr->ReplayGame();  // "Try again" starts the level afresh
    EXPECT_TRUE(mgr->isPlay);
    EXPECT_EQ(ui->currentPage, "GamePage");
}

TEST_F(OutcomeTest, AStartRefusedForWantOfALevelLeavesNoCountdownRunning) {
    Catalogue({{4, 4}});
    int posts = 0;
    EventDispatcher::RegisterListener(
        EventID::UpdateTime, ListenerCallback::FromFunction([&](engine::Component*, const EventPayload&) { ++posts; }));
    missions->MissionCurrentID = 4;  // past the catalogue
    mgr->isPlay = true;              // as a level tile sets it before the start
    mgr->Reset();
    mgr->PlayGame();
    EXPECT_FALSE(mgr->isPlay);
    w.Advance(40.0);
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(Fired("failed"), 0);
    EXPECT_EQ(Shown("LevelFailed"), 0);
}

}  // namespace

namespace {

// A level won with an interstitial on screen: the grade is kept before the ad, the card waits for the
// ad to close and comes once, and a card from an ad left open when a new level starts never comes.
TEST_F(OutcomeTest, AWinBehindAnInterstitialShowsItsCardOnceWhenTheAdCloses) {
    Catalogue({{4, 4}});
    engine::Random::Seed(7);
    w.Step(1);  // the ad controller asks for its first interstitial
    // Wins level 0 until the draw puts the loaded interstitial before the card (about one win in eleven).
    auto winUntilAnAdShows = [&]() -> headless::FakeInterstitial* {
        headless::FakeInterstitial* ad = fakeAds.interstitial();
        if (!ad) return nullptr;
        ad->CompleteLoad();
        for (int attempt = 0; attempt < 500; ++attempt) {
            StartAt(0, 0);
            WinWithShare(0.5f);
            if (ad->showing) return ad;
        }
        return nullptr;
    };

    headless::FakeInterstitial* ad = winUntilAnAdShows();
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(missions->GetLevelState(0, 0), LevelState::IsThreeStar) << "stored before the ad";
    const int cards = Shown("LevelCompleted");
    EXPECT_NE(ui->currentPage, "LevelCompleted") << "the card waits for the ad";
    ad->Close();
    EXPECT_EQ(Shown("LevelCompleted"), cards + 1);
    ad->Close();  // a second closing report changes nothing
    EXPECT_EQ(Shown("LevelCompleted"), cards + 1);

    // The player starts another level before the next ad closes: that ad's card never comes.
    ASSERT_NE(fakeAds.interstitial(), ad) << "a fresh ad was asked for";
    headless::FakeInterstitial* late = winUntilAnAdShows();
    ASSERT_NE(late, nullptr);
    const int before = Shown("LevelCompleted");
    StartAt(0, 1);
    late->Close();
    EXPECT_EQ(Shown("LevelCompleted"), before) << "a card from the level before never covers the new one";
    EXPECT_EQ(ui->currentPage, "GamePage");
    EXPECT_TRUE(mgr->isPlay);
}

}  // namespace
