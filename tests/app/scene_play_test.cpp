// The real game scene played headless: the Play button starts the first level, tapping connectable pairs
// clears it onto the level-complete page with the board's score, and an untouched level runs out of time.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>

#include "app/demo_bot.h"
#include "app/scene/game_scene.h"
#include "board/game_controller.h"
#include "engine/game_object.h"
#include "engine/widgets/text.h"
#include "play/game_mgr.h"
#include "play/level_failed_panel.h"
#include "progress/mission_manager.h"
#include "support/headless_world.h"
#include "support/shipped_scene.h"
#include "ui/event_dispatcher.h"
#include "ui/ui_manager.h"

namespace {

using testing_support::HeadlessWorld;

class ScenePlayTest : public ::testing::Test {
protected:
    HeadlessWorld w;

    void SetUp() override {
        testing_support::BuildShippedScene();
        w.Step(1);  // the default page comes up
    }

    static std::string Page() { return UIManager::Instance()->GetCurrentPage(); }
    static GameController* Board() { return GameController::Instance(); }
    static GameMgr* Play() { return GameMgr::Instance(); }

    void PressPlay() {
        ASSERT_EQ(Page(), "StartPage");
        engine::GameObject* button = w.scene().Find("PlayButton");
        ASSERT_NE(button, nullptr);
        w.Tap(button);
        ASSERT_EQ(Page(), "GamePage");
    }

    // The first pair in reading order that the connection test joins, or none.
    static std::pair<CellItem*, CellItem*> ConnectablePair() {
        const auto& tiles = Board()->cellItems;
        for (size_t i = 0; i < tiles.size(); ++i)
            for (size_t j = i + 1; j < tiles.size(); ++j) {
                CellItem* a = tiles[i].get();
                CellItem* b = tiles[j].get();
                if (a && b && a->cellType == b->cellType && Board()->CheckPath(a, b)) return {a, b};
            }
        return {nullptr, nullptr};
    }

