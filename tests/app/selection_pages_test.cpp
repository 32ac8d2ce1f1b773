// The game's menu pages played headless with real taps, drags and the back key: from the start page to
// the missions, a mission's levels and a level; the level grid swiped page by page; and the shop.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/scene/game_scene.h"
#include "app/scene/ui_kit.h"
#include "audio/audio_manager.h"
#include "common/icon_pictures.h"
#include "engine/game_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/scroll_picker.h"
#include "engine/widgets/text.h"
#include "play/game_mgr.h"
#include "progress/game_data_mgr.h"
#include "progress/level_item.h"
#include "progress/mission_manager.h"
#include "services/iap_shop.h"
#include "support/headless_world.h"
#include "support/shipped_scene.h"
#include "ui/dialog_message.h"
#include "ui/event_dispatcher.h"
#include "ui/ui_manager.h"

namespace {

using engine::GameObject;

class SelectionPagesTest : public ::testing::Test {
protected:
    testing_support::HeadlessWorld w;

    void SetUp() override {
        testing_support::BuildShippedScene();
        w.Step(1);
    }

    static std::string Page() { return UIManager::Instance()->GetCurrentPage(); }
    // Taps the named control and lets the next page's show clip finish.
    void TapNamed(const std::string& name) {
        GameObject* object = w.scene().Find(name);
        // A fatal assertion leaves only this helper, not the calling test. Tests therefore check
        // the page themselves before going on to rely on it.
        ASSERT_NE(object, nullptr) << name;
        w.Tap(object);
        w.Advance(0.5);
    }
    engine::ScrollPicker* Picker() {
        GameObject* object = w.scene().Find("LevelPicker");
        return object ? object->GetComponent<engine::ScrollPicker>() : nullptr;
    }
    // Levels count from zero, with twelve to a page: level 13 is on page 13 / 12 = 1, at tile 13 %
    // 12 = 1. The level picker must be findable and the level must exist, because neither the
    // pointer nor the indexes are checked.
    LevelItem* TileOfLevel(int level) {
        auto pages = Picker()->Items();
        auto tiles = pages[static_cast<size_t>(level / 12)]->gameObject()->GetComponentsInChildren<LevelItem>();
        return tiles[static_cast<size_t>(level % 12)];
    }
    std::string Text(GameObject* under, const std::string& name) {
        GameObject* object = under ? under->FindChild(name) : nullptr;
        auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
        // A missing label comes back as text such as "(no Stars)", so the failed comparison names
        // what was not found instead of crashing.
        return text ? text->text : "(no " + name + ")";
    }
};

TEST_F(SelectionPagesTest, FromTheStartPageToALevelThroughMissionsAndLevels) {
    GameDataMgr::SetHighScore(2480);
    TapNamed("MissionsButton");
    ASSERT_EQ(Page(), "MissionPage");
    EXPECT_EQ(Text(w.scene().Find("MissionPanel"), "BestScore"), "2480");
    GameObject* first = w.scene().Find("MissionTile0");
    GameObject* third = w.scene().Find("MissionTile2");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(third, nullptr);
    // 21 levels with up to three stars each make 63.
    EXPECT_EQ(Text(first, "Stars"), "0/63");
    EXPECT_FALSE(first->FindChild("Lock")->activeSelf());
    EXPECT_TRUE(third->FindChild("Lock")->activeSelf());
    EXPECT_GE(first->CanvasRect().width, 108.0f);

    TapNamed("MissionTile2");  // locked
    EXPECT_EQ(Page(), "MissionPage");
    TapNamed("MissionTile1");
    ASSERT_EQ(Page(), "LevelPage");
    EXPECT_EQ(MissionManager::Instance()->MissionCurrentID, 1);
    TapNamed("LevelBackButton");
    EXPECT_EQ(Page(), "MissionPage");

    TapNamed("MissionTile0");
    ASSERT_EQ(Page(), "LevelPage");
    ASSERT_EQ(Picker()->Items().size(), 2u);  // 21 levels: 12 and 9
    LevelItem* locked = TileOfLevel(1);
    EXPECT_GE(locked->gameObject()->CanvasRect().width, 108.0f);
    w.Tap(locked->gameObject());
    EXPECT_EQ(Page(), "LevelPage");
    w.Tap(TileOfLevel(0)->gameObject());
    EXPECT_EQ(Page(), "GamePage");
    EXPECT_TRUE(GameMgr::Instance()->isPlay);
    EXPECT_EQ(MissionManager::Instance()->LevelCurrentID, 0);
}

TEST_F(SelectionPagesTest, TheLevelGridSwipesPageByPageAndOpensOnTheOpenLevel) {
    // SaveLevelState takes the level first and the mission second. Levels 0 to 12 are finished and
    // level 13 is open, so the page to open on is the second one, index 1.
    for (int l = 0; l < 13; ++l) MissionManager::Instance()->SaveLevelState(l, 0, LevelState::IsOneStar);
    MissionManager::Instance()->SaveLevelState(13, 0, LevelState::IsOpen);
    TapNamed("MissionsButton");
    TapNamed("MissionTile0");
    engine::ScrollPicker* picker = Picker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->currentItem(), 1);  // the page of level 14
    // A page is 1080 units wide and the content moves left as the pages go up, so page 1 rests at
    // -1080 and page 0 at 0.
    EXPECT_FLOAT_EQ(picker->content->transform.localPosition.x, -1080.0f);

