// Losing the focus pauses a level in play, as a phone game pauses when a call comes in, and touches
// nothing else: not a paused level, not a menu, not a result card.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "app/focus_pause.h"
#include "app/scene/game_scene.h"
#include "app/scene/tile_pictures.h"
#include "engine/game_object.h"
#include "play/game_mgr.h"
#include "progress/catalogue_loader.h"
#include "support/headless_world.h"
#include "ui/event_dispatcher.h"
#include "ui/ui_manager.h"

namespace {

class FocusPauseTest : public ::testing::Test {
protected:
    testing_support::HeadlessWorld w;

    void SetUp() override {
        EventDispatcher::ClearAllListener();
        CatalogueResult catalogue = CatalogueLoader::Load(PAWLINKO_SOURCE_DIR "/data/missions.json");
        ASSERT_TRUE(catalogue.ok()) << catalogue.error;
        scene::TilePictures pictures = scene::LoadTilePictures(PAWLINKO_SOURCE_DIR "/data/tile_pictures.json");
        scene::SceneSetup setup;
        setup.catalogue = std::move(catalogue.missions);
        setup.tilePictures = std::move(pictures.sprites);
        scene::BuildGameScene(setup);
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
