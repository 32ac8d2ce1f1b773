// The first level's guide, played headless with real taps: a new player's first level lights a pair,
// draws its line and holds the clock until that pair is removed or skipped (Skip or the back key); it is
// kept as seen and never comes again, and a store from before it counts as new only while level 1 has
// never been won.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "board/game_controller.h"
#include "engine/game_object.h"
#include "engine/prefs.h"
#include "engine/widgets/text.h"
#include "play/first_level_guide.h"
#include "play/game_mgr.h"
#include "progress/mission_manager.h"
#include "rigged_board.h"
#include "services/iap_shop.h"
#include "support/headless_world.h"
#include "support/shipped_scene.h"
#include "ui/event_dispatcher.h"
#include "ui/ui_manager.h"

namespace {

using engine::GameObject;

class FirstLevelGuideSceneTest : public ::testing::Test {
public:
    testing_support::HeadlessWorld w;

    void SetUp() override { Start(); }
    void TearDown() override { IAPShop::Instance = nullptr; }
    // The program's start on the stored values (a fresh store at first).
    void Start() {
        for (GameObject* root : std::vector<GameObject*>(w.scene().roots())) w.world().DestroyImmediate(root);
        EventDispatcher::ClearAllListener();
        IAPShop::Instance = nullptr;
        testing_support::BuildShippedSceneForNewPlayer();
        w.Step(1);
    }
    void PressPlay() {
        ASSERT_EQ(Page(), "StartPage");
        w.Tap(Find("PlayButton"));
        ASSERT_EQ(Page(), "GamePage");
        w.Step(1);
    }

    static std::string Page() { return UIManager::Instance()->GetCurrentPage(); }
    static GameMgr* Play() { return GameMgr::Instance(); }
    static GameController* Board() { return GameController::Instance(); }
    GameObject* Find(const std::string& name) { return w.scene().Find(name); }
    FirstLevelGuide* Guide() { return w.scene().FindAll<FirstLevelGuide>(true).front(); }
    bool GuideUp() {
        GameObject* card = Find("GuideCard");
        return card && card->activeInHierarchy();
    }
    // The clock runs when a second of play takes time off it.
    bool ClockRuns() {
        const float before = Play()->timeCurrent;
        w.Advance(1.0);
        return Play()->timeCurrent < before;
    }
};

TEST_F(FirstLevelGuideSceneTest, ANewPlayersFirstLevelShowsAPairAndTheRuleAndHoldsTheClock) {
    PressPlay();
    ASSERT_TRUE(GuideUp());
    EXPECT_TRUE(Guide()->shown()->overTop) << "the line would run under a control or off the screen";
    EXPECT_EQ(Guide()->shown()->turns, 2);
    EXPECT_EQ(Find("GuideRule")->GetComponent<engine::Text>()->text, FirstLevelGuide::kRule);
    EXPECT_EQ(engine::Prefs::GetInt(FirstLevelGuide::kSeenKey, 0), 1);
    const auto& shown = Guide()->shown();
    ASSERT_TRUE(shown.has_value());
    CellItem* a = shown->first.get();
    CellItem* b = shown->second.get();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->cellType, b->cellType);
    EXPECT_TRUE(Board()->CheckPath(a, b)) << "the shown pair does not join";
    GameObject* line = Find("GuideLine");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->activeInHierarchy());
    EXPECT_GE(line->GetComponent<engine::Polyline>()->points.size(), 2u);
    EXPECT_FALSE(Find("PauseButton")) << "the back key would pause instead of skipping";

    w.Advance(10.0);
    EXPECT_EQ(Play()->timeCurrent, Play()->timePlay) << "the clock ran under the guide";
    EXPECT_TRUE(Play()->isPlay);

    w.Tap(a->gameObject());
    w.Tap(b->gameObject());
    w.Step(1);
    EXPECT_FALSE(GuideUp());
    EXPECT_FALSE(line->activeInHierarchy());
    EXPECT_TRUE(Find("PauseButton"));
    EXPECT_TRUE(ClockRuns());
    EXPECT_EQ(Page(), "GamePage");
}

