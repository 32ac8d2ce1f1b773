// The back key (Escape on a desktop) in the game's scene: it pauses a level in play, resumes a paused
// one, and does nothing while a level's end is under way.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "app/scene/game_scene.h"
#include "engine/game_object.h"
#include "play/game_mgr.h"
#include "services/iap_shop.h"
#include "support/headless_world.h"
#include "support/shipped_scene.h"
#include "ui/android_back_button.h"
#include "ui/event_dispatcher.h"
#include "ui/ui_manager.h"

namespace {

class BackKeyTest : public ::testing::Test {
protected:
    testing_support::HeadlessWorld w;

    void SetUp() override {
        testing_support::BuildShippedScene();
        w.Step(1);
        w.Tap(w.scene().Find("PlayButton"));
        ASSERT_EQ(Page(), "GamePage");
        w.Advance(0.5);
    }
    static std::string Page() { return UIManager::Instance()->GetCurrentPage(); }
    static GameMgr* Play() { return GameMgr::Instance(); }
    // Presses back, then waits out whatever advertisement the pause shows first.
    void PressBackAndSettle() {
        w.PressBack();
        for (int i = 0; i < 600 && Page() != "PausePage" && Page() != "GamePage"; ++i) w.Step();
        w.Advance(0.5);
    }
};

TEST_F(BackKeyTest, BackPausesALevelInPlayAndResumesItOnce) {
    ASSERT_TRUE(Play()->isPlay);
    engine::GameObject* pause = w.scene().Find("PauseButton");
    ASSERT_NE(pause, nullptr);
    ASSERT_NE(pause->GetComponent<AndroidBackButton>(), nullptr);
    w.PressBack();
    for (int i = 0; i < 900 && Page() != "PausePage"; ++i) w.Step();
    ASSERT_EQ(Page(), "PausePage");
    EXPECT_FALSE(Play()->isPlay);
    w.Advance(0.5);
    w.PressBack();
    EXPECT_EQ(Page(), "GamePage");
    EXPECT_TRUE(Play()->isPlay);
    w.Advance(1.0);
    EXPECT_EQ(Page(), "GamePage");  // the same press did not pause it again
    EXPECT_TRUE(Play()->isPlay);
}

TEST_F(BackKeyTest, BackDoesNothingWhileNoLevelIsInPlay) {
    Play()->isPlay = false;  // as while a finished level waits for its advertisement
    w.PressBack();
    w.Advance(1.0);
    EXPECT_EQ(Page(), "GamePage");
}

}  // namespace
