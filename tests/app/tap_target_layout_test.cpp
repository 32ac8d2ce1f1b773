// Every page a player meets, with the smallest and with the largest shipped board in play: each control
// and tile a tap reaches is at least a tenth of the 1080-unit canvas wide and high (7 mm on a phone
// 68 mm wide), lies wholly on the canvas, and on a page with the banner stays above the banner strip.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/scene/ad_layout.h"
#include "app/scene/game_scene.h"
#include "app/scene/page_layout.h"
#include "app/tap_targets.h"
#include "board/game_controller.h"
#include "engine/game_object.h"
#include "play/game_mgr.h"
#include "progress/game_data_mgr.h"
#include "progress/mission_manager.h"
#include "support/headless_world.h"
#include "support/shipped_scene.h"
#include "ui/event_dispatcher.h"
#include "ui/ui_manager.h"

namespace {

using testing_support::HeadlessWorld;

constexpr float kMinTap = 108.0f;  // layout units: 10 % of the canvas width
constexpr float kHalfWidth = 540.0f;
constexpr float kHalfHeight = 960.0f;
constexpr float kSlack = 0.5f;

enum class Board { Smallest, Largest };

struct BoardChoice {
    int mission = 0;
    int level = 0;  // the still level of the size (each size is played in seven slide modes, still first)
    int tiles = 0;
};

class TapTargetLayoutTest : public ::testing::TestWithParam<Board> {
protected:
    HeadlessWorld w;
    BoardChoice board;
    std::vector<std::string> faults;
    std::vector<std::string> pagesSeen;

    void SetUp() override {
        EventDispatcher::ClearAllListener();
        const scene::SceneSetup setup = testing_support::ShippedSetup();
        ASSERT_FALSE(HasFailure());
        bool first = true;
        for (size_t m = 0; m < setup.catalogue.size(); ++m)
            for (size_t j = 0; j < setup.catalogue[m].levels.size(); ++j) {
                const Level& size = setup.catalogue[m].levels[j];
                const int tiles = size.width * size.height;
                const bool better = GetParam() == Board::Smallest ? tiles < board.tiles : tiles > board.tiles;
                if (first || better) board = {static_cast<int>(m), static_cast<int>(7 * j), tiles};
                first = false;
            }
        scene::BuildGameScene(setup);
        w.Advance(1.0);
    }

    static std::string Page() { return UIManager::Instance()->GetCurrentPage(); }
    static bool PageHasBanner(const std::string& name) {
        for (const UIManager::Page& page : UIManager::Instance()->pages)
            if (page.name == name) return page.show_ads;
        return false;
    }

    void PlayBoard() {
        MissionManager::Instance()->MissionCurrentID = board.mission;
        MissionManager::Instance()->LevelCurrentID = board.level;
        GameMgr::Instance()->PlayGame();
        w.Advance(1.0);
    }
    void Show(const std::string& page) {
        UIManager::Instance()->ShowPage(page);
        w.Advance(1.0);
    }

    // Measures what a tap reaches on the page now shown; what a page scrolls off the canvas is not on it.
    void Check(const std::string& label) {
        const std::string where = label + " (" + Page() + ")";
        pagesSeen.push_back(Page());
        const bool banner = PageHasBanner(Page());
        int reached = 0;
        for (const app::TapTarget& t : app::FindTapTargets(w.world())) {
            const engine::Rect& r = t.rect;
            const bool offCanvas = r.x >= kHalfWidth || r.x + r.width <= -kHalfWidth || r.y >= kHalfHeight ||
                                   r.y + r.height <= -kHalfHeight;
            if (!t.reachable || offCanvas) continue;
            ++reached;
            std::ostringstream name;
            name << where << ": " << (t.tileType >= 0 ? "tile" : t.name);
            if (!t.text.empty()) name << " \"" << t.text << "\"";
            name << " " << r.width << " x " << r.height << " at (" << r.x << ", " << r.y << ")";
            if (r.width < kMinTap - kSlack || r.height < kMinTap - kSlack)
                faults.push_back(name.str() + " is too small");
            if (r.x < -kHalfWidth - kSlack || r.x + r.width > kHalfWidth + kSlack || r.y < -kHalfHeight - kSlack ||
                r.y + r.height > kHalfHeight + kSlack)
                faults.push_back(name.str() + " runs off the canvas");
            if (banner && r.y < -kHalfHeight + scene::kBannerHeight - kSlack)
                faults.push_back(name.str() + " lies under the banner strip");
        }
        EXPECT_GT(reached, 0) << where << " has nothing to tap";
    }
};

TEST_P(TapTargetLayoutTest, EveryPageHasThumbSizedTargetsClearOfTheBanner) {
    Check("start");
    Show(pages::kMission);
    Check("missions");
    MissionManager::Instance()->MissionCurrentID = board.mission;
    Show(pages::kLevel);
    Check("levels of the board's mission");
    Show(pages::kShop);
    Check("shop");

    PlayBoard();
    ASSERT_EQ(Page(), pages::kGame);
    ASSERT_EQ(static_cast<int>(GameController::Instance()->cellItems.size()), board.tiles);
    Check("level");
    GameMgr::Instance()->PauseGame();
    w.Advance(1.0);
    Check("paused");
    GameMgr::Instance()->ResumeGame();
    w.Advance(1.0);

    // With no hint left, a hint request asks whether to watch a video: the dialog's controls.
    GameDataMgr::SetHint(0);
    GameController::Instance()->Hint();
    w.Advance(1.0);
    Check("the video offer");
    engine::GameObject* no = w.scene().Find("NoButton");
    ASSERT_NE(no, nullptr);
    w.Tap(no);
    w.Advance(1.0);
    ASSERT_EQ(w.scene().Find("NoButton"), nullptr) << "the offer stayed open";

    PlayBoard();
    for (int pairs = 0; pairs < board.tiles && !GameController::Instance()->cellItems.empty(); ++pairs) {
        GameController::Instance()->Trick();
        w.Advance(0.05);
    }
    w.Advance(4.0);
    ASSERT_EQ(Page(), pages::kCompleted);
    Check("won");

    PlayBoard();
    w.Advance(GameMgr::Instance()->timePlay + 4.0);
    ASSERT_EQ(Page(), pages::kFailed);
    Check("time's up");

    Show(pages::kGameOver);
    Check("out of moves");
    Show(pages::kWin);
    Check("every mission cleared");

    std::string all;
    for (const std::string& fault : faults) all += "\n  " + fault;
    EXPECT_TRUE(faults.empty()) << faults.size() << " tap targets break the layout rule:" << all;

    // Every page of the game was measured: a new page needs a step above that brings it up.
    for (const UIManager::Page& page : UIManager::Instance()->pages)
        EXPECT_NE(std::find(pagesSeen.begin(), pagesSeen.end(), page.name), pagesSeen.end())
            << page.name << " was not measured";
}

INSTANTIATE_TEST_SUITE_P(ShippedBoards, TapTargetLayoutTest, ::testing::Values(Board::Smallest, Board::Largest),
                         [](const ::testing::TestParamInfo<Board>& board) {
                             return board.param == Board::Smallest ? std::string("Smallest") : std::string("Largest");
                         });

}  // namespace
