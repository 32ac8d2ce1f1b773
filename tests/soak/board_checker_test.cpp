// The soak's board rules on the real scene: a board as the game deals it breaks none, and each fault
// the soak hunts for, made by hand on a dealt board, is reported.
#include "board_checker.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "app/scene/game_scene.h"
#include "board/game_controller.h"
#include "play/game_mgr.h"
#include "progress/mission_manager.h"
#include "support/headless_world.h"
#include "support/shipped_scene.h"
#include "ui/event_dispatcher.h"
#include "ui/ui_manager.h"

namespace {

// Deals a real level on the shipped scene and has the soak's checker look at the board after each
// frame. One test expects no violation in 30 frames; the parameterised one runs two frames,
// damages the board with its row's function and expects the row's words among the violations after
// 12 more. The checker is a member, so its record carries over between the Run calls of one test
// and starts empty in the next. Board() follows the controller's instance pointer, so the scene
// has to be built first.
class BoardCheckerTest : public ::testing::Test {
protected:
    testing_support::HeadlessWorld w;
    soak::BoardChecker checker{3};

    void SetUp() override {
        testing_support::BuildShippedScene();
        w.Step(1);
        // Chosen before PlayGameFromLevel, which takes no level argument and plays the current
        // one.
        MissionManager::Instance()->LevelCurrentID = 7;  // 4x6, tiles standing still
        GameMgr::Instance()->PlayGameFromLevel();
    }

    static GameController& Board() { return *GameController::Instance(); }
    // Frames as the soak runs them, each looked at by the checker.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            w.Step(1);
            checker.AfterFrame(Board(), *GameMgr::Instance(), UIManager::Instance()->GetCurrentPage(),
                               static_cast<float>(testing_support::HeadlessWorld::kStep));
        }
    }
    // Looks for a part of the message, so a row need not spell out the details around its words.
    bool Reported(const std::string& words) const {
        for (const std::string& v : checker.violations())
            if (v.find(words) != std::string::npos) return true;
        return false;
    }
};

TEST_F(BoardCheckerTest, ADealtBoardBreaksNoRule) {
    Run(30);
    // front() on an empty list would be undefined, but gtest evaluates the streamed text only when
    // the check fails, and then the list has an entry.
    EXPECT_TRUE(checker.violations().empty()) << checker.violations().front();
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits
// only.
struct Fault {
    const char* name;
    std::function<void(GameController&)> make;
    const char* reported;
};

class BoardFaultTest : public BoardCheckerTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(BoardFaultTest, IsReported) {
    Run(2);
    GetParam().make(Board());
    Run(12);
    EXPECT_TRUE(Reported(GetParam().reported))
        << "expected \"" << GetParam().reported << "\", got "
        << (checker.violations().empty() ? "nothing" : checker.violations().front());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BoardFaultTest,
    ::testing::Values(
        Fault{"TwoTilesOnOneCell",
              [](GameController& b) {
                  b.cellItems[1]->posX = b.cellItems[0]->posX;
                  b.cellItems[1]->posY = b.cellItems[0]->posY;
              },
              "two tiles stand on"},
        Fault{"ATileOnTheBorder", [](GameController& b) { b.cellItems.back()->posY = 0; }, "outside the inner cells"},
        Fault{"TheListOutOfOrder", [](GameController& b) { std::swap(b.cellItems[0], b.cellItems[5]); },
              "reading order"},
        Fault{"AnOddCount", [](GameController& b) { b.cellItems.pop_back(); }, "odd tile count"},
        Fault{"AStaleMap", [](GameController& b) { b.cellDatas[1][1].cellType = -1; }, "after the rebuild the map"},
        Fault{"ACountdownPastItsEnd",
              [](GameController&) {
                  GameMgr::Instance()->isPlay = false;  // stopped, so the level does not end itself
                  GameMgr::Instance()->timeCurrent = -1.0f;
              },
              "runs on with"}),
    [](const ::testing::TestParamInfo<Fault>& param) { return std::string(param.param.name); });

}  // namespace
