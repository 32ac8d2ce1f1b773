// What the game page tells the player, played headless with real taps: the level's mission, number and
// slide at its start and on the bar, the wobble of a refused pair, floating scores that never pile up
// nor outlive their board, a result card that waits until the last pair has vanished, and a time bar
// that turns red and beats near the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/scene/game_scene.h"
#include "board/game_controller.h"
#include "engine/game_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/scroll_picker.h"
#include "engine/widgets/text.h"
#include "play/game_mgr.h"
#include "play/game_panel.h"
#include "play/level_banner.h"
#include "play/level_complete_panel.h"
#include "progress/level_item.h"
#include "progress/mission_manager.h"
#include "services/iap_shop.h"
#include "support/headless_world.h"
#include "support/shipped_scene.h"
#include "ui/event_dispatcher.h"
#include "ui/ui_manager.h"

namespace {

using engine::GameObject;
using testing_support::HeadlessWorld;

class GamePageFeedbackTest : public ::testing::Test {
protected:
    HeadlessWorld w;

    void SetUp() override {
        testing_support::BuildShippedScene();
        ASSERT_FALSE(HasFailure());
        w.Step(1);
    }

    static std::string Page() { return UIManager::Instance()->GetCurrentPage(); }
    static GameController* Board() { return GameController::Instance(); }
    static GameMgr* Play() { return GameMgr::Instance(); }

    void TapNamed(const std::string& name) {
        GameObject* object = w.scene().Find(name);
        ASSERT_NE(object, nullptr) << name;
        w.Tap(object);
        w.Advance(0.5);
    }
    void PressPlay() {
        ASSERT_EQ(Page(), "StartPage");
        w.Tap(w.scene().Find("PlayButton"));
        ASSERT_EQ(Page(), "GamePage");
    }
    // Starts a level of the first mission from its tile on the level page, going there from the start
    // or the mission page.
    void StartFromLevelPage(int level) {
        if (Page() == "StartPage") TapNamed("MissionsButton");
        if (Page() == "MissionPage") TapNamed("MissionTile0");
        ASSERT_EQ(Page(), "LevelPage");
        auto* picker = w.scene().Find("LevelPicker")->GetComponent<engine::ScrollPicker>();
        auto tiles =
            picker->Items()[static_cast<size_t>(level / 12)]->gameObject()->GetComponentsInChildren<LevelItem>();
        w.Tap(tiles[static_cast<size_t>(level % 12)]->gameObject());
        ASSERT_EQ(Page(), "GamePage");
    }

    std::string Label(const std::string& name) {
        GameObject* label = w.scene().Find(name);
        auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "(no " + name + ")";
    }
    bool BannerUp() { return w.scene().Find("LevelBanner") != nullptr; }