    // The drag covers 400 units, less than half of the 1080-unit page, so distance alone would not
    // turn it; its speed has to.
    w.Drag({-200, 0}, {200, 0}, 4);  // a quick flick back to the first page
    w.Advance(0.5);
    EXPECT_EQ(picker->currentItem(), 0);
    EXPECT_FLOAT_EQ(picker->content->transform.localPosition.x, 0.0f);
    EXPECT_EQ(Page(), "LevelPage");  // a drag over a tile is no tap

    // This one covers 700 units, past the halfway mark of 540, and takes ten times as many steps,
    // so here distance turns the page.
    w.Drag({300, 0}, {-400, 0}, 40);  // a slow drag past halfway
    w.Advance(0.5);
    EXPECT_EQ(picker->currentItem(), 1);
    w.Tap(TileOfLevel(13)->gameObject());
    EXPECT_EQ(Page(), "GamePage");
    EXPECT_EQ(MissionManager::Instance()->LevelCurrentID, 13);
}

// A tap on something locked is answered: the tile wobbles for a moment, the refusal sounds, and the
// page stays where it is.
TEST_F(SelectionPagesTest, ALockedMissionOrLevelSaysNoWithAWobbleAndTheRefusalSound) {
    // Counts the clips whose name starts with "false" in the whole record of one-shots. The number
    // is never reset, so the expected totals grow through the test: 1, then 2, then still 2 after
    // the open level.
    auto refusals = [this] {
        int n = 0;
        for (const std::string& clip : w.audio().OneShots()) n += clip.rfind("false", 0) == 0;  // "false#0"
        return n;
    };
    TapNamed("MissionsButton");
    GameObject* lockedMission = w.scene().Find("MissionTile2");
    // Tapped directly, because TapNamed would also advance by 0.5, and by then the wobble is over.
    w.Tap(lockedMission);
    w.Step(3);
    EXPECT_EQ(Page(), "MissionPage");
    EXPECT_EQ(refusals(), 1);
    EXPECT_NE(lockedMission->transform.localRotation, 0.0f) << "the locked mission did not wobble";
    w.Advance(0.5);
    EXPECT_EQ(lockedMission->transform.localRotation, 0.0f) << "the wobble left the tile askew";

    TapNamed("MissionTile0");
    GameObject* lockedLevel = TileOfLevel(1)->gameObject();
    w.Tap(lockedLevel);
    w.Step(3);
    EXPECT_EQ(Page(), "LevelPage");
    EXPECT_EQ(refusals(), 2);
    EXPECT_NE(lockedLevel->transform.localRotation, 0.0f) << "the locked level did not wobble";
    // The page is left only three steps after the tap. A wobble cut short by the page going away
    // must not leave the tile tilted for the next visit.
    TapNamed("LevelBackButton");  // leaving mid-wobble
    EXPECT_EQ(lockedLevel->transform.localRotation, 0.0f);

    TapNamed("MissionTile0");
    w.Tap(TileOfLevel(0)->gameObject());
    EXPECT_EQ(Page(), "GamePage");
    EXPECT_EQ(refusals(), 2) << "an open level was refused";
}

