// Losing the focus pauses a level in play, as a phone game pauses when a call comes in, and touches
// nothing else: not a paused level, not a menu, not a result card.
#include "app/focus_pause.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/game_object.h"
#include "platform/headless/fake_ads.h"
#include "play/game_mgr.h"
#include "support/headless_world.h"
#include "support/shipped_scene.h"
#include "ui/event_dispatcher.h"
#include "ui/ui_manager.h"

namespace {

class FocusPauseTest : public ::testing::Test {
protected:
    testing_support::HeadlessWorld w;
    headless::FakeAds ads;  // loads only when a test says so

    void SetUp() override {
        testing_support::BuildShippedScene();
        engine::GameObject::Create("FocusPause")->AddComponent<FocusPause>();
        w.Step(1);
    }

    static std::string Page() { return UIManager::Instance()->GetCurrentPage(); }
    static GameMgr* Play() { return GameMgr::Instance(); }

    void StartLevel() {
        w.Tap(w.scene().Find("PlayButton"));
        ASSERT_EQ(Page(), "GamePage");
        ASSERT_TRUE(Play()->isPlay);
    }
    void LoseAndRegainFocus() {
        w.world().SetFocused(false);
        w.Step(1);
        w.world().SetFocused(true);
        w.Step(1);
    }
};

TEST_F(FocusPauseTest, LosingFocusMidLevelShowsThePauseCardAndStopsTheClock) {
    StartLevel();
    w.Advance(1.0);
    w.world().SetFocused(false);
    w.Step(1);
    EXPECT_EQ(Page(), "PausePage");
    EXPECT_FALSE(Play()->isPlay);
    const float left = Play()->timeCurrent;
    w.Advance(5.0);
    w.world().SetFocused(true);  // back: the card waits for the player
    w.Advance(1.0);
    EXPECT_EQ(Page(), "PausePage");
    EXPECT_FLOAT_EQ(Play()->timeCurrent, left);
    w.Tap(w.scene().Find("ResumeButton"));
    EXPECT_EQ(Page(), "GamePage");
    EXPECT_TRUE(Play()->isPlay);
}

// A player's own pause may come after an advertisement; a pause the player did not ask for never does.
TEST_F(FocusPauseTest, LosingFocusPausesAtOnceEvenWithAnAdvertisementReady) {
    ASSERT_NE(ads.interstitial(), nullptr);
    ads.interstitial()->CompleteLoad();
    StartLevel();
    for (int i = 0; i < 20; ++i) {
        w.world().SetFocused(false);
        w.Step(1);
        ASSERT_EQ(Page(), "PausePage") << "focus loss " << i;
        EXPECT_FALSE(ads.interstitial()->showing) << "focus loss " << i;
        w.world().SetFocused(true);
        w.Advance(0.5);
        w.Tap(w.scene().Find("ResumeButton"));
        ASSERT_EQ(Page(), "GamePage");
        w.Advance(0.5);
    }
}

TEST_F(FocusPauseTest, PagesWithoutALevelInPlayStayAsTheyAre) {
    LoseAndRegainFocus();
    EXPECT_EQ(Page(), "StartPage");

    StartLevel();
    w.Tap(w.scene().Find("PauseButton"));
    ASSERT_EQ(Page(), "PausePage");
    LoseAndRegainFocus();
    EXPECT_EQ(Page(), "PausePage");
    EXPECT_FALSE(Play()->isPlay);

    w.Tap(w.scene().Find("ResumeButton"));
    ASSERT_EQ(Page(), "GamePage");
    Play()->LeveFinish(0);
    ASSERT_EQ(Page(), "LevelCompleted");
    LoseAndRegainFocus();
    EXPECT_EQ(Page(), "LevelCompleted");
}

TEST_F(FocusPauseTest, APhoneCallDuringTheBackgroundPausesOnTheFirstFrameBack) {
    StartLevel();
    w.world().SetInBackground(true);
    w.world().SetFocused(false);
    w.world().SetFocused(true);
    w.Step(10);
    w.world().SetInBackground(false);
    const float left = Play()->timeCurrent;
    w.Step(1);
    EXPECT_EQ(Page(), "PausePage");
    EXPECT_FLOAT_EQ(Play()->timeCurrent, left) << "the countdown ran on the first frame back";
}

}  // namespace