    static std::pair<CellItem*, CellItem*> Pair(bool connecting) {
        const auto& tiles = Board()->cellItems;
        for (size_t i = 0; i < tiles.size(); ++i)
            for (size_t j = i + 1; j < tiles.size(); ++j) {
                CellItem* a = tiles[i].get();
                CellItem* b = tiles[j].get();
                if (!a || !b) continue;
                const bool joins = a->cellType == b->cellType && Board()->CheckPath(a, b);
                if (joins == connecting) return {a, b};
            }
        return {nullptr, nullptr};
    }
    // Taps a connecting pair; a dead board is shuffled 0.1 s after a removal, so it waits for that.
    void TapPair() {
        auto [a, b] = Pair(true);
        if (!a) {
            w.Advance(0.2);
            std::tie(a, b) = Pair(true);
        }
        ASSERT_NE(a, nullptr);
        w.Tap(a->gameObject());
        w.Tap(b->gameObject());
    }
    // Every floating score drawn anywhere in the scene (found through the scene, not the board's list).
    int ScoresInSight() {
        int count = 0;
        w.scene().Walk([&](GameObject& go) {
            if (go.name == "ComboText" && go.activeInHierarchy()) ++count;
        });
        return count;
    }
};

TEST_F(GamePageFeedbackTest, EveryMoveModeIsToldAtTheStartAndKeptOnTheBar) {
    struct Case {
        MoveMode mode;
        const char* sentence;
        const char* word;
        bool barArrow;  // the bar's one picture: an arrow for a slide to one side, a pin for none
    };
    const Case cases[] = {
        {MoveMode::Idle, "Tiles stay put", "Still", true},
        {MoveMode::Left, "Tiles slide left", "Left", true},
        {MoveMode::Right, "Tiles slide right", "Right", true},
        {MoveMode::Up, "Tiles slide up", "Up", true},
        {MoveMode::Dow, "Tiles slide down", "Down", true},
        {MoveMode::OutToIn, "Tiles slide towards the middle", "To middle", false},
        {MoveMode::InToOut, "Tiles slide out to the sides", "To sides", false},
    };
    for (int l = 0; l < 7; ++l) MissionManager::Instance()->SaveLevelState(l, 0, LevelState::IsOneStar);
    for (const Case& c : cases) {
        const int level = static_cast<int>(c.mode);  // the first mission plays its first size in mode order
        StartFromLevelPage(level);
        ASSERT_EQ(Play()->moveMode, c.mode);
        // Up before any pair, over the board, and the bar says the same for the whole level.
        ASSERT_TRUE(BannerUp()) << c.sentence;
        EXPECT_EQ(Label("BannerText"), c.sentence);
        EXPECT_EQ(Label("BannerTitle"), "Puppy Park \xC2\xB7 Level " + std::to_string(level + 1));
        EXPECT_EQ(Label("SlideName"), c.word);
        EXPECT_EQ(w.scene().Find("SlideIcon") != nullptr, c.barArrow) << c.word;
        const bool twoArrows = c.mode == MoveMode::OutToIn || c.mode == MoveMode::InToOut;
        EXPECT_EQ(w.scene().Find("BannerArrowB") != nullptr, twoArrows) << c.word;

        // Untouched, it goes after a while; the bar keeps the slide.
        w.Advance(1.0);
        EXPECT_TRUE(BannerUp());
        w.Advance(2.0);
        EXPECT_FALSE(BannerUp()) << c.sentence;
        EXPECT_EQ(Label("SlideName"), c.word);

        // Home through the pause card, to the level page, for the next level.
        w.Tap(w.scene().Find("PauseButton"));
        w.Advance(0.5);
        ASSERT_EQ(Page(), "PausePage");
        TapNamed("HomeButton");
        ASSERT_EQ(Page(), "LevelPage");
    }
}

TEST_F(GamePageFeedbackTest, TheBannerLetsTapsThroughAndGoesAtTheFirstTap) {
    PressPlay();
    ASSERT_TRUE(BannerUp());
    // A tile under the banner answers the tap, and the banner goes at once: the board is the player's.
    GameObject* banner = w.scene().Find("LevelBanner");
    CellItem* under = nullptr;
    for (const auto& ref : Board()->cellItems)
        if (ref && banner->CanvasRect().Contains(ref->gameObject()->CanvasRect().center())) under = ref.get();
    ASSERT_NE(under, nullptr) << "no tile under the banner";
    w.Tap(under->gameObject());
    EXPECT_EQ(Board()->firstSelected.get(), under);
    EXPECT_TRUE(BannerUp()) << "it fades out";
    w.Advance(LevelBanner::kFadeSeconds + 0.1);
    EXPECT_FALSE(BannerUp()) << "the banner stayed over the board after the first tap";
    w.Tap(under->gameObject());  // and again, so that nothing waits
    ASSERT_EQ(Board()->firstSelected.get(), nullptr);

    // A tap that misses every control sends it away as well.
    w.Tap(w.scene().Find("PauseButton"));
    w.Advance(0.5);
    TapNamed("ReplayButton");
    w.Advance(0.2);
    ASSERT_TRUE(BannerUp());
    w.TapAt({0, 700});
    w.Advance(LevelBanner::kFadeSeconds + 0.1);
    EXPECT_FALSE(BannerUp());
    // A pause and a resume do not bring it back.
    w.Tap(w.scene().Find("PauseButton"));
    w.Advance(0.5);
    TapNamed("ResumeButton");
    EXPECT_FALSE(BannerUp());
}

TEST_F(GamePageFeedbackTest, TheMissionAndTheLevelNumberAreShownWhereLevelsArePickedAndPlayed) {
    TapNamed("MissionsButton");
    TapNamed("MissionTile1");
    ASSERT_EQ(Page(), "LevelPage");
    GameObject* levelPanel = w.scene().Find("LevelPanel");
    ASSERT_NE(levelPanel, nullptr);
    auto* title = levelPanel->FindChild("Title")->GetComponent<engine::Text>();
    EXPECT_EQ(title->text, "Kitten Garden");
    TapNamed("LevelBackButton");
    TapNamed("MissionTile0");
    EXPECT_EQ(title->text, "Puppy Park");

    MissionManager::Instance()->SaveLevelState(3, 0, LevelState::IsOpen);
    TapNamed("LevelBackButton");  // the grid is built again when the page comes back
    StartFromLevelPage(3);
    EXPECT_EQ(Label("MissionName"), "Puppy Park");
    EXPECT_EQ(Label("LevelCount"), "4");
    EXPECT_EQ(Label("BannerTitle"), "Puppy Park \xC2\xB7 Level 4");
}

TEST_F(GamePageFeedbackTest, ARefusedPairWobblesBothTilesAndKeepsTheSelectionRules) {
    PressPlay();
    auto [a, b] = Pair(false);
    ASSERT_NE(a, nullptr);
    w.Tap(a->gameObject());
    w.Tap(b->gameObject());
    EXPECT_EQ(Board()->firstSelected.get(), nullptr);
    EXPECT_FALSE(a->isSelected);
    EXPECT_FALSE(b->isSelected);
    EXPECT_EQ(a->backgroundImage->color, engine::Color::White());
    EXPECT_EQ(b->backgroundImage->color, engine::Color::White());
    EXPECT_TRUE(a->isRefusing());
    EXPECT_TRUE(b->isRefusing());
    w.Step(3);
    EXPECT_NE(a->gameObject()->transform.localRotation, 0.0f) << "the wobble is seen";
    EXPECT_NE(b->gameObject()->transform.localRotation, 0.0f);
    w.Advance(CellItem::kRefuseSeconds + 0.05);
    EXPECT_FALSE(a->isRefusing());
    EXPECT_EQ(a->gameObject()->transform.localRotation, 0.0f) << "the tile comes to rest straight";
    EXPECT_EQ(b->gameObject()->transform.localRotation, 0.0f);

    // Tapping a waiting tile again is no refusal.
    w.Tap(a->gameObject());
    w.Tap(a->gameObject());
    EXPECT_FALSE(a->isRefusing());
    // A wobbling tile still pairs at once.
    auto [c, d] = Pair(false);
    w.Tap(c->gameObject());
    w.Tap(d->gameObject());
    ASSERT_TRUE(c->isRefusing());
    auto [e, f] = Pair(true);
    ASSERT_NE(e, nullptr);
    const size_t before = Board()->cellItems.size();
    w.Tap(e->gameObject());
    w.Tap(f->gameObject());
    EXPECT_EQ(Board()->cellItems.size(), before - 2);
}

TEST_F(GamePageFeedbackTest, FloatingScoresNeverPileUpAndNoneOutlivesItsBoard) {
    PressPlay();
    const Level level = *Play()->currentLevel;
    const int pairs = level.width * level.height / 2;
    // Quick pairs, each well inside the previous one's text life.
    for (int p = 0; p < pairs - 1; ++p) {
        TapPair();
        EXPECT_LE(ScoresInSight(), GameController::kMaxFloatingTexts) << "after pair " << p;
        EXPECT_EQ(ScoresInSight(), std::min(p + 1, GameController::kMaxFloatingTexts));
        w.Advance(0.2);
    }
    TapPair();  // the last pair
    ASSERT_EQ(Page(), "LevelCompleted");
    EXPECT_GE(ScoresInSight(), 1) << "the last pair's score is seen while the card waits";
    w.Advance(1.0);
    EXPECT_EQ(ScoresInSight(), 0) << "a score floats over the result card";
    TapNamed("NextButton");
    ASSERT_EQ(Page(), "GamePage");
    EXPECT_EQ(ScoresInSight(), 0);

    // A new board while scores float (a restart from the pause card) starts clean too.
    TapPair();
    ASSERT_EQ(ScoresInSight(), 1);
    w.Tap(w.scene().Find("PauseButton"));
    w.Advance(0.5);
    TapNamed("ReplayButton");
    ASSERT_EQ(Page(), "GamePage");
    EXPECT_EQ(ScoresInSight(), 0);

    // And the failed card: the time runs out shortly after a pair.
    TapPair();
    Play()->timeCurrent = 0.05f;
    w.Advance(0.2);
    ASSERT_EQ(Page(), "LevelFailed");
    EXPECT_EQ(ScoresInSight(), 0);
}

TEST_F(GamePageFeedbackTest, TheResultCardWaitsUntilTheLastPairHasVanishedAndTheLevelEndsOnce) {
    PressPlay();
    const Level level = *Play()->currentLevel;
    const int pairs = level.width * level.height / 2;
    for (int p = 0; p < pairs - 1; ++p) {
        TapPair();
        w.Advance(2.0);
    }
    auto [a, b] = Pair(true);
    ASSERT_NE(a, nullptr);
    GameObject* lastA = a->gameObject();
    GameObject* lastB = b->gameObject();
    w.Tap(lastA);
    w.Tap(lastB);

    // The level is over at once: page, grade and flag; only the card waits.
    ASSERT_EQ(Page(), "LevelCompleted");
    EXPECT_FALSE(Play()->isPlay);
    EXPECT_FALSE(Play()->levelInProgress());
    EXPECT_EQ(MissionManager::Instance()->GetLevelState(0, 0), Play()->levelState);
    EXPECT_EQ(MissionManager::Instance()->GetLevelState(1, 0), LevelState::IsOpen);
    auto* complete = LevelCompletePanel::Instance();
    EXPECT_TRUE(complete->isHolding());
    EXPECT_EQ(w.scene().Find("NextButton"), nullptr) << "the card covers the board at once";
    EXPECT_TRUE(lastA->activeSelf() && lastB->activeSelf()) << "the last pair is still seen";

    // Taps and the back key while it waits reach nothing, and no clock runs.
    const float left = Play()->timeCurrent;
    w.TapAt({0, 0});
    w.TapAt({0, -160 + 40});  // where the card's next-level button will be
    w.PressBack();
    w.Advance(0.3);
    EXPECT_FALSE(lastA->activeSelf()) << "the pair has vanished";
    EXPECT_EQ(Page(), "LevelCompleted");
    EXPECT_EQ(MissionManager::Instance()->LevelCurrentID, 0);
    EXPECT_FLOAT_EQ(Play()->timeCurrent, left);
    EXPECT_EQ(w.scene().Find("NextButton"), nullptr);

    w.Advance(complete->revealDelay);
    EXPECT_FALSE(complete->isHolding());
    ASSERT_NE(w.scene().Find("NextButton"), nullptr);
    w.Advance(0.4);  // its show clip
    const auto shots = w.audio().OneShots();
    EXPECT_EQ(std::count(shots.begin(), shots.end(), std::string("completed#0")), 1) << "the level ended once";
    EXPECT_EQ(Page(), "LevelCompleted");
    // The stars and count-up begin once the card is seen.
    EXPECT_NE(Label("ScoreValue"), "0");
    TapNamed("NextButton");
    EXPECT_EQ(Page(), "GamePage");
    EXPECT_EQ(MissionManager::Instance()->LevelCurrentID, 1);
}

TEST_F(GamePageFeedbackTest, TheTimeBarTurnsRedAndBeatsInTheLastTenth) {
    PressPlay();
    auto* display = w.scene().Find("GamePanel")->GetComponent<GamePanel>();
    engine::Image* bar = display->timeProgress.get();
    ASSERT_NE(bar, nullptr);
    const engine::Color normal = bar->color;
    EXPECT_FALSE(display->isLowTime());
    Play()->timeCurrent = Play()->timePlay * 0.12f;
    w.Advance(0.5);
    EXPECT_EQ(bar->color, normal);
    Play()->timeCurrent = Play()->timePlay * 0.09f;
    w.Step(1);
    EXPECT_TRUE(display->isLowTime());
    EXPECT_EQ(bar->color, display->warningColor);
    float tallest = 1.0f;
    for (int f = 0; f < 30; ++f) {
        w.Step(1);
        tallest = std::max(tallest, bar->gameObject()->transform.localScale.y);
    }
    EXPECT_GT(tallest, 1.2f) << "the bar beats";
    // A new start gives the bar its colour and size back.
    w.Tap(w.scene().Find("PauseButton"));
    w.Advance(0.5);
    TapNamed("ReplayButton");
    w.Step(1);
    EXPECT_FALSE(display->isLowTime());
    EXPECT_EQ(bar->color, normal);
    EXPECT_EQ(bar->gameObject()->transform.localScale.y, 1.0f);
}

}  // namespace
