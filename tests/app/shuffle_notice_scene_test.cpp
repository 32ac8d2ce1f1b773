// A shuffle during play, played headless with real taps: a board left without a pair is shuffled for a
// swap and says so over the board, while the player's own Shuffle press needs no words; either way the
// tiles are seen turning over, and they end flat.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/scene/notice_toast.h"
#include "app/scene/shuffle_notice.h"
#include "board/game_controller.h"
#include "engine/game_object.h"
#include "engine/widgets/text.h"
#include "progress/game_data_mgr.h"
#include "rigged_board.h"
#include "services/iap_shop.h"
#include "support/headless_world.h"
#include "support/shipped_scene.h"
#include "ui/event_dispatcher.h"
#include "ui/ui_manager.h"

namespace {

using engine::GameObject;

class ShuffleNoticeSceneTest : public ::testing::Test {
public:
    testing_support::HeadlessWorld w;

    void SetUp() override { Start(); }
    // The program's start, level 1 dealt with one pair that leaves it dead, and five swaps.
    void Start() {
        for (GameObject* root : std::vector<GameObject*>(w.scene().roots())) w.world().DestroyImmediate(root);
        EventDispatcher::ClearAllListener();
        IAPShop::Instance = nullptr;
        testing_support::BuildShippedScene();
        w.Step(1);
        w.Tap(Find("PlayButton"));
        ASSERT_EQ(UIManager::Instance()->GetCurrentPage(), "GamePage");
        w.Advance(0.5);
        testing_support::DealRows(Board(), testing_support::kDeadAfterOnePair);
        GameDataMgr::SetSwap(5);
    }
    void TearDown() override { IAPShop::Instance = nullptr; }

    static GameController* Board() { return GameController::Instance(); }
    GameObject* Find(const std::string& name) { return w.scene().Find(name); }
    bool NoticeUp() {
        GameObject* box = Find("ShuffleNoticeBox");
        return box && box->activeInHierarchy();
    }
    std::string NoticeText() { return Find("ShuffleNoticeText")->GetComponent<engine::Text>()->text; }
    // The narrowest tile picture on the board: below 1 while the tiles are turning.
    float NarrowestPicture() {
        float narrowest = 1.0f;
        for (const auto& tile : Board()->cellItems)
            narrowest = std::min(narrowest, tile->itemImage->gameObject()->transform.localScale.x);
        return narrowest;
    }
};

TEST_F(ShuffleNoticeSceneTest, ABoardShuffledForASwapSaysSoAndEveryShuffleTurnsTheTiles) {
    struct Case {
        const char* name;
        std::function<void(ShuffleNoticeSceneTest&)> shuffle;
        bool told;
    };
    const Case cases[] = {
        {"the last pair taken", [](ShuffleNoticeSceneTest& t) {
             t.w.Tap(testing_support::TileAt(Board(), 1, 4)->gameObject());
             t.w.Tap(testing_support::TileAt(Board(), 1, 2)->gameObject());
             t.w.Advance(0.15);
         }, true},
        {"the Shuffle control", [](ShuffleNoticeSceneTest& t) { t.w.Tap(t.Find("ShuffleButton")); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        ASSERT_FALSE(NoticeUp());
        c.shuffle(*this);
        ASSERT_EQ(GameDataMgr::Swap(), 4) << "no swap spent: no shuffle happened";
        EXPECT_TRUE(Board()->CheckAnswer());
        EXPECT_EQ(NoticeUp(), c.told);
        if (c.told) {
            EXPECT_EQ(NoticeText(), ShuffleNotice::kText);
        }
        w.Advance(CellItem::kTurnSeconds * 0.4);
        EXPECT_LT(NarrowestPicture(), 0.9f) << "the pictures jumped instead of turning";
        w.Advance(CellItem::kTurnSeconds);
        EXPECT_EQ(NarrowestPicture(), 1.0f) << "a tile stayed turned";
        w.Advance(NoticeToast::ShowSeconds);
        EXPECT_FALSE(NoticeUp()) << "the notice stayed";
    }
}

}  // namespace
