// A rewarded video closed before its reward, played headless with real taps through the house ads: an
// offer made on a board that still has a pair (the hint control, the shuffle control) goes back to the
// level as it was, while the last chance of a dead board ends on the game-over card, which says why.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/scene/ad_layout.h"
#include "board/game_controller.h"
#include "engine/game_object.h"
#include "engine/widgets/text.h"
#include "platform/desktop/house_ads.h"
#include "play/game_mgr.h"
#include "progress/game_data_mgr.h"
#include "services/iap_shop.h"
#include "rigged_board.h"
#include "support/headless_world.h"
#include "support/shipped_scene.h"
#include "ui/dialog_message.h"
#include "ui/event_dispatcher.h"
#include "ui/ui_manager.h"

namespace {

using desktop::HouseAds;
using engine::GameObject;

class FairSkipSceneTest : public ::testing::Test {
public:  // the table of routes below drives the fixture
    testing_support::HeadlessWorld w;
    std::unique_ptr<HouseAds> house;

    void SetUp() override { Start(); }
    // The program's start on the stored values, through Play into level 1.
    void Start() {
        EventDispatcher::ClearAllListener();
        IAPShop::Instance = nullptr;
        desktop::HouseAdsOptions options;
        options.bannerHeight = scene::kBannerHeight;
        house = std::make_unique<HouseAds>(options);
        testing_support::BuildShippedScene();
        w.Step(1);
        w.Tap(Find("PlayButton"));
        ASSERT_EQ(Page(), "GamePage");
        w.Advance(0.5);
    }
    void TearDown() override {
        house.reset();
        IAPShop::Instance = nullptr;
    }
    void Restart() {
        house.reset();
        for (GameObject* root : std::vector<GameObject*>(w.scene().roots())) w.world().DestroyImmediate(root);
        Start();
    }

    static std::string Page() { return UIManager::Instance()->GetCurrentPage(); }
    static GameController* Board() { return GameController::Instance(); }
    static GameMgr* Play() { return GameMgr::Instance(); }
    static DialogMessage* Dialog() { return DialogMessage::Instance(); }
    GameObject* Find(const std::string& name) { return w.scene().Find(name); }
    std::string Label(GameObject* object) {
        auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "(no text)";
    }

    // Answers the open offer with its yes, and closes the video that comes up a second in.
    void WatchBrieflyAndClose() {
        ASSERT_TRUE(Dialog()->isOpen());
        w.Advance(DialogMessage::kSettleSeconds);
        w.Tap(Find("YesButton"));
        ASSERT_NE(Find(HouseAds::kCardName), nullptr) << "no video came up";
        w.Advance(1.0);
        w.PressBack();
        w.Step(1);
        ASSERT_EQ(Find(HouseAds::kCardName), nullptr);
    }
};

TEST_F(FairSkipSceneTest, AVideoSkippedOnALiveBoardGoesBackToTheLevelAsItWas) {
    struct Route {
        const char* name;
        const char* control;
        const char* offer;
    };
    const Route routes[] = {{"hint", "HintButton", "Get Hint"}, {"shuffle with pairs left", "ShuffleButton", "Get swap"}};
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        Restart();
        GameDataMgr::SetHint(0);
        GameDataMgr::SetSwap(0);
        const size_t tiles = Board()->cellItems.size();
        std::vector<int> types;
        for (const auto& tile : Board()->cellItems) types.push_back(tile->cellType);
        w.Tap(Find(route.control));
        ASSERT_EQ(Dialog()->tileText->text, route.offer);
        const float left = Play()->timeCurrent;
        WatchBrieflyAndClose();
        w.Advance(0.5);
        EXPECT_EQ(Page(), "GamePage");
        EXPECT_FALSE(Dialog()->isOpen()) << Dialog()->messageText->text;
        EXPECT_EQ(GameDataMgr::Hint(), 0);
        EXPECT_EQ(GameDataMgr::Swap(), 0);
        ASSERT_EQ(Board()->cellItems.size(), tiles);
        for (size_t i = 0; i < tiles; ++i) EXPECT_EQ(Board()->cellItems[i]->cellType, types[i]) << "shuffled";
        EXPECT_LT(Play()->timeCurrent, left) << "the level did not go on";
        EXPECT_GT(Play()->timeCurrent, left - 1.0f) << "the clock ran behind the video";
    }
}

TEST_F(FairSkipSceneTest, TheLastChanceSkippedEndsOnTheGameOverCardThatSaysWhy) {
    testing_support::DealRows(Board(), testing_support::kDeadAfterOnePair);
    GameDataMgr::SetSwap(0);
    w.Tap(testing_support::TileAt(Board(), 1, 4)->gameObject());
    w.Tap(testing_support::TileAt(Board(), 1, 2)->gameObject());
    w.Advance(0.3);
    ASSERT_EQ(Dialog()->tileText->text, "No more selection");
    WatchBrieflyAndClose();
    w.Advance(0.5);
    EXPECT_EQ(Page(), "GameOverPage");
    EXPECT_EQ(GameDataMgr::Swap(), 0);
    GameObject* card = Find("GameOverPanel");
    ASSERT_NE(card, nullptr);
    std::vector<std::string> texts;
    for (auto* text : card->GetComponentsInChildren<engine::Text>(false)) texts.push_back(text->text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "No pair is left, and no swap to shuffle."), texts.end());
    const float left = Play()->timeCurrent;
    w.Advance(2.0);
    EXPECT_EQ(Play()->timeCurrent, left) << "the level went on under its end";
}

}  // namespace
