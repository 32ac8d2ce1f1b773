// The game scene with the house ads, played headless with real taps: the screen fades in, the banner
// strip sits below the board, a pause card covers the stopped game until its close control opens, and
// the dialog's controls answer it. Also the --ads option.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/demo_bot.h"
#include "app/options.h"
#include "app/scene/ad_layout.h"
#include "app/scene/game_scene.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/widgets/image.h"
#include "platform/desktop/house_ads.h"
#include "play/game_mgr.h"
#include "services/ad_assistant.h"
#include "support/headless_world.h"
#include "support/shipped_scene.h"
#include "ui/dialog_message.h"
#include "ui/event_dispatcher.h"
#include "ui/ui_manager.h"

namespace {

using desktop::HouseAds;
using engine::GameObject;

// These tests drive the shipped scene with house ads through named scene objects and real taps,
// while the world's clock moves only when a test steps or advances it. Each test starts on the
// start page one frame after the scene is built, and the cases that need a level press Play first.
// The provider is created before the scene, because the start page already asks for the banner.
// The option test at the end needs no world and only parses arguments.
class AdsSceneTest : public ::testing::Test {
protected:
    testing_support::HeadlessWorld w;
    std::unique_ptr<HouseAds> house;

    void SetUp() override {
        desktop::HouseAdsOptions options;
        // The same constant that the board layout is checked against, so the strip and the space
        // kept for it agree.
        options.bannerHeight = scene::kBannerHeight;
        house = std::make_unique<HouseAds>(options);
        testing_support::BuildShippedScene();
        w.Step(1);
    }
    // The provider goes while the world is still up; the fixture's members are destroyed only
    // after this.
    void TearDown() override { house.reset(); }

    static std::string Page() { return UIManager::Instance()->GetCurrentPage(); }
    GameObject* Find(const std::string& name) { return w.scene().Find(name); }
    // A failed ASSERT here leaves only this helper: the calling test records the failure but still
    // runs on.
    void PressPlay() {
        w.Tap(Find("PlayButton"));
        ASSERT_EQ(Page(), "GamePage");
    }
};

// After a single frame the fade is still nearly opaque; a second later its image is switched off
// altogether, not just transparent. Rectangles are measured from their lower left corner with the
// canvas centre at 0, so -960 is the bottom edge of the screen and y + height is the top of the
// strip, which the board must clear.
TEST_F(AdsSceneTest, TheScreenFadesInAndTheBannerSitsBelowTheBoard) {
    engine::Image* fade = Find("FadeImage")->GetComponent<engine::Image>();
    EXPECT_TRUE(fade->enabled());
    EXPECT_GT(fade->color.a, 0.9f);
    w.Advance(1.0);
    EXPECT_FALSE(fade->enabled());
    EXPECT_FALSE(DialogMessage::Instance()->isOpen());

    GameObject* banner = Find(HouseAds::kBannerName);
    ASSERT_NE(banner, nullptr) << "the start page asks for the banner";
    PressPlay();
    w.Step(1);
    ASSERT_NE(Find(HouseAds::kBannerName), nullptr);
    const engine::Rect strip = banner->CanvasRect();
    const engine::Rect board = Find("Board")->CanvasRect();
    EXPECT_FLOAT_EQ(strip.y, -960.0f);
    EXPECT_GT(board.y, strip.y + strip.height) << "the board leaves room for the banner";
}

TEST_F(AdsSceneTest, APauseCardStopsTheGameUntilItsCloseControlOpens) {
    PressPlay();
    w.Step(2);
    GameObject* card = nullptr;
    // A pause need not bring a card. Without one the pause page must be up at once, and the level
    // is resumed and given 30 frames before the next try; the loop ends at the first card or after
    // 20 pauses.
    for (int tries = 0; tries < 20 && !card; ++tries) {
        w.Tap(Find("PauseButton"));
        card = Find(HouseAds::kCardName);
        if (!card) {
            ASSERT_EQ(Page(), "PausePage");
            w.Tap(Find("ResumeButton"));
            w.Step(30);
        }
    }
    ASSERT_NE(card, nullptr) << "no pause in 20 showed the interstitial";
    // Level time is compared exactly: a second under the card must not take anything off it.
    const float left = GameMgr::Instance()->timeCurrent;
    w.Advance(1.0);
    w.Tap(Find(HouseAds::kCloseName));
    EXPECT_NE(Find(HouseAds::kCardName), nullptr) << "closed before its wait";
    EXPECT_EQ(GameMgr::Instance()->timeCurrent, left);
    // With the second already waited this makes 3.5 seconds, by which time the close control must
    // work; the tap at about 1 second had to be ignored.
    w.Advance(2.5);
    w.Tap(Find(HouseAds::kCloseName));
    w.Step(1);
    EXPECT_EQ(Find(HouseAds::kCardName), nullptr);
    EXPECT_EQ(Page(), "PausePage");
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);  // the pause page's own
    EXPECT_FALSE(AdAssistant::Instance->callBackInterstitialAd);
}

