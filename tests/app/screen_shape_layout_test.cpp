// The game page on screens of every shape: the page's background reaches every edge, the bar keeps its
// place under the top edge of the safe area and the hint and shuffle controls theirs over the banner at
// the bottom, and the board takes the height between, so a taller phone gets larger tiles. A screen that
// changes shape mid-level (a window resized) moves the bars at once and keeps the dealt tiles inside the
// board's area.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "app/scene/game_scene.h"
#include "app/tap_targets.h"
#include "board/cell_item.h"
#include "board/game_controller.h"
#include "engine/canvas_fit.h"
#include "engine/game_object.h"
#include "engine/widgets/scroll_picker.h"
#include "play/game_mgr.h"
#include "progress/mission_manager.h"
#include "support/headless_world.h"
#include "support/shipped_scene.h"
#include "ui/event_dispatcher.h"
#include "ui/page_names.h"
#include "ui/ui_manager.h"

namespace {

using engine::Rect;
using testing_support::HeadlessWorld;

constexpr float kNear = 0.5f;  // layout units

float Top(const Rect& r) { return r.y + r.height; }
bool Covers(const Rect& outer, const Rect& inner) {
    return outer.x <= inner.x + kNear && outer.y <= inner.y + kNear && Top(outer) >= Top(inner) - kNear &&
           outer.x + outer.width >= inner.x + inner.width - kNear;
}

struct Measured {
    engine::ScreenArea area;
    float barGap = 0;       // from the safe area's top edge down to the bar
    float controlsGap = 0;  // from the safe area's bottom edge up to the hint control
    float boardToBar = 0;   // between the board's area and the bar
    float boardToControls = 0;
    float tileWidth = 0;
    bool backgroundCovers = false;
};

class ScreenShapeLayoutTest : public ::testing::Test {
protected:
    HeadlessWorld w;

    void SetShape(int width, int height, engine::ScreenInsets insets = {}) {
        w.world().SetScreenArea(engine::FitCanvas(width, height, insets).area);
    }

    // The shipped level that scores highest (first of equals).
    void PlayBest(const std::function<float(const Level&)>& score) {
        testing_support::BuildShippedScene();
        w.Advance(0.5);
        const auto& missions = MissionManager::Instance()->Missions;
        float best = -1.0f;
        int mission = 0, level = 0;
        for (size_t m = 0; m < missions.size(); ++m)
            for (size_t j = 0; j < missions[m].levels.size(); ++j) {
                if (score(missions[m].levels[j]) <= best) continue;
                best = score(missions[m].levels[j]);
                mission = static_cast<int>(m);
                level = static_cast<int>(j);
            }
        MissionManager::Instance()->MissionCurrentID = mission;
        MissionManager::Instance()->LevelCurrentID = level;
        GameMgr::Instance()->PlayGame();
        w.Advance(1.0);
    }
    void PlayLargestBoard() {
        PlayBest([](const Level& l) { return static_cast<float>(l.width * l.height); });
    }
    // The board with the most rows for its columns: on a tall screen its tiles grow the most.
    void PlayTallestBoard() {
        PlayBest([](const Level& l) { return static_cast<float>(l.height) / static_cast<float>(l.width); });
    }

    Rect RectOf(const std::string& name) {
        engine::GameObject* object = w.scene().Find(name);
        EXPECT_NE(object, nullptr) << name;
        return object ? object->CanvasRect() : Rect{};
    }

    Measured Measure() {
        Measured m;
        m.area = w.world().screenArea();
        const Rect bar = RectOf("TopBar");
        const Rect hint = RectOf("HintButton");
        const Rect board = RectOf("BoardBackdrop");
        m.barGap = Top(m.area.safe) - Top(bar);
        m.controlsGap = hint.y - m.area.safe.y;
        m.boardToBar = bar.y - Top(board);
        m.boardToControls = board.y - Top(hint);
        m.tileWidth = GameController::Instance()->cellWidth;
        m.backgroundCovers = Covers(RectOf("Backdrop"), m.area.visible);
        return m;
    }