    std::string Label(const std::string& name) {
        engine::GameObject* label = w.scene().Find(name);
        auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "(no " + name + " label)";
    }
    static std::string FourDigits(int score) {
        std::string digits = std::to_string(score);
        return std::string(digits.size() < 4 ? 4 - digits.size() : 0, '0') + digits;
    }
    std::string ScoreLabel() { return Label("ScoreCount"); }
};

TEST_F(ScenePlayTest, PlayButtonStartsTheFirstLevelAndTappingPairsClearsIt) {
    PressPlay();
    const Level& level = *Play()->currentLevel;
    EXPECT_EQ(MissionManager::Instance()->MissionCurrentID, 0);
    EXPECT_EQ(MissionManager::Instance()->LevelCurrentID, 0);
    ASSERT_EQ(Board()->cellItems.size(), static_cast<size_t>(level.width * level.height));
    EXPECT_FLOAT_EQ(Play()->timePlay, static_cast<float>(level.width * level.height * 2));  // Idle: 2 s a tile
    // The game page came up before the start's posts, so the bar above the board shows them.
    EXPECT_EQ(Label("LevelCount"), "1");
    EXPECT_EQ(ScoreLabel(), "0000");

    // One pair every 2 s of play: the 1.5 s streak window is always closed, so every pair is worth 10.
    const int pairs = level.width * level.height / 2;
    int expected = 0;
    for (int p = 0; p < pairs; ++p) {
        auto [a, b] = ConnectablePair();
        ASSERT_NE(a, nullptr) << "no connectable pair left after " << p << " pairs";
        const int tilesBefore = static_cast<int>(Board()->cellItems.size());
        w.Tap(a->gameObject());
        w.Tap(b->gameObject());
        ASSERT_EQ(static_cast<int>(Board()->cellItems.size()), tilesBefore - 2) << "pair " << p << " not removed";
        expected += 10;
        if (p + 1 < pairs) {
            EXPECT_EQ(Play()->scoreTotal, expected);
            EXPECT_EQ(ScoreLabel(), FourDigits(expected));
            w.Advance(2.0);  // the streak window closes; the map rebuild and any free shuffle are done
        }
    }
    EXPECT_EQ(Page(), "LevelCompleted");
    EXPECT_FALSE(Play()->isPlay);
    EXPECT_EQ(Play()->scoreTotal, expected);
    EXPECT_EQ(ScoreLabel(), FourDigits(expected));
    EXPECT_TRUE(w.log().Contains(engine::LogLevel::Info, std::to_string(expected)));
    EXPECT_EQ(Board()->totalScore, 0);

    // The next level: the same board size with sliding tiles, from a score of 0.
    w.Advance(1.0);  // the card waits for the last pair to vanish, then plays its show clip
    engine::GameObject* next = w.scene().Find("NextButton");
    ASSERT_NE(next, nullptr);
    w.Tap(next);
    EXPECT_EQ(Page(), "GamePage");
    EXPECT_EQ(MissionManager::Instance()->LevelCurrentID, 1);
    EXPECT_EQ(Play()->moveMode, MoveMode::Left);
    EXPECT_EQ(Label("LevelCount"), "2");
    EXPECT_EQ(ScoreLabel(), "0000");
    EXPECT_FLOAT_EQ(Play()->timePlay, static_cast<float>(level.width * level.height * 3));
}

TEST_F(ScenePlayTest, QuickPairsBuildTheComboStreakOnTheRealBoard) {
    PressPlay();
    const Level& level = *Play()->currentLevel;
    const int pairs = level.width * level.height / 2;
    // Pairs well inside the 1.5 s window: 10, 20, 30, ... capped at 80.
    int expected = 0;
    for (int p = 0; p < pairs; ++p) {
        auto [a, b] = ConnectablePair();
        if (!a) {
            w.Advance(0.2);  // a dead board is shuffled 0.1 s after the removal
            std::tie(a, b) = ConnectablePair();
        }
        ASSERT_NE(a, nullptr) << "no connectable pair left after " << p << " pairs";
        w.Tap(a->gameObject());
        w.Tap(b->gameObject());
        expected += 10 * std::min(p + 1, 8);  // the first pair counts one
        w.Advance(0.2);
    }
    EXPECT_EQ(Page(), "LevelCompleted");
    EXPECT_EQ(Play()->scoreTotal, expected);
    EXPECT_EQ(ScoreLabel(), FourDigits(expected));
}

TEST_F(ScenePlayTest, UntouchedLevelEndsOnTheFailedPageWhenTheTimeRunsOut) {
    PressPlay();
    const double full = Play()->timePlay;
    // The frame of the Play tap already counted once.
    w.Advance(full - 2 * HeadlessWorld::kStep);
    EXPECT_EQ(Page(), "GamePage");
    EXPECT_TRUE(Play()->isPlay);
    w.Step(2);
    EXPECT_EQ(Page(), "LevelFailed");
    EXPECT_FALSE(Play()->isPlay);
    EXPECT_LE(Play()->timeCurrent, 0.0f);
    EXPECT_EQ(LevelFailedPanel::Instance()->titleText->text, "Time's up!");
    const auto shots = w.audio().OneShots();
    EXPECT_EQ(std::count(shots.begin(), shots.end(), std::string("timeout#0")), 1) << "one warning as the bar ran low";
    EXPECT_EQ(LevelFailedPanel::Instance()->levelText->text, "1");
    // The failed page offers a replay, which starts the same level again with full time.
    engine::GameObject* replay = w.scene().Find("ReplayButton");
    ASSERT_NE(replay, nullptr);
    w.Advance(0.5);  // the result card's show clip
    w.Tap(replay);
    EXPECT_EQ(Page(), "GamePage");
    EXPECT_TRUE(Play()->isPlay);
    EXPECT_EQ(ScoreLabel(), "0000");
}

}  // namespace

