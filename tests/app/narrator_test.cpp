// What the game says for a screen reader: the pages, a refused pair, the banner's slide, and the time in
// the last tenth of a level once as it starts and then every ten seconds, on the fixed step.
#include "app/scene/narrator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/cell_item.h"
#include "board/game_controller.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "play/game_mgr.h"
#include "support/headless_world.h"
#include "support/shipped_scene.h"
#include "ui/event_dispatcher.h"
#include "ui/ui_manager.h"

namespace {

class NarratorTest : public ::testing::Test {
protected:
    testing_support::HeadlessWorld w;

    void SetUp() override {
        EventDispatcher::ClearAllListener();
        testing_support::BuildShippedScene();
        w.Step(1);
        w.Tap(w.scene().Find("PlayButton"));
        w.Step(1);
    }
    std::vector<std::string> Said(const std::string& part) {
        std::vector<std::string> out;
        for (const auto& line : w.world().announcements().kept())
            if (line.find(part) != std::string::npos) out.push_back(line);
        return out;
    }
};

TEST_F(NarratorTest, SaysThePagesTheBannerAndARefusedPair) {
    EXPECT_EQ(Said("Start page").size(), 1u);
    EXPECT_EQ(Said("Level in play").size(), 1u);
    EXPECT_EQ(Said("Level 1. Tiles stay put").size(), 1u) << "the banner, with the level it names";
    const auto& tiles = GameController::Instance()->cellItems;
    CellItem* a = tiles[0].get();
    CellItem* b = nullptr;
    for (const auto& t : tiles)
        if (t && t->cellType != a->cellType) b = t.get();
    ASSERT_NE(b, nullptr);
    w.Tap(a->gameObject());
    w.Tap(b->gameObject());
    w.Step(2);
    EXPECT_EQ(Said("Not a pair").size(), 1u);
    EXPECT_TRUE(Said("Pair removed").empty());
}

TEST_F(NarratorTest, InTheLastTenthTheTimeIsSaidOnceAsItStartsThenEveryTenSeconds) {
    GameMgr* play = GameMgr::Instance();
    play->timePlay = 300.0f;  // a last tenth of 30 s
    play->timeCurrent = 34.0f;
    w.Advance(3.5);
    EXPECT_TRUE(Said("seconds left").empty()) << "not before the last tenth";
    w.Advance(30.5);  // past the end: the level is lost
    EXPECT_EQ(Said("seconds left"), (std::vector<std::string>{"30 seconds left", "20 seconds left", "10 seconds left"}));
    w.Advance(3.0);  // the card follows the time's end
    EXPECT_EQ(Said("Level lost").size(), 1u);
}

}  // namespace