    // Every tile the board holds lies inside the board's area.
    void ExpectTilesInsideBoard() {
        const Rect area = RectOf("RectGrid");
        for (const auto& item : GameController::Instance()->cellItems) {
            ASSERT_TRUE(item);
            EXPECT_TRUE(Covers(area, item->gameObject()->CanvasRect()))
                << "tile " << item->posX << "," << item->posY << " leaves the board's area";
        }
    }
};

TEST_F(ScreenShapeLayoutTest, BarsKeepToTheSafeEdgesAndTheBoardTakesTheHeightBetween) {
    struct Case {
        const char* name;
        int width, height;
        engine::ScreenInsets insets;
    };
    const Case cases[] = {
        {"9:19.5", 390, 845, {}},
        {"9:22", 360, 880, {}},
        {"9:19.5 with a notch and a home bar", 390, 844, {0, 47, 0, 34}},
        {"landscape window", 1280, 720, {}},
        {"square window", 800, 800, {}},
    };
    SetShape(360, 640);
    PlayLargestBoard();
    const Measured portrait = Measure();  // 9:16, the shape the layout was drawn for
    ASSERT_TRUE(portrait.backgroundCovers);
    ASSERT_GE(portrait.tileWidth, 108.0f);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.Advance(0.1);
        SetShape(c.width, c.height, c.insets);
        PlayLargestBoard();
        const Measured m = Measure();
        EXPECT_TRUE(m.backgroundCovers) << "the background leaves part of the screen bare";
        EXPECT_NEAR(m.barGap, portrait.barGap, kNear);
        EXPECT_NEAR(m.controlsGap, portrait.controlsGap, kNear);
        EXPECT_NEAR(m.boardToBar, portrait.boardToBar, kNear);
        EXPECT_NEAR(m.boardToControls, portrait.boardToControls, kNear);
        // A taller safe area gives the board's rows more room, and the tiles never get smaller.
        EXPECT_GE(m.tileWidth, portrait.tileWidth);
        if (m.area.safe.height > portrait.area.safe.height + 100) {
            EXPECT_GT(m.tileWidth, portrait.tileWidth);
        }
        ExpectTilesInsideBoard();
    }
}

TEST_F(ScreenShapeLayoutTest, AWindowResizedMidLevelKeepsTheDealtBoardInsideItsArea) {
    SetShape(360, 880);  // tall: the board is dealt with large tiles
    PlayTallestBoard();
    const float dealtTile = GameController::Instance()->cellWidth;
    const float barGap = Measure().barGap;

    SetShape(360, 640);  // shorter: the same tiles must still fit
    w.Step(2);
    ExpectTilesInsideBoard();
    EXPECT_NEAR(Measure().barGap, barGap, kNear) << "the bar stayed where the taller screen had its top";
    engine::GameObject* grid = w.scene().Find("Grid");
    ASSERT_NE(grid, nullptr);
    EXPECT_LT(grid->transform.localScale.x, 1.0f);

    SetShape(360, 880);  // and back: the board at its own size again
    w.Step(2);
    EXPECT_FLOAT_EQ(grid->transform.localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(GameController::Instance()->cellWidth, dealtTile);
    ExpectTilesInsideBoard();
}

// The levels a player can see and tap on the level page: those of one page of the grid, never a
// neighbouring page showing beside the column on a wide screen, also after the screen changed shape.
TEST_F(ScreenShapeLayoutTest, TheLevelPageShowsOnePageOfLevelsOnAWideScreen) {
    auto levelsOnScreen = [this] {
        std::vector<std::string> shown;
        const Rect visible = w.world().screenArea().visible;
        for (const app::TapTarget& t : app::FindTapTargets(w.world()))
            if (t.name == "LevelTile" && t.reachable && Covers(visible, t.rect)) shown.push_back(t.text);
        return shown;
    };
    SetShape(1280, 720);
    testing_support::BuildShippedScene();
    w.Advance(0.5);
    MissionManager::Instance()->MissionCurrentID = 0;
    UIManager::Instance()->ShowPage(pages::kLevel);
    w.Advance(1.0);
    ASSERT_GT(MissionManager::Instance()->Missions[0].levels.size(), 12u) << "the first mission needs two pages";
    EXPECT_EQ(levelsOnScreen().size(), 12u);

    auto* picker = w.scene().FindFirstActive<engine::ScrollPicker>();
    ASSERT_NE(picker, nullptr);
    picker->ScrollToItem(1, false);
    w.Step();
    const std::vector<std::string> second = levelsOnScreen();
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second.front(), "13");

    SetShape(360, 640);  // the window made portrait while the second page shows
    w.Step(2);
    EXPECT_EQ(levelsOnScreen(), second);
}

}  // namespace