// The failed card's word fits how far the player got: "So close" only near the end of the board.
TEST_F(ScenePlayTest, TheFailedCardsWordFitsHowFarThePlayerGot) {
    struct Case {
        int cleared;  // of the first level's 8 pairs
        const char* word;
    };
    const Case cases[] = {
        {0, "Every pair counts. Try again?"},
        {1, "A good start. Try again?"},
        {4, "More than halfway. Once more?"},
        {7, "So close. Once more?"},
    };
    PressPlay();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cleared);
        ASSERT_EQ(Board()->cellItems.size(), 16u);
        for (int p = 0; p < c.cleared; ++p) {
            auto [a, b] = ConnectablePair();
            if (!a) {
                w.Advance(0.2);
                std::tie(a, b) = ConnectablePair();
            }
            ASSERT_NE(a, nullptr);
            w.Tap(a->gameObject());
            w.Tap(b->gameObject());
            w.Advance(0.2);
        }
        w.Advance(Play()->timeCurrent + 0.1);
        ASSERT_EQ(Page(), "LevelFailed");
        EXPECT_EQ(Label("Subtitle"), c.word);
        w.Tap(w.scene().Find("ReplayButton"));
        ASSERT_EQ(Page(), "GamePage");
    }
}

TEST_F(ScenePlayTest, PauseStopsTheCountdownAndResumeCarriesOn) {
    PressPlay();
    w.Advance(1.0);
    engine::GameObject* pause = w.scene().Find("PauseButton");
    ASSERT_NE(pause, nullptr);
    w.Tap(pause);
    EXPECT_EQ(Page(), "PausePage");
    EXPECT_FALSE(Play()->isPlay);
    const float left = Play()->timeCurrent;
    w.Advance(5.0);
    EXPECT_FLOAT_EQ(Play()->timeCurrent, left);
    engine::GameObject* resume = w.scene().Find("ResumeButton");
    ASSERT_NE(resume, nullptr);
    w.Tap(resume);
    EXPECT_EQ(Page(), "GamePage");
    EXPECT_TRUE(Play()->isPlay);
    w.Advance(1.0);
    EXPECT_LT(Play()->timeCurrent, left);
}

// The bot takes "Next level" while the result card's stars still burst. Each burst ends and goes back
// all the same, so however many levels are played the scene holds no more than one burst per star.
TEST_F(ScenePlayTest, ResultCardBurstsDoNotPileUpOverManyLevels) {
    auto* bot = engine::GameObject::Create("DemoBot")->AddComponent<DemoBot>();
    for (int second = 1; second <= 80; ++second) {
        w.Step(60);
        int bursts = 0;
        w.scene().Walk([&bursts](engine::GameObject& object) { bursts += object.name == "StarBurst"; }, true);
        ASSERT_LE(bursts, 3) << "after " << second << " s, " << bot->levelsWon() << " levels won";
    }
    EXPECT_GE(bot->levelsWon(), 8);
}

TEST_F(ScenePlayTest, DemoBotWinsTheFirstMissionsLevelsInEveryMoveMode) {
    auto* bot = engine::GameObject::Create("DemoBot")->AddComponent<DemoBot>();
    // Seven 4 x 4 levels, one per move mode; a minute and a half of play is plenty for the bot's pace.
    bool overlap = false;
    for (int frame = 0; frame < 60 * 150 && bot->levelsWon() < 7 && !overlap; ++frame) {
        w.Step(1);
        const auto& tiles = Board()->cellItems;
        for (size_t i = 0; i < tiles.size(); ++i)
            for (size_t j = i + 1; j < tiles.size(); ++j)
                overlap = overlap || (tiles[i]->posX == tiles[j]->posX && tiles[i]->posY == tiles[j]->posY);
    }
    EXPECT_FALSE(overlap) << "two tiles on one cell";
    EXPECT_EQ(bot->levelsWon(), 7);
    EXPECT_EQ(bot->levelsLost(), 0);
    EXPECT_EQ(MissionManager::Instance()->LevelCurrentID, 6);
}