TEST_F(SelectionPagesTest, MissionsGoByTheirNamesAndTheSwipeHintStopsAtTheLastPage) {
    TapNamed("MissionsButton");
    GameObject* first = w.scene().Find("MissionTile0");
    EXPECT_EQ(Text(first, "Name"), "Puppy Park");
    EXPECT_EQ(Text(first, "Number"), "Mission 1");
    EXPECT_EQ(Text(w.scene().Find("MissionTile1"), "Name"), "Kitten Garden");
    // Each mission's picture goes with its name.
    const Icon pictures[] = {Icon::MissionPuppyPark, Icon::MissionKittenGarden, Icon::MissionFarmyard,
                             Icon::MissionForestTrail, Icon::MissionSavanna};
    for (int m = 0; m < 5; ++m) {
        GameObject* animal = w.scene().Find("MissionTile" + std::to_string(m))->FindChild("Animal");
        ASSERT_NE(animal, nullptr) << m;
        EXPECT_EQ(animal->GetComponent<engine::Image>()->sprite->id, IconSprite(pictures[m])) << m;
    }

    TapNamed("MissionTile0");
    EXPECT_EQ(Text(w.scene().Find("LevelPanel"), "Title"), "Puppy Park") << "the list and the page disagree";
    ASSERT_EQ(Picker()->Items().size(), 2u);
    EXPECT_NE(w.scene().Find("SwipeHint"), nullptr);
    w.Drag({300, 0}, {-400, 0}, 40);
    w.Advance(0.5);
    ASSERT_EQ(Picker()->currentItem(), 1);
    EXPECT_EQ(w.scene().Find("SwipeHint"), nullptr) << "the last page asks for a swipe to more levels";
    // The page dots stay on the last page, and the filled one follows the page shown.
    for (int page = 0; page < 2; ++page) {
        GameObject* dot = w.scene().Find("PageDot" + std::to_string(page));
        ASSERT_NE(dot, nullptr) << page;
        EXPECT_EQ(dot->GetComponent<engine::Image>()->color == scene::palette::kPrimary, page == 1) << page;
    }
    w.Drag({-300, 0}, {400, 0}, 40);
    w.Advance(0.5);
    EXPECT_NE(w.scene().Find("SwipeHint"), nullptr);
}

TEST_F(SelectionPagesTest, TheBackKeyLeadsBackFromLevelsToMissionsToTheStart) {
    TapNamed("MissionsButton");
    TapNamed("MissionTile0");
    ASSERT_EQ(Page(), "LevelPage");
    w.PressBack();
    w.Advance(0.5);
    EXPECT_EQ(Page(), "MissionPage");
    w.PressBack();
    w.Advance(0.5);
    EXPECT_EQ(Page(), "StartPage");
}

