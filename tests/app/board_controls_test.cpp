// The hint and shuffle controls of the real game page: where they stand, what their badges show, and
// what a tap on each does.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "app/scene/game_scene.h"
#include "board/game_controller.h"
#include "engine/game_object.h"
#include "engine/tween.h"
#include "engine/widgets/text.h"
#include "progress/game_data_mgr.h"
#include "support/headless_world.h"
#include "support/shipped_scene.h"
#include "ui/event_dispatcher.h"
#include "ui/ui_manager.h"

namespace {

// Each test begins on the game page, half a second after a tap on Play, so the controls and tiles
// are up. The helpers read what a player would see: a badge's text and how many tiles blink. The
// tests then check the controls' place on the canvas, their captions, and what a tap does to the
// wallet, the badges and the board.
class BoardControlsTest : public ::testing::Test {
protected:
    testing_support::HeadlessWorld w;

    void SetUp() override {
        testing_support::BuildShippedScene();
        w.Step(1);
        w.Tap(w.scene().Find("PlayButton"));
        ASSERT_EQ(UIManager::Instance()->GetCurrentPage(), "GamePage");
        w.Advance(0.5);
    }

    engine::GameObject* Control(const std::string& name) {
        engine::GameObject* control = w.scene().Find(name);
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value; callers may therefore get null.
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    // Any missing link gives "(no badge)", so a comparison fails with readable text instead of a
    // null access.
    std::string Badge(const std::string& name) {
        engine::GameObject* control = Control(name);
        engine::GameObject* badge = control ? control->FindChild("Badge") : nullptr;
        engine::GameObject* count = badge ? badge->FindChild("Count") : nullptr;
        auto* text = count ? count->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "(no badge)";
    }
    // A tile counts as blinking while a tween runs on its background image.
    static int Blinking() {
        int n = 0;
        for (const auto& tile : GameController::Instance()->cellItems)
            if (engine::Tweens::CountTweensOf(tile->backgroundImage.get()) > 0) ++n;
        return n;
    }
};

// The comparisons are strict, so rectangles that only share an edge do not overlap: one spanning 0
// to 10 and one starting at 10 give 10 < 10, which is false.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The canvas is 1080 units wide with 0 at its centre, hence the limits of -540 and 540, and its
// bottom edge is at -960. The minimum of 108 is a tenth of that width.
TEST_F(BoardControlsTest, BothControlsAreWideEnoughOnScreenAndClearOfTheBoard) {
    const engine::Rect board = w.scene().Find("Board")->CanvasRect();
    const engine::Rect hint = Control("HintButton")->CanvasRect();
    const engine::Rect shuffle = Control("ShuffleButton")->CanvasRect();
    for (const engine::Rect& r : {hint, shuffle}) {
        EXPECT_GE(r.width, 108.0f);
        EXPECT_GE(r.height, 108.0f);
        EXPECT_GE(r.x, -540.0f);
        EXPECT_LE(r.x + r.width, 540.0f);
        EXPECT_GE(r.y, -960.0f);
        EXPECT_FALSE(Overlap(r, board));
    }
    EXPECT_FALSE(Overlap(hint, shuffle));
}

// The Shuffle control names the action; its badge counts what pays for it, the swaps the game's messages
// speak of.
TEST_F(BoardControlsTest, EachBadgeSaysWhatItCounts) {
    const std::pair<const char*, const char*> cases[] = {{"HintButton", "hints"}, {"ShuffleButton", "swaps"}};
    for (const auto& [control, caption] : cases) {
        engine::GameObject* text = Control(control)->FindChild("Badge")->FindChild("Caption");
        ASSERT_NE(text, nullptr) << control;
        EXPECT_EQ(text->GetComponent<engine::Text>()->text, caption);
    }
}

TEST_F(BoardControlsTest, BadgesShowTheWalletAndFollowATap) {
    EXPECT_EQ(Badge("HintButton"), std::to_string(GameDataMgr::Hint()));
    EXPECT_EQ(Badge("ShuffleButton"), std::to_string(GameDataMgr::Swap()));
    const int hints = GameDataMgr::Hint();
    const int swaps = GameDataMgr::Swap();
    // Both must be above zero, or the taps below would have nothing to spend.
    ASSERT_GT(hints, 0);
    ASSERT_GT(swaps, 0);

    w.Tap(Control("HintButton"));
    EXPECT_EQ(GameDataMgr::Hint(), hints - 1);
    EXPECT_EQ(Badge("HintButton"), std::to_string(hints - 1));
    // A hint marks one pair, so exactly two tiles blink.
    EXPECT_EQ(Blinking(), 2);

    w.Tap(Control("ShuffleButton"));
    EXPECT_EQ(GameDataMgr::Swap(), swaps - 1);
    EXPECT_EQ(Badge("ShuffleButton"), std::to_string(swaps - 1));
    // The shuffle is tapped while the hinted pair still blinks, and must end that blinking as well
    // as take one swap.
    EXPECT_EQ(Blinking(), 0);
    EXPECT_TRUE(GameController::Instance()->CheckAnswerPlain());
}

}  // namespace