// A card on its way out (its 0.2 s hide clip) takes no taps: they reach what is really in front.
class ClosingCardTest : public ScenePlayTest {
protected:
    engine::GameObject* CardButton(const std::string& panel, const std::string& button) {
        engine::GameObject* root = w.scene().Find(panel);
        engine::GameObject* card = root ? root->FindChild("Card") : nullptr;
        return card ? card->FindChild(button) : nullptr;
    }
    // Returns the pause card's "Home" button, found while the card is up.
    engine::GameObject* PauseAndResume() {
        w.Tap(w.scene().Find("PauseButton"));
        EXPECT_EQ(Page(), "PausePage");
        w.Advance(0.5);  // the card is fully in
        engine::GameObject* home = CardButton("PausePanel", "HomeButton");
        engine::GameObject* resume = CardButton("PausePanel", "ResumeButton");
        EXPECT_NE(resume, nullptr);
        if (resume) w.Tap(resume);
        EXPECT_EQ(Page(), "GamePage");
        EXPECT_TRUE(Play()->isPlay);
        return home;
    }
};

TEST_F(ClosingCardTest, ADoubleTapOnNextLevelStartsOneLevel) {
    PressPlay();
    Play()->LeveFinish(0);
    ASSERT_EQ(Page(), "LevelCompleted");
    w.Advance(1.0);  // the card waits, then comes in
    engine::GameObject* next = CardButton("LevelCompletedPanel", "NextButton");
    ASSERT_NE(next, nullptr);
    w.Tap(next);
    ASSERT_EQ(MissionManager::Instance()->LevelCurrentID, 1);
    w.Tap(next);  // the next frame, while the card fades out
    EXPECT_EQ(MissionManager::Instance()->LevelCurrentID, 1) << "the second tap skipped a level";
    // Both taps in one frame, as a quick finger on a slow frame.
    Play()->LeveFinish(0);
    w.Advance(1.0);
    const engine::Vec2 at = next->CanvasRect().center();
    for (int i = 0; i < 2; ++i) {
        w.world().QueuePointer({engine::RawPointerEvent::Type::Down, 0, at});
        w.world().QueuePointer({engine::RawPointerEvent::Type::Up, 0, at});
    }
    w.Step(1);
    EXPECT_EQ(MissionManager::Instance()->LevelCurrentID, 2);
    EXPECT_EQ(Page(), "GamePage");
}

TEST_F(ClosingCardTest, HomeOnTheClosingPauseCardIsNotTaken) {
    PressPlay();
    engine::GameObject* home = PauseAndResume();
    ASSERT_NE(home, nullptr);
    w.Tap(home);  // just after resuming: the card is still fading out
    EXPECT_EQ(Page(), "GamePage");
    EXPECT_TRUE(Play()->isPlay);
    w.Advance(1.0);
    EXPECT_FALSE(home->activeInHierarchy());
    EXPECT_EQ(Page(), "GamePage");
    EXPECT_FALSE(
        w.log().Contains(engine::LogLevel::Warning, "PostEvent, event : UpdateTime, no listener for this event"));
}

TEST_F(ClosingCardTest, TilesTakeTapsAtOnceAfterResuming) {
    PressPlay();
    PauseAndResume();
    auto [a, b] = ConnectablePair();
    ASSERT_NE(a, nullptr);
    const size_t before = Board()->cellItems.size();
    w.Tap(a->gameObject());
    EXPECT_EQ(Board()->firstSelected.get(), a) << "the first tap after resuming was lost";
    w.Tap(b->gameObject());
    EXPECT_EQ(Board()->cellItems.size(), before - 2);
}

TEST_F(ClosingCardTest, PausingAgainDuringTheFadeKeepsThePauseCard) {
    PressPlay();
    PauseAndResume();
    w.Tap(w.scene().Find("PauseButton"));  // the card is still fading out
    ASSERT_EQ(Page(), "PausePage");
    w.Advance(1.0);
    engine::GameObject* resume = CardButton("PausePanel", "ResumeButton");
    EXPECT_TRUE(resume->activeInHierarchy()) << "a paused game without its card";
    EXPECT_FLOAT_EQ(w.scene().Find("PausePanel")->alpha, 1.0f);
    w.Tap(resume);
    EXPECT_EQ(Page(), "GamePage");
    EXPECT_TRUE(Play()->isPlay);
}
