// The game scene with the house ads, played headless with real taps, where the player could be cheated:
// a reward that was earned is paid however its box is closed; an offer goes with its level; the game
// behind a full-screen ad neither runs nor hears the player; the back key closes an ad once it can be
// closed; the game page's badges follow a purchase at once; the More games badge stays away once pressed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/focus_pause.h"
#include "app/scene/ad_layout.h"
#include "app/scene/game_scene.h"
#include "board/game_controller.h"
#include "engine/game_object.h"
#include "engine/prefs.h"
#include "engine/time.h"
#include "engine/widgets/text.h"
#include "platform/desktop/house_ads.h"
#include "play/game_mgr.h"
#include "progress/game_data_mgr.h"
#include "services/ad_assistant.h"
#include "services/iap_shop.h"
#include "support/headless_world.h"
#include "support/shipped_scene.h"
#include "ui/dialog_message.h"
#include "ui/event_dispatcher.h"
#include "ui/ui_manager.h"

namespace {

using desktop::HouseAds;
using engine::GameObject;

class FairPlaySceneTest : public ::testing::Test {
public:  // the tables of cases below drive the fixture too
    testing_support::HeadlessWorld w;
    std::unique_ptr<HouseAds> house;

    void SetUp() override { Start(); }
    void TearDown() override {
        house.reset();
    }

    // The program's start: the house ads, the scene, the start page.
    void Start() {
        desktop::HouseAdsOptions options;
        options.bannerHeight = scene::kBannerHeight;
        house = std::make_unique<HouseAds>(options);
        testing_support::BuildShippedScene();
        w.Step(1);
    }
    // Quits and starts the program again on the same stored values.
    void Restart() {
        house.reset();
        for (GameObject* root : std::vector<GameObject*>(w.scene().roots())) w.world().DestroyImmediate(root);
        Start();
    }
    void PressPlay() {
        w.Tap(Find("PlayButton"));
        ASSERT_EQ(Page(), "GamePage");
        w.Advance(0.5);
    }

    static std::string Page() { return UIManager::Instance()->GetCurrentPage(); }
    static GameMgr* Play() { return GameMgr::Instance(); }
    static DialogMessage* Dialog() { return DialogMessage::Instance(); }
    GameObject* Find(const std::string& name) { return w.scene().Find(name); }
    GameObject* Card() { return Find(HouseAds::kCardName); }
    std::string Badge(const std::string& control) {
        GameObject* count = Find(control)->FindChild("Badge")->FindChild("Count");
        return count->GetComponent<engine::Text>()->text;
    }

