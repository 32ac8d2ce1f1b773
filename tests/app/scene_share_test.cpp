// The start page's share, rate and other-games buttons in the real scene, played headless with the
// desktop share bridge: what the player taps, what lands on the clipboard, which pages open, the
// notice, and remote settings handed over by the scene's pump.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/scene/game_scene.h"
#include "app/scene/notice_toast.h"
#include "engine/android_bridge.h"
#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/remote_config.h"
#include "engine/widgets/text.h"
#include "platform/desktop/desktop_share_bridge.h"
#include "platform/headless/fake_remote_config.h"
#include "progress/game_data_mgr.h"
#include "services/game_remote_settings.h"
#include "services/more_game_button.h"
#include "support/headless_world.h"
#include "support/shipped_scene.h"
#include "ui/event_dispatcher.h"
#include "ui/ui_manager.h"

namespace {

const std::string kStorePage = "https://play.google.com/store/apps/details?id=io.vexmoor.pawlinko";

class SceneShareTest : public ::testing::Test {
protected:
    SceneShareTest()
        : bridge(".", [](const std::string& text) { scene::ShowNotice(text); }),
          previousBridge(engine::Android::Install(&bridge)),
          previousRemote(engine::RemoteConfig::Install(&remote)) {}
    ~SceneShareTest() override {
        engine::Android::Install(previousBridge);
        engine::RemoteConfig::Install(previousRemote);
    }

    void SetUp() override {
        testing_support::BuildShippedScene();
        w.Step(1);
    }

    engine::GameObject* Find(const std::string& name) { return w.scene().Find(name); }
    std::string Notice() {
        engine::GameObject* box = Find("NoticeBox");
        if (!box || !box->activeInHierarchy()) return "";
        return Find("NoticeText")->GetComponent<engine::Text>()->text;
    }

    testing_support::HeadlessWorld w;
    desktop::DesktopShareBridge bridge;
    headless::FakeRemoteConfig remote;
    engine::AndroidBridge* previousBridge;
    engine::RemoteConfigService* previousRemote;
};

TEST_F(SceneShareTest, ShareCopiesTheScoreTextAndANoticeSaysSoForAFewSeconds) {
    GameDataMgr::SetHighScore(340);
    w.Tap(Find("ShareButton"));
    EXPECT_EQ(w.device().clipboard,
              "#Pawlinko# Hi all,I just complete Pawlinko game and my highest score is 340, Let's try to pass over "
              "come my score. Google Play : " +
                  kStorePage);
    EXPECT_EQ(Notice(), "Copied to the clipboard: paste it to share");
    w.Advance(NoticeToast::ShowSeconds + 0.1);
    EXPECT_EQ(Notice(), "");
}

TEST_F(SceneShareTest, RateAndMoreGamesOpenTheirPagesAndTheBadgeGoesAway) {
    w.Tap(Find("RateButton"));
    EXPECT_EQ(w.device().openedUrls, std::vector<std::string>{kStorePage});
    engine::GameObject* badge = Find("MoreGameBadge");
    ASSERT_NE(badge, nullptr);
    w.Tap(badge);  // the badge is part of the button
    EXPECT_EQ(w.device().openedUrls, (std::vector<std::string>{kStorePage, kStorePage}));
    EXPECT_FALSE(badge->activeSelf());
    EXPECT_EQ(MoreGameButton::Clicked(), 1);
}

// The badge only decorates: it swells in steps a few frames apart (the frames between draw nothing new),
// and stands still at its own size for a player who asked for less motion.
TEST_F(SceneShareTest, TheBadgeBreathesInStepsAndStandsStillForLessMotion) {
    engine::GameObject* badge = Find("MoreGameBadge");
    ASSERT_NE(badge, nullptr);
    int changes = 0;
    float last = badge->transform.localScale.x;
    float smallest = last, largest = last;
    for (int frame = 0; frame < 84; ++frame) {  // one breath, 1.4 s
        w.Step(1);
        const float now = badge->transform.localScale.x;
        changes += now != last ? 1 : 0;
        smallest = std::min(smallest, now);
        largest = std::max(largest, now);
        last = now;
    }
    EXPECT_GT(largest - smallest, 0.2f);  // it does breathe, by 12% each way
    EXPECT_LE(changes, 30);               // twenty steps a second, not sixty
    EXPECT_GE(changes, 20);

    engine::Screen::SetReduceMotion(true);
    for (int frame = 0; frame < 84; ++frame) {
        w.Step(1);
        EXPECT_FLOAT_EQ(badge->transform.localScale.x, 1.0f);
    }
}

TEST_F(SceneShareTest, RemoteSettingsArriveAtTheNextFrameAndAChangedLinkIsAdvertisedAgain) {
    w.Tap(Find("MoreGameButton"));
    remote.Stage({{"AndroidLinkAds", std::string("https://games.test/more")}});
    EXPECT_EQ(GameRemoteSettings::Instance()->AndroidLinkAds(), kStorePage);
    w.Step(1);
    EXPECT_EQ(GameRemoteSettings::Instance()->AndroidLinkAds(), "https://games.test/more");
    EXPECT_EQ(MoreGameButton::Clicked(), 0);
    w.Tap(Find("MoreGameButton"));
    EXPECT_EQ(w.device().openedUrls.back(), "https://games.test/more");
}

TEST_F(SceneShareTest, AScreenshotThatCannotBeTakenEndsWithAWarningAndTheGameGoesOn) {
    w.Tap(Find("ScreenshotButton"));
    w.Advance(6.0);
    EXPECT_TRUE(w.log().Contains(engine::LogLevel::Warning,
                                 "The screenshot ./screenshot.png was not written; nothing is shared"));
    EXPECT_EQ(UIManager::Instance()->GetCurrentPage(), "StartPage");
}

}  // namespace
