// The desktop's house ads under the ad controller, in a headless world: the interstitial card and its
// close control that waits, the rewarded card that pays only when its count runs out, the banner strip,
// and the two modes in which nothing fills or every load fails.
#include "platform/desktop/house_ads.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "services/ad_assistant.h"
#include "support/headless_world.h"
#include "ui/android_back_button.h"
#include "ui/dialog_message.h"
#include "ui/ui_manager.h"

using desktop::HouseAds;
using desktop::HouseAdsMode;
using engine::GameObject;

namespace {

class HouseAdsTest : public ::testing::Test {
protected:
    testing_support::HeadlessWorld w;
    std::unique_ptr<HouseAds> house;
    AdAssistant* ads = nullptr;
    UIManager* ui = nullptr;
    GameObject* dialogPanel = nullptr;
    int behindTaps = 0;

    void SetUp() override { Begin(HouseAdsMode::House); }
    void TearDown() override { house.reset(); }

    void Begin(HouseAdsMode mode) {
        desktop::HouseAdsOptions options;
        options.mode = mode;
        options.closeDelaySeconds = 3.0;
        options.rewardSeconds = 5.0;
        house = std::make_unique<HouseAds>(options);

        ui = GameObject::Create("Pages")->AddComponent<UIManager>();
        UIManager::Page start;
        start.name = "StartPage";
        start.default_page = true;
        UIManager::Page over;
        over.name = "GameOverPage";
        ui->pages = {start, over};

        // A button under the whole screen, to see whether a tap gets through a card.
        GameObject* behind = GameObject::Create("Behind");
        behind->transform.sizeDelta = {1080, 1920};
        behind->AddComponent<engine::Image>();
        behind->AddComponent<engine::Button>()->onClick.AddListener([this] { ++behindTaps; });

        GameObject* box = GameObject::Create("Dialog");
        auto* dialog = box->AddComponent<DialogMessage>();
        dialogPanel = GameObject::Create("DialogPanel", box);
        dialog->dialogPanel = dialogPanel;
        dialog->messageText = GameObject::Create("Message", dialogPanel)->AddComponent<engine::Text>();
        dialogPanel->SetActive(false);

        ads = GameObject::Create("Ads")->AddComponent<AdAssistant>();
        w.Step(2);  // start, then the loads come in
    }

    // Throws the whole scene away and starts again with the house in another mode.
    void Restart(HouseAdsMode mode) {
        house.reset();
        for (GameObject* root : std::vector<GameObject*>(w.scene().roots())) w.world().DestroyImmediate(root);
        w.log().Clear();
        Begin(mode);
    }