    // Hint with no hint left, then "Watch +3": the video comes up.
    void StartHintVideo() {
        GameDataMgr::SetHint(0);
        w.Tap(Find("HintButton"));
        ASSERT_TRUE(Dialog()->isOpen());
        ASSERT_EQ(Dialog()->tileText->text, "Get Hint");
        Settle();
        w.Tap(Find("YesButton"));
        ASSERT_NE(Card(), nullptr) << "no video came up";
    }
    // A box that has just opened takes no tap for a moment.
    void Settle() { w.Advance(DialogMessage::kSettleSeconds); }
    // Pauses through the interstitial that most pauses bring; false when this pause brought none.
    bool PauseIntoInterstitial() {
        w.Tap(Find("PauseButton"));
        return Card() != nullptr;
    }
};

TEST_F(FairPlaySceneTest, AnEarnedRewardIsPaidOnceHoweverItsBoxIsClosed) {
    struct Case {
        const char* way;
        void (*close)(FairPlaySceneTest&);
    };
    const Case cases[] = {
        {"OK", [](FairPlaySceneTest& t) { t.w.Tap(t.Find("OkButton")); }},
        {"close control", [](FairPlaySceneTest& t) { t.w.Tap(t.Find("CloseButton")); }},
        {"back key", [](FairPlaySceneTest& t) { t.w.PressBack(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        Restart();
        PressPlay();
        StartHintVideo();
        w.Advance(5.5);
        ASSERT_TRUE(Dialog()->isOpen()) << "no success box after the video's end";
        EXPECT_EQ(Dialog()->messageText->text, "Success +3 hints!");
        w.Tap(Find(HouseAds::kCloseName));
        w.Step(1);
        ASSERT_EQ(Card(), nullptr);
        EXPECT_EQ(GameDataMgr::Hint(), 0) << "paid before the box was closed";
        Settle();
        EXPECT_EQ(GameDataMgr::Hint(), 0) << "paid before the box was closed";
        c.close(*this);
        w.Step(1);
        EXPECT_FALSE(Dialog()->isOpen());
        EXPECT_EQ(engine::Prefs::GetInt("HintKEY", -1), 3);
        EXPECT_EQ(Badge("HintButton"), "3");
        // The box's other controls and a second back press pay nothing more.
        w.PressBack();
        w.Step(1);
        EXPECT_EQ(engine::Prefs::GetInt("HintKEY", -1), 3);
        EXPECT_EQ(Page(), "GamePage") << "the press that closed the box went on to the game";
    }
}

TEST_F(FairPlaySceneTest, AnOfferLeftOpenClosesUnansweredWhenItsLevelRunsOutOfTime) {
    struct Case {
        const char* offer;
        const char* title;
        void (*open)(FairPlaySceneTest&);
    };
    const Case cases[] = {
        {"hint", "Get Hint", [](FairPlaySceneTest& t) { t.w.Tap(t.Find("HintButton")); }},
        {"swap", "Get swap", [](FairPlaySceneTest& t) { t.w.Tap(t.Find("ShuffleButton")); }},
        {"last chance", "No more selection",
         [](FairPlaySceneTest&) { GameController::Instance()->GetSwapLastChance(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offer);
        Restart();
        PressPlay();
        GameDataMgr::SetHint(0);
        GameDataMgr::SetSwap(0);
        c.open(*this);
        ASSERT_TRUE(Dialog()->isOpen());
        ASSERT_EQ(Dialog()->tileText->text, c.title);
        GameObject* yes = Find("YesButton");
        const engine::Vec2 yesAt = yes->CanvasRect().center();
        w.Advance(Play()->timeCurrent + 0.1);
        EXPECT_FALSE(Play()->levelInProgress());
        EXPECT_FALSE(Dialog()->isOpen()) << "the offer outlived its level";
        // Wherever the level's end goes (an interstitial, the failed card), "Watch +3" is gone with it.
        w.TapAt(yesAt);
        for (int i = 0; i < 8 && Card(); ++i) {
            w.Advance(0.5);
            w.Tap(Find(HouseAds::kCloseName));
        }
        w.Step(2);
        EXPECT_EQ(Page(), "LevelFailed");
        EXPECT_FALSE(Dialog()->isOpen());
        EXPECT_EQ(Card(), nullptr) << "a video started for a level that is over";
        EXPECT_FALSE(AdAssistant::Instance->callBackRewardedAd);
        EXPECT_EQ(GameDataMgr::Hint(), 0);
        EXPECT_EQ(GameDataMgr::Swap(), 0);
    }
}

TEST_F(FairPlaySceneTest, ARewardBoxStillUpWhenTheLevelEndsPaysAsItCloses) {
    PressPlay();
    StartHintVideo();
    w.Advance(5.5);
    w.Tap(Find(HouseAds::kCloseName));
    w.Step(1);
    ASSERT_TRUE(Dialog()->isOpen());
    w.Advance(Play()->timeCurrent + 0.1);
    EXPECT_FALSE(Dialog()->isOpen());
    EXPECT_EQ(GameDataMgr::Hint(), 3);
}

// The clock does not move while a full-screen ad is up, and the back key pressed during the ad neither
// pauses the level under it nor resumes it: it only closes the ad, once the ad can be closed.
TEST_F(FairPlaySceneTest, TheClockStandsStillBehindAVideoAndTheBackKeyOnlyClosesIt) {
    struct Case {
        const char* name;
        double watched;
        const char* page;  // after the close
        int hints;
    };
    const Case cases[] = {
        {"closed early with the back key", 1.0, "GamePage", 0},
        {"watched to its end, then the back key", 5.5, "GamePage", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        PressPlay();
        StartHintVideo();
        const float left = Play()->timeCurrent;
        w.Advance(c.watched);
        w.PressBack();  // the frame in which the video goes
        EXPECT_EQ(Card(), nullptr);
        EXPECT_EQ(Play()->timeCurrent, left);
        if (Dialog()->isOpen()) w.Tap(Find("OkButton"));
        w.Advance(1.0);
        EXPECT_EQ(Page(), c.page) << "the back key reached the game under the video";
        EXPECT_EQ(Card(), nullptr) << "another ad came up after the video";
        EXPECT_EQ(GameDataMgr::Hint(), c.hints);
        if (std::string(c.page) == "GamePage") {
            EXPECT_LT(Play()->timeCurrent, left) << "the clock did not come back";
        }
    }
}

TEST_F(FairPlaySceneTest, TheBackKeyOnAPauseInterstitialWaitsForItsCloseControl) {
    PressPlay();
    bool shown = false;
    for (int tries = 0; tries < 20 && !shown; ++tries) {
        shown = PauseIntoInterstitial();
        if (!shown) {
            w.Tap(Find("ResumeButton"));
            w.Advance(0.5);
        }
    }
    ASSERT_TRUE(shown) << "no pause in 20 showed the interstitial";
    const float left = Play()->timeCurrent;
    w.PressBack();
    w.Advance(1.0);
    ASSERT_NE(Card(), nullptr) << "closed before its close control showed";
    EXPECT_EQ(Page(), "GamePage");
    w.Advance(2.5);
    w.PressBack();
    w.Step(1);
    EXPECT_EQ(Card(), nullptr);
    EXPECT_EQ(Page(), "PausePage");
    w.Advance(2.0);
    EXPECT_EQ(Page(), "PausePage") << "the press that closed the ad resumed the level";
    EXPECT_EQ(Play()->timeCurrent, left);
}

TEST_F(FairPlaySceneTest, AWindowLeftDuringAVideoComesBackPaused) {
    PressPlay();
    StartHintVideo();
    GameObject::Create("FocusPause")->AddComponent<FocusPause>();
    const float left = Play()->timeCurrent;
    w.world().SetFocused(false);  // a call comes in while the video plays
    w.Step(2);
    w.world().SetFocused(true);
    w.Advance(5.5);
    w.Tap(Find(HouseAds::kCloseName));
    w.Step(1);
    w.Tap(Find("OkButton"));
    w.Advance(1.0);
    EXPECT_EQ(Page(), "PausePage");
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(Play()->timeCurrent, left) << "the paused level ran once the video closed";
}

TEST_F(FairPlaySceneTest, HintsBoughtFromThePauseCardShowOnTheGamePageAtOnce) {
    PressPlay();
    GameDataMgr::SetGold(1000);
    if (PauseIntoInterstitial()) {
        w.Advance(3.5);
        w.Tap(Find(HouseAds::kCloseName));
        w.Step(1);
    }
    ASSERT_EQ(Page(), "PausePage");
    const int before = GameDataMgr::Hint();
    w.Advance(0.5);
    w.Tap(Find("PauseShopButton"));
    ASSERT_EQ(Page(), "ShopPage");
    w.Advance(0.5);
    for (int i = 0; i < 4; ++i) {
        w.Tap(Find("BuyHintButton"));
        Settle();
        w.Tap(Find("OkButton"));
        w.Step(1);
    }
    w.Tap(Find("BuySwapButton"));
    Settle();
    w.Tap(Find("OkButton"));
    w.Advance(0.5);
    w.Tap(Find("ShopBackButton"));
    w.Advance(0.5);
    w.Tap(Find("ResumeButton"));
    ASSERT_EQ(Page(), "GamePage");
    EXPECT_EQ(Badge("HintButton"), std::to_string(before + 4));
    EXPECT_EQ(Badge("ShuffleButton"), std::to_string(GameDataMgr::Swap()));
}

// An impatient burst of taps on Buy lands its later taps on the box the first one opened, where its OK now
// is: they must neither close the box unread nor buy again behind it.
TEST_F(FairPlaySceneTest, ABurstOfTapsOnBuyBuysOnceAndLeavesTheBoxToBeRead) {
    w.Tap(Find("ShopButton"));
    ASSERT_EQ(Page(), "ShopPage");
    w.Advance(0.5);
    GameDataMgr::SetGold(290);
    GameDataMgr::SetHint(3);
    for (int tap = 0; tap < 3; ++tap) {
        w.Tap(Find("BuyHintButton"));
        w.Advance(0.04);
    }
    EXPECT_EQ(GameDataMgr::Hint(), 4);
    EXPECT_EQ(GameDataMgr::Gold(), 240);
    EXPECT_TRUE(Dialog()->isOpen()) << "the burst closed the purchase's box before it could be read";
    Settle();
    w.Tap(Find("OkButton"));
    EXPECT_FALSE(Dialog()->isOpen());
    EXPECT_EQ(GameDataMgr::Hint(), 4);
}

// The shop opened from the pause card covers the game page, whose hint and shuffle controls lie under
// its empty parts: a tap there must neither spend anything nor set the paused clock going.
TEST_F(FairPlaySceneTest, TheGameUnderTheShopHearsNoTaps) {
    for (const char* control : {"HintButton", "ShuffleButton"}) {
        SCOPED_TRACE(control);
        Restart();
        PressPlay();
        if (PauseIntoInterstitial()) {
            w.Advance(3.5);
            w.Tap(Find(HouseAds::kCloseName));
            w.Step(1);
        }
        ASSERT_EQ(Page(), "PausePage");
        w.Advance(0.5);
        w.Tap(Find("PauseShopButton"));
        ASSERT_EQ(Page(), "ShopPage");
        w.Advance(0.5);
        const int hints = GameDataMgr::Hint();
        const int swaps = GameDataMgr::Swap();
        const float left = Play()->timeCurrent;
        w.Tap(Find(control));
        w.Advance(1.0);
        EXPECT_EQ(Page(), "ShopPage");
        EXPECT_FALSE(Dialog()->isOpen());
        EXPECT_EQ(GameDataMgr::Hint(), hints);
        EXPECT_EQ(GameDataMgr::Swap(), swaps);
        EXPECT_FALSE(Play()->isPlay);
        EXPECT_EQ(Play()->timeCurrent, left) << "the clock ran behind the shop";
    }
}

TEST_F(FairPlaySceneTest, TheMoreGamesBadgeStaysAwayAfterARestartOncePressed) {
    auto badge = [this] { return Find("MoreGameButton")->FindChild("MoreGameBadge"); };
    EXPECT_TRUE(badge()->activeSelf());
    engine::Prefs::SetInt("MoreGameClick", 1);
    Restart();
    w.Advance(1.0);
    EXPECT_FALSE(badge()->activeSelf());
}

}  // namespace