TEST_F(SelectionPagesTest, TheShopSellsAHintAndShowsTheWallet) {
    GameDataMgr::SetGold(120);
    GameDataMgr::SetHint(0);
    TapNamed("ShopButton");
    ASSERT_EQ(Page(), "ShopPage");
    GameObject* goldRow = w.scene().Find("GoldRow");
    ASSERT_NE(goldRow, nullptr);
    EXPECT_EQ(Text(goldRow, "Count"), "120");
    // The shop sells swaps under the word the game's own messages use ("Get swap", "Out of swaps").
    EXPECT_EQ(Text(w.scene().Find("SwapsRow"), "Name"), "Swaps");
    std::vector<std::string> buySwap;
    for (auto* text : w.scene().Find("BuySwapButton")->GetComponentsInChildren<engine::Text>(true))
        buySwap.push_back(text->text);
    EXPECT_EQ(buySwap, std::vector<std::string>{"Buy a swap: 100 gold"});
    TapNamed("BuyHintButton");
    EXPECT_EQ(GameDataMgr::Gold(), 70);
    EXPECT_EQ(GameDataMgr::Hint(), 1);
    EXPECT_EQ(Text(goldRow, "Count"), "70");
    EXPECT_EQ(Text(w.scene().Find("HintsRow"), "Count"), "1");
    ASSERT_TRUE(DialogMessage::Instance()->isOpen());  // the purchase is confirmed in the dialog
    TapNamed("OkButton");
    TapNamed("BuySwapButton");  // 70 gold is not enough
    EXPECT_EQ(GameDataMgr::Gold(), 70);
    EXPECT_EQ(DialogMessage::Instance()->tileText->text, "Oops!");
    TapNamed("OkButton");
    TapNamed("ShopBackButton");
    EXPECT_EQ(Page(), "StartPage");

    TapNamed("MissionsButton");
    TapNamed("MissionShopButton");
    EXPECT_EQ(Page(), "ShopPage");
    w.PressBack();
    w.Advance(0.5);
    EXPECT_EQ(Page(), "MissionPage");
}

}  // namespace

namespace {

// The page left behind still shows its hide clip for a moment, back control included.
TEST_F(SelectionPagesTest, OneBackPressRightAfterAPageChangeGoesBackOnePage) {
    TapNamed("MissionsButton");
    // No time passes after this tap or between the two back presses, so the outgoing page is still
    // around each time. If its back control answered too, one press would go back two pages.
    w.Tap(w.scene().Find("MissionTile0"));
    ASSERT_EQ(Page(), "LevelPage");
    w.PressBack();
    EXPECT_EQ(Page(), "MissionPage");
    w.PressBack();
    EXPECT_EQ(Page(), "StartPage");
}

}  // namespace

namespace {

// Back from the levels, the level grid fades out over the mission page: a tap where a level tile still
// shows starts nothing.
TEST_F(SelectionPagesTest, ATapOnAPageThatIsFadingOutDoesNothing) {
    TapNamed("MissionsButton");
    TapNamed("MissionTile0");
    ASSERT_EQ(Page(), "LevelPage");
    GameObject* tile = TileOfLevel(0)->gameObject();
    w.Tap(w.scene().Find("LevelBackButton"));
    ASSERT_EQ(Page(), "MissionPage");
    // Without this check the test could pass simply because the tile had already gone, with no
    // fading page left to tap.
    ASSERT_TRUE(tile->activeInHierarchy());
    w.Tap(tile);  // reaches the mission page in front (which may open its levels), never the fading tile
    EXPECT_NE(Page(), "GamePage");
    EXPECT_FALSE(GameMgr::Instance()->isPlay);
}

}  // namespace

namespace {

TEST_F(SelectionPagesTest, TheSoundToggleOnTheStartPageMutesAndUnmutesBoth) {
    GameObject* toggle = w.scene().Find("SoundToggle");
    ASSERT_NE(toggle, nullptr);
    auto* picture = toggle->FindChild("Picture")->GetComponent<engine::Image>();
    // The id is copied while the sound is on, so the last comparison can show that the second tap
    // brings back the very same picture.
    const std::string on = picture->activeSprite()->id;
    w.Tap(toggle);
    EXPECT_TRUE(AudioManager::Instance()->IsMute());
    EXPECT_NE(picture->activeSprite()->id, on);
    w.Tap(toggle);
    EXPECT_FALSE(AudioManager::Instance()->IsMute());
    EXPECT_EQ(picture->activeSprite()->id, on);
    w.Advance(0.5);
    EXPECT_FLOAT_EQ(toggle->FindChild("Picture")->transform.localPosition.y, 6.0f);  // risen after the tap
}

}  // namespace