    GameObject* Card() { return w.scene().Find(HouseAds::kCardName); }
    GameObject* Close() { return w.scene().Find(HouseAds::kCloseName); }
    GameObject* Banner() { return w.scene().Find(HouseAds::kBannerName); }
    std::string Status() {
        GameObject* status = Card() ? Card()->FindChild("Status") : nullptr;
        return status ? status->GetComponent<engine::Text>()->text : "";
    }
    bool Logged(const std::string& text) { return w.log().Contains(engine::LogLevel::Info, text); }
};

TEST_F(HouseAdsTest, AnInterstitialCardCoversTheGameAndClosesOnlyAfterTheWait) {
    ASSERT_TRUE(Logged("HandleAdLoaded event received"));
    ASSERT_TRUE(ads->interstitialAd->IsLoaded());
    int runs = 0;
    ads->callBackInterstitialAd = [&runs] { ++runs; };
    ads->ShowInterstitialAd();
    ASSERT_NE(Card(), nullptr);
    w.Step(1);
    EXPECT_TRUE(Logged("HandleAdOpened event received"));
    EXPECT_EQ(w.scene().roots().back(), Card());  // drawn over everything
    EXPECT_TRUE(w.world().gameTimeHeld());        // the game stands still behind it

    w.TapAt({0, 0});
    w.Tap(Close());  // too early: the control still counts down
    EXPECT_EQ(behindTaps, 0);
    EXPECT_NE(Card(), nullptr);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(Close()->GetComponentInChildren<engine::Text>()->text, "3");

    w.Advance(3.0);
    EXPECT_EQ(Close()->GetComponentInChildren<engine::Text>()->text, "X");
    w.Tap(Close());
    w.Step(1);
    EXPECT_EQ(Card(), nullptr);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(Logged("HandleAdClosed event received"));
    EXPECT_FALSE(w.world().gameTimeHeld());
    EXPECT_FALSE(ads->interstitialAd->IsLoaded());  // an ad is shown once
    w.TapAt({0, 0});
    EXPECT_EQ(behindTaps, 1);
}

TEST_F(HouseAdsTest, AnAdOnScreenReportsItsClosingEvenWhenTheGameHasLetGoOfIt) {
    int runs = 0;
    ads->callBackInterstitialAd = [&runs] { ++runs; };
    ads->ShowInterstitialAd();
    ads->RequestInterstitialAd();  // the shown ad is replaced while it is up
    w.Advance(3.0);
    w.Tap(Close());
    w.Step(1);
    EXPECT_EQ(Card(), nullptr);
    EXPECT_EQ(runs, 1);
}

TEST_F(HouseAdsTest, AnAdShownWhileAnotherIsUpWaitsItsTurnAndADoubleTapClosesOnlyOne) {
    std::vector<std::string> ran;
    ads->callBackInterstitialAd = [&ran] { ran.push_back("first"); };
    ads->ShowInterstitialAd();
    ads->RequestInterstitialAd();
    w.Step(1);  // the second one loads
    ads->callBackInterstitialAd = [&ran] { ran.push_back("second"); };
    ads->ShowInterstitialAd();
    ads->ShowRewardedAd();  // a video cannot wait its turn: it fails to show, and says so
    w.Step(1);
    EXPECT_TRUE(Logged("HandleRewardedAdFailedToShow event received with message: Another ad is showing"));
    w.Advance(3.0);
    const engine::Vec2 at = Close()->CanvasRect().center();
    for (int i = 0; i < 2; ++i) {
        w.world().QueuePointer({engine::RawPointerEvent::Type::Down, 0, at});
        w.world().QueuePointer({engine::RawPointerEvent::Type::Up, 0, at});
    }
    w.Step(2);
    ASSERT_NE(Card(), nullptr) << "the second card comes up after the first";
    EXPECT_EQ(Close()->GetComponentInChildren<engine::Text>()->text, "3");
    EXPECT_TRUE(w.world().gameTimeHeld());
    w.Advance(3.0);
    w.Tap(Close());
    w.Step(1);
    EXPECT_EQ(Card(), nullptr);
    // The first closing ran the continuation stored then, which the second request had replaced.
    EXPECT_EQ(ran, (std::vector<std::string>{"second"}));
    EXPECT_FALSE(w.world().gameTimeHeld());
}

TEST_F(HouseAdsTest, ARewardedVideoClosedEarlyEarnsNothing) {
    int rewards = 0;
    int skips = 0;
    ads->callBackRewardedAd = [&rewards] { ++rewards; };
    ads->callBackRewardedAdSkipped = [&skips] { ++skips; };
    ads->ShowRewardedAd();
    ASSERT_NE(Card(), nullptr);
    w.Step(1);
    EXPECT_TRUE(Logged("HandleRewardedAdOpening event received"));
    EXPECT_EQ(Status(), "Reward in 5 s");
    w.Advance(4.0);
    EXPECT_EQ(Status(), "Reward in 1 s");
    w.Tap(Close());  // the video can be left at any time
    w.Step(1);
    EXPECT_EQ(Card(), nullptr);
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(Logged("HandleRewardedAdClosed event received"));
    EXPECT_EQ(skips, 1);
    EXPECT_EQ(ui->currentPage, "StartPage");  // what a skip leads to is the offer's to say
}

TEST_F(HouseAdsTest, ARewardedVideoWatchedToTheEndPaysOnceBeforeItCloses) {
    int rewards = 0;
    ads->callBackRewardedAd = [&rewards] { ++rewards; };
    ads->ShowRewardedAd();
    w.Advance(5.1);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(Status(), "Reward granted");
    EXPECT_TRUE(Logged("HandleRewardedAdRewardedAded event received for 1 Reward"));
    EXPECT_FALSE(Logged("HandleRewardedAdClosed event received"));
    w.Advance(2.0);
    EXPECT_EQ(rewards, 1);
    w.Tap(Close());
    w.Step(1);
    EXPECT_EQ(Card(), nullptr);
    EXPECT_EQ(ui->currentPage, "StartPage");
    // That video is spent: the next asks for patience and loads a fresh one, which then plays.
    ads->ShowRewardedAd();
    EXPECT_TRUE(dialogPanel->activeSelf());
    EXPECT_EQ(Card(), nullptr);
    w.Step(1);
    ads->ShowRewardedAd();
    EXPECT_NE(Card(), nullptr);
}

// Another window takes the focus while a video plays: it stands still until the game has it back, so
// nothing is paid behind the pause card; and the interstitial's wait to close stands still alike.
TEST_F(HouseAdsTest, AVideoStandsStillWhileTheWindowHasNoFocus) {
    int rewards = 0;
    ads->callBackRewardedAd = [&rewards] { ++rewards; };
    ads->ShowRewardedAd();
    w.Advance(2.0);
    w.world().SetFocused(false);
    w.Advance(10.0);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(Status(), "Reward in 3 s");
    w.world().SetFocused(true);
    w.Advance(3.1);
    EXPECT_EQ(rewards, 1);
    w.Tap(Close());
    w.Step(1);

    ads->ShowInterstitialAd();
    w.Step(1);
    ASSERT_NE(Card(), nullptr);
    w.world().SetFocused(false);
    w.Advance(5.0);
    EXPECT_FALSE(Close()->GetComponent<engine::Button>()->interactable);
    w.world().SetFocused(true);
    w.Advance(3.1);
    EXPECT_TRUE(Close()->GetComponent<engine::Button>()->interactable);
}

TEST_F(HouseAdsTest, TheBannerIsAStripAtTheBottomWhileThePagesWantIt) {
    EXPECT_EQ(Banner(), nullptr);
    ads->ShowBannerAd();
    w.Step(1);
    ASSERT_NE(Banner(), nullptr);
    const engine::Rect strip = Banner()->CanvasRect();
    EXPECT_FLOAT_EQ(strip.y, -960.0f);
    EXPECT_FLOAT_EQ(strip.height, 150.0f);
    EXPECT_FLOAT_EQ(strip.width, 1080.0f);
    w.TapAt({0, -900});
    EXPECT_EQ(behindTaps, 0);  // the strip takes its own taps
    ads->HideBannerAd();
    w.Step(1);
    EXPECT_EQ(Banner(), nullptr);
    ads->ShowBannerAd();
    w.Step(1);
    EXPECT_NE(Banner(), nullptr);
}

TEST_F(HouseAdsTest, WhenNothingFillsTheGameGoesOnWithoutAds) {
    Restart(HouseAdsMode::Off);
    EXPECT_FALSE(ads->interstitialAd->IsLoaded());
    int runs = 0;
    ads->callBackInterstitialAd = [&runs] { ++runs; };
    ads->ShowInterstitialAd();
    EXPECT_EQ(runs, 1);
    ads->ShowRewardedAd();
    EXPECT_TRUE(dialogPanel->activeSelf());
    ads->ShowBannerAd();
    w.Step(3);
    EXPECT_EQ(Card(), nullptr);
    EXPECT_EQ(Banner(), nullptr);
    EXPECT_FALSE(Logged("HandleAdLoaded event received"));
}

TEST_F(HouseAdsTest, WhenEveryLoadFailsTheFailuresAreLoggedAndAPendingContinuationRuns) {
    Restart(HouseAdsMode::Fail);
    const std::string message = "Network error: the house ads are set to fail every request";
    EXPECT_TRUE(Logged("HandleFailedToReceiveAd event received with message: " + message));
    EXPECT_TRUE(Logged("HandleRewardedAdFailedToLoad event received with message: " + message));
    int runs = 0;
    ads->callBackInterstitialAd = [&runs] { ++runs; };
    ads->RequestInterstitialAd();
    w.Step(1);
    EXPECT_EQ(runs, 1);
    ads->ShowBannerAd();
    w.Step(1);
    EXPECT_FALSE(ads->isBannerAdLoaded);
    EXPECT_EQ(Banner(), nullptr);
}

// The back key belongs to the card while it is up: it closes the card once the close control can be
// used, and nothing behind the card hears it, not even in the frame the card goes.
TEST_F(HouseAdsTest, TheBackKeyClosesACardOnceItCanBeClosedAndReachesNothingBehindIt) {
    struct Case {
        const char* name;
        bool rewarded;
        double watched;
        bool closes;
        int paid;
        const char* page;
    };
    const Case cases[] = {
        {"interstitial still counting down", false, 1.0, false, 0, "StartPage"},
        {"interstitial with its close control", false, 3.5, true, 1, "StartPage"},
        {"video before its end: closed early", true, 1.0, true, 0, "StartPage"},
        {"video after its reward", true, 5.5, true, 1, "StartPage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart(HouseAdsMode::House);
        behindTaps = 0;
        w.scene().Find("Behind")->AddComponent<AndroidBackButton>();
        int paid = 0;
        if (c.rewarded) {
            ads->callBackRewardedAd = [&paid] { ++paid; };
            ads->ShowRewardedAd();
        } else {
            ads->callBackInterstitialAd = [&paid] { ++paid; };
            ads->ShowInterstitialAd();
        }
        ASSERT_NE(Card(), nullptr);
        w.Advance(c.watched);
        w.PressBack();
        w.Step(1);
        EXPECT_EQ(Card() == nullptr, c.closes);
        EXPECT_EQ(paid, c.paid);
        EXPECT_EQ(ui->currentPage, c.page);
        EXPECT_EQ(behindTaps, 0) << "the back key went past the card";
        if (!c.closes) continue;
        w.PressBack();
        EXPECT_EQ(behindTaps, 1) << "the game hears the back key again once the card has gone";
    }
}

TEST_F(HouseAdsTest, TheGameStandsStillBehindACardWhateverPageOpensUnderIt) {
    ads->ShowInterstitialAd();
    ASSERT_NE(Card(), nullptr);
    const float before = engine::Time::time();
    engine::Time::SetTimeScale(1.0f);  // a running page opens under the card
    w.Advance(1.0);
    EXPECT_EQ(engine::Time::time(), before);
    engine::Time::SetTimeScale(0.0f);  // then a pause page
    w.Advance(2.5);
    w.Tap(Close());
    w.Step(2);
    EXPECT_EQ(Card(), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the closing gave the paused page a running clock";
    EXPECT_EQ(engine::Time::time(), before);
    engine::Time::SetTimeScale(1.0f);
    w.Step(1);
    EXPECT_GT(engine::Time::time(), before);
}

}  // namespace
