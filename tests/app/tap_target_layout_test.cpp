// Every page a player meets, with the smallest and with the largest shipped board in play, on portrait
// phones from 9:16 to 9:22 (one with a notch and a home bar) and in a landscape desktop window: each
// control and tile a tap reaches is at least 7 mm wide and high on that screen, lies wholly inside the
// safe area, and on a page with the banner stays above the banner strip; every text shown lies inside
// the safe area too.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/scene/ad_layout.h"
#include "app/scene/game_scene.h"
#include "app/scene/page_layout.h"
#include "app/tap_targets.h"
#include "board/game_controller.h"
#include "engine/canvas_fit.h"
#include "engine/game_object.h"
#include "engine/widgets/text.h"
#include "play/game_mgr.h"
#include "progress/game_data_mgr.h"
#include "progress/mission_manager.h"
#include "support/headless_world.h"
#include "support/shipped_scene.h"
#include "ui/event_dispatcher.h"
#include "ui/ui_manager.h"

namespace {

using testing_support::HeadlessWorld;

constexpr float kMinTapMm = 7.0f;
constexpr float kSlack = 0.5f;  // layout units
// A phone 70 mm across (CSS pixels vary by phone, millimetres are what a thumb meets), and a desktop
// screen of 96 pixels to the inch.
constexpr float kPhoneMm = 70.0f;
constexpr float kDesktopMmPerPixel = 25.4f / 96.0f;

struct Shape {
    const char* name;
    int width;  // CSS pixels on a phone, pixels on a desktop
    int height;
    engine::ScreenInsets insets;
    float mmPerPixel;
};

const Shape kShapes[] = {
    {"Phone9x16", 360, 640, {}, kPhoneMm / 360},
    {"Phone9x19_5", 390, 845, {}, kPhoneMm / 390},
    {"Phone9x22", 360, 880, {}, kPhoneMm / 360},
    {"NotchedPhone9x19_5", 390, 844, {0, 47, 0, 34}, kPhoneMm / 390},
    {"DesktopLandscape", 1280, 720, {}, kDesktopMmPerPixel},
};

enum class Board { Smallest, Largest };

struct BoardChoice {
    int mission = 0;
    int level = 0;  // the still level of the size (each size is played in seven slide modes, still first)
    int tiles = 0;
};

class TapTargetLayoutTest : public ::testing::TestWithParam<std::tuple<Shape, Board>> {
protected:
    HeadlessWorld w;
    BoardChoice board;
    engine::CanvasFit fit;
    std::vector<std::string> faults;
    std::vector<std::string> pagesSeen;

    const Shape& shape() const { return std::get<0>(GetParam()); }

    void SetUp() override {
        fit = engine::FitCanvas(shape().width, shape().height, shape().insets);
        w.world().SetScreenArea(fit.area);
        const scene::SceneSetup setup = testing_support::ShippedSetup();
        ASSERT_FALSE(HasFailure());
        bool first = true;
        for (size_t m = 0; m < setup.catalogue.size(); ++m)
            for (size_t j = 0; j < setup.catalogue[m].levels.size(); ++j) {
                const Level& size = setup.catalogue[m].levels[j];
                const int tiles = size.width * size.height;
                const bool smallest = std::get<1>(GetParam()) == Board::Smallest;
                const bool better = smallest ? tiles < board.tiles : tiles > board.tiles;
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

    static bool Outside(const engine::Rect& r, const engine::Rect& area) {
        return r.x >= area.x + area.width || r.x + r.width <= area.x || r.y >= area.y + area.height ||
               r.y + r.height <= area.y;
    }
    static bool Within(const engine::Rect& r, const engine::Rect& area) {
        return r.x >= area.x - kSlack && r.x + r.width <= area.x + area.width + kSlack && r.y >= area.y - kSlack &&
               r.y + r.height <= area.y + area.height + kSlack;
    }
    static std::string Describe(const engine::Rect& r) {
        std::ostringstream out;
        out << r.width << " x " << r.height << " at (" << r.x << ", " << r.y << ")";
        return out.str();
    }

    // Measures what a tap reaches and what is written on the page now shown. What a page scrolls off
    // the screen is not on it.
    void Check(const std::string& label) {
        const std::string where = label + " (" + Page() + ")";
        pagesSeen.push_back(Page());
        const bool banner = PageHasBanner(Page());
        const engine::Rect& safe = fit.area.safe;
        const float minTap = kMinTapMm / (shape().mmPerPixel * fit.scale);  // in layout units
        int reached = 0;
        for (const app::TapTarget& t : app::FindTapTargets(w.world())) {
            const engine::Rect& r = t.rect;
            if (!t.reachable || Outside(r, fit.area.visible)) continue;
            ++reached;
            std::ostringstream name;
            name << where << ": " << (t.tileType >= 0 ? "tile" : t.name);
            if (!t.text.empty()) name << " \"" << t.text << "\"";
            name << " " << Describe(r);
            if (r.width < minTap - kSlack || r.height < minTap - kSlack)
                faults.push_back(name.str() + " is under " + std::to_string(kMinTapMm) + " mm");
            if (!Within(r, safe)) faults.push_back(name.str() + " runs out of the safe area");
            if (banner && r.y < safe.y + scene::kBannerHeight - kSlack)
                faults.push_back(name.str() + " lies under the banner strip");
        }
        EXPECT_GT(reached, 0) << where << " has nothing to tap";
        w.scene().Walk([&](engine::GameObject& object) {
            const auto* text = object.GetComponent<engine::Text>();
            if (!text || !text->enabled() || text->text.empty() || object.destroyRequested()) return;
            const engine::Rect r = object.CanvasRect();
            if (Outside(r, fit.area.visible) || Within(r, safe)) return;
            faults.push_back(where + ": text \"" + text->text + "\" " + Describe(r) + " runs out of the safe area");
        });
    }
};

TEST_P(TapTargetLayoutTest, EveryPageKeepsThumbSizedTargetsAndItsTextsOnScreen) {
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
    EXPECT_TRUE(faults.empty()) << faults.size() << " targets and texts break the layout rule:" << all;

    // Every page of the game was measured: a new page needs a step above that brings it up.
    for (const UIManager::Page& page : UIManager::Instance()->pages)
        EXPECT_NE(std::find(pagesSeen.begin(), pagesSeen.end(), page.name), pagesSeen.end())
            << page.name << " was not measured";
}

INSTANTIATE_TEST_SUITE_P(ScreensAndShippedBoards, TapTargetLayoutTest,
                         ::testing::Combine(::testing::ValuesIn(kShapes),
                                            ::testing::Values(Board::Smallest, Board::Largest)),
                         [](const ::testing::TestParamInfo<std::tuple<Shape, Board>>& p) {
                             return std::string(std::get<0>(p.param).name) +
                                    (std::get<1>(p.param) == Board::Smallest ? "_Smallest" : "_Largest");
                         });

}  // namespace