// The button labels are passed no first, then yes, but the callbacks yes first, then no. Closing
// the dialog by its corner control counts as a no, which is why the expected list holds "no"
// twice.
TEST_F(AdsSceneTest, TheDialogsControlsAnswerItAndItsDimTakesTheTapsAround) {
    PressPlay();
    std::vector<std::string> ran;
    DialogMessage* dialog = DialogMessage::Instance();
    auto question = [&] {
        dialog->OpenDialog(
            "Need a hint?", "Watch a video.", "No", "Watch", [&] { ran.push_back("yes"); },
            [&] { ran.push_back("no"); });
        // Each question is left to settle before it is tapped.
        w.Advance(DialogMessage::kSettleSeconds);
    };
    question();
    w.Tap(Find("PauseButton"));  // under the dim
    EXPECT_EQ(Page(), "GamePage");
    EXPECT_TRUE(dialog->isOpen());
    EXPECT_EQ(dialog->yesText->text, "Watch");
    w.Tap(Find("YesButton"));
    question();
    w.Tap(Find("NoButton"));
    question();
    w.Tap(Find("CloseButton"));
    // The short form has one callback and one button, so the yes button must no longer be found.
    dialog->OpenDialog("Watch video", "You got 3 hints.", [&] { ran.push_back("ok"); });
    EXPECT_EQ(Find("YesButton"), nullptr);
    w.Advance(DialogMessage::kSettleSeconds);
    w.Tap(Find("OkButton"));
    EXPECT_EQ(ran, (std::vector<std::string>{"yes", "no", "no", "ok"}));
    EXPECT_FALSE(dialog->isOpen());
}

TEST_F(AdsSceneTest, TheDemoBotWatchesAnAdToItsEndAndPlaysOn) {
    GameObject::Create("DemoBot")->AddComponent<DemoBot>();
    // At most 20 half-second waits, so the bot has 10 seconds to reach the game page.
    for (int i = 0; i < 20 && Page() != "GamePage"; ++i) w.Advance(0.5);  // through the mission and level pages
    ASSERT_EQ(Page(), "GamePage");
    // A counter rather than a flag, so that a reward paid twice fails as well as one not paid.
    int rewards = 0;
    AdAssistant::Instance->callBackRewardedAd = [&rewards] { ++rewards; };
    AdAssistant::Instance->ShowRewardedAd();
    ASSERT_NE(Find(HouseAds::kCardName), nullptr);
    // The test taps nothing itself. The card must still be up at 5.5 seconds and gone by 6.5, with
    // the level's page showing again.
    w.Advance(5.5);
    EXPECT_NE(Find(HouseAds::kCardName), nullptr);
    w.Advance(1.0);
    EXPECT_EQ(Find(HouseAds::kCardName), nullptr);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(Page(), "GamePage");
}

TEST(AdsOption, PicksTheProviderAndRefusesOthers) {
    auto parse = [](std::vector<std::string> args) {
        // The first entry stands in the program name's place, so parsing starts after it. The
        // pointers added below point into args and hold only until this lambda returns.
        std::vector<const char*> argv{"pawlinko"};
        for (const auto& a : args) argv.push_back(a.c_str());
        return app::ParseOptions(static_cast<int>(argv.size()), argv.data());
    };
    EXPECT_EQ(parse({}).options.ads, "house");
    for (const char* mode : {"house", "off", "fail"}) {
        auto r = parse({"--ads", mode});
        EXPECT_EQ(r.error, "");
        EXPECT_EQ(r.options.ads, mode);
    }
    EXPECT_EQ(parse({"--ads", "on"}).error, "--ads takes house, off or fail, not 'on'");
    EXPECT_EQ(parse({"--ads"}).error, "--ads needs a value");
    EXPECT_NE(app::HelpText().find("--ads house|off|fail"), std::string::npos);
}

}  // namespace