TEST_F(FirstLevelGuideSceneTest, SkipOrTheBackKeyStartsTheLevelAsUsual) {
    struct Case {
        const char* way;
        std::function<void(FirstLevelGuideSceneTest&)> skip;
    };
    const Case cases[] = {
        {"Skip", [](FirstLevelGuideSceneTest& t) { t.w.Tap(t.Find("GuideSkipButton")); }},
        {"back key", [](FirstLevelGuideSceneTest& t) { t.w.PressBack(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        engine::Prefs::DeleteAll();
        Start();
        PressPlay();
        ASSERT_TRUE(GuideUp());
        const size_t tiles = Board()->cellItems.size();
        w.Advance(0.5);
        c.skip(*this);
        w.Step(1);
        EXPECT_FALSE(GuideUp());
        EXPECT_EQ(Page(), "GamePage") << "the back key paused instead of skipping";
        EXPECT_EQ(Board()->cellItems.size(), tiles);
        EXPECT_TRUE(ClockRuns());
        w.PressBack();  // now the back key pauses, as on any level
        w.Advance(0.5);
        EXPECT_EQ(Page(), "PausePage");
    }
}

TEST_F(FirstLevelGuideSceneTest, TheGuideNeverComesASecondTime) {
    PressPlay();
    ASSERT_TRUE(GuideUp());
    w.Tap(Find("GuideSkipButton"));
    w.Step(1);
    // Played again in the same run, and after the program starts again.
    Play()->ReplayGame();
    w.Step(1);
    EXPECT_FALSE(GuideUp());
    EXPECT_TRUE(ClockRuns());
    Start();
    PressPlay();
    EXPECT_FALSE(GuideUp());
    EXPECT_TRUE(ClockRuns());
}

TEST_F(FirstLevelGuideSceneTest, AStoreFromBeforeTheGuideIsNewOnlyWhileLevelOneWasNeverWon) {
    struct Case {
        const char* store;
        int levelOneState;  // -1: no key
        bool guide;
    };
    const Case cases[] = {
        {"fresh", -1, true},
        {"level 1 open, never won", static_cast<int>(LevelState::IsOpen), true},
        {"level 1 won", static_cast<int>(LevelState::IsTwoStar), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.store);
        engine::Prefs::DeleteAll();
        if (c.levelOneState >= 0) engine::Prefs::SetInt(MissionManager::LevelKey(0, 0), c.levelOneState);
        Start();
        EXPECT_EQ(FirstLevelGuide::IsNewPlayer(), c.guide);
        // Level 1 itself, from its tile, whatever Play would choose.
        MissionManager::Instance()->MissionCurrentID = 0;
        MissionManager::Instance()->LevelCurrentID = 0;
        Play()->PlayGameFromLevel();
        w.Step(1);
        EXPECT_EQ(GuideUp(), c.guide);
    }
}

TEST_F(FirstLevelGuideSceneTest, TheGuideComesOnlyOnLevelOne) {
    MissionManager::Instance()->MissionCurrentID = 0;
    MissionManager::Instance()->LevelCurrentID = 1;
    Play()->PlayGameFromLevel();
    w.Step(1);
    EXPECT_FALSE(GuideUp());
    EXPECT_TRUE(FirstLevelGuide::IsNewPlayer()) << "level 1 still has its guide to come";
}

// Where the board has a pair over the border it is the one shown, even after a plainer pair in reading
// order; a board whose only pair stands side by side shows that one.
TEST_F(FirstLevelGuideSceneTest, ThePairShownGoesOverTheBorderWhereTheBoardHasOne) {
    engine::Prefs::SetInt(FirstLevelGuide::kSeenKey, 1);
    PressPlay();
    struct Case {
        std::vector<std::string> rows;
        int firstX, firstY;
        bool overBorder;
    };
    const Case cases[] = {
        {{"DAFH", "BDAH", "FGCE", "BCEG"}, 1, 3, true},
        {{"FCHA", "EBCF", "DBEG", "AGHD"}, 2, 3, false},
    };
    for (const Case& c : cases) {
        testing_support::DealRows(Board(), c.rows);
        auto pair = FirstLevelGuide::ChoosePair(*Board());
        ASSERT_TRUE(pair.has_value()) << c.rows[0];
        EXPECT_EQ(pair->first->posX, c.firstX) << c.rows[0];
        EXPECT_EQ(pair->first->posY, c.firstY) << c.rows[0];
        EXPECT_EQ(pair->overBorder, c.overBorder) << c.rows[0];
        if (c.overBorder) {
            EXPECT_EQ(pair->turns, 2) << c.rows[0];
        }
    }
    // The board whose only pair stands side by side gets one over the border for the guide, every type
    // keeping its count.
    auto counts = [] {
        std::map<int, int> count;
        for (const auto& tile : Board()->cellItems) ++count[tile->cellType];
        return count;
    };
    const auto before = counts();
    ASSERT_TRUE(FirstLevelGuide::MakeBorderPair(*Board()));
    EXPECT_EQ(counts(), before);
    auto pair = FirstLevelGuide::ChoosePair(*Board());
    ASSERT_TRUE(pair.has_value());
    EXPECT_TRUE(pair->overTop);
    EXPECT_EQ(pair->turns, 2);
}

}  // namespace
