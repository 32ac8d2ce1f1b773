// The real game played from the keyboard alone, headless: Tab and Enter from the start page, the arrows
// over the board, H and S, a dialog taking the focus, and what the game says for a screen reader.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "board/cell_item.h"
#include "board/game_controller.h"
#include "engine/focus_navigator.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "play/game_mgr.h"
#include "progress/game_data_mgr.h"
#include "support/headless_world.h"
#include "support/shipped_scene.h"
#include "ui/dialog_message.h"
#include "ui/event_dispatcher.h"
#include "ui/ui_manager.h"

namespace {

using engine::Key;

class KeyboardPlayTest : public ::testing::Test {
protected:
    testing_support::HeadlessWorld w;

    void SetUp() override {
        EventDispatcher::ClearAllListener();
        testing_support::BuildShippedScene();
        w.Step(1);
    }

    static std::string Page() { return UIManager::Instance()->GetCurrentPage(); }
    static GameController* Board() { return GameController::Instance(); }
    engine::FocusNavigator& focus() { return w.world().focus(); }
    std::string Focused() { return focus().focused() ? focus().focused()->name : "(none)"; }

    void Press(Key key) {
        w.world().QueueKeyDown(key);
        w.Step();
    }
    // Tab until the named control has the focus.
    void TabTo(const std::string& name) {
        for (int i = 0; i < 40 && Focused() != name; ++i) Press(Key::Tab);
        ASSERT_EQ(Focused(), name) << "on " << Page();
    }
    // Onto the board with Tab, then the arrows towards the tile, as a player finds it.
    void ArrowTo(const engine::GameObject* tile) {
        for (int i = 0; i < 40 && !engine::FocusNavigator::GridOf(focus().focused()); ++i) Press(Key::Tab);
        // Across first, then along the column; a press that gets no nearer (a column of holes skipped
        // past the tile's row) turns the preference round, as a player would.
        bool across = true;
        for (int i = 0; i < 60 && focus().focused() != tile; ++i) {
            const engine::Vec2 from = focus().focused()->CanvasRect().center();
            const engine::Vec2 to = tile->CanvasRect().center();
            const float dx = to.x - from.x, dy = to.y - from.y;
            const bool horizontal = std::fabs(dx) > 1.0f && (across || std::fabs(dy) <= 1.0f);
            if (horizontal) Press(dx > 0 ? Key::Right : Key::Left);
            else Press(dy > 0 ? Key::Up : Key::Down);
            const engine::Vec2 now = focus().focused()->CanvasRect().center();
            if (std::fabs(to.x - now.x) + std::fabs(to.y - now.y) >= std::fabs(dx) + std::fabs(dy)) across = !across;
        }
        ASSERT_EQ(focus().focused(), tile);
    }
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
    bool Said(const std::string& part) {
        for (const auto& line : w.world().announcements().kept())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(KeyboardPlayTest, ALevelIsWonWithTheKeysAlone) {
    ASSERT_EQ(Page(), "StartPage");
    TabTo("PlayButton");
    Press(Key::Enter);
    ASSERT_EQ(Page(), "GamePage");
    w.Advance(0.5);
    for (int p = 0; !Board()->cellItems.empty() && p < 100; ++p) {
        auto [a, b] = ConnectablePair();
        if (!a) {
            w.Advance(0.3);  // a dead board is being shuffled
            continue;
        }
        const size_t before = Board()->cellItems.size();
        engine::GameObject* second = b->gameObject();
        ArrowTo(a->gameObject());
        Press(Key::Space);
        ArrowTo(second);
        Press(Key::Enter);
        ASSERT_EQ(Board()->cellItems.size(), before - 2) << "pair " << p;
        w.Advance(0.5);  // the tiles slide; the focus moves on to a tile still there
        ASSERT_TRUE(Board()->cellItems.empty() || engine::FocusNavigator::GridOf(focus().focused()));
    }
    w.Advance(1.5);
    ASSERT_EQ(Page(), "LevelCompleted");
    TabTo("NextButton");
    Press(Key::Enter);
    EXPECT_EQ(Page(), "GamePage");

    EXPECT_TRUE(Said("Start page"));
    EXPECT_TRUE(Said("Level in play"));
    EXPECT_TRUE(Said("Pair removed, "));
    EXPECT_TRUE(Said("Pair removed, none left"));
    EXPECT_TRUE(Said("Level cleared"));
}

TEST_F(KeyboardPlayTest, HAndSPressHintAndShuffleOnTheGamePageOnly) {
    const int hints = GameDataMgr::Hint();
    const int swaps = GameDataMgr::Swap();
    Press(Key::H);
    Press(Key::S);
    EXPECT_EQ(GameDataMgr::Hint(), hints) << "not on the start page";
    TabTo("PlayButton");
    Press(Key::Enter);
    ASSERT_EQ(Page(), "GamePage");
    w.Advance(0.5);
    Press(Key::H);
    EXPECT_EQ(GameDataMgr::Hint(), hints - 1);
    Press(Key::S);
    EXPECT_EQ(GameDataMgr::Swap(), swaps - 1);

    Press(Key::Escape);  // the pause card covers the board and its controls
    ASSERT_EQ(Page(), "PausePage");
    w.Advance(0.5);
    Press(Key::H);
    Press(Key::S);
    EXPECT_EQ(GameDataMgr::Hint(), hints - 1);
    EXPECT_EQ(GameDataMgr::Swap(), swaps - 1);
}

TEST_F(KeyboardPlayTest, ADialogTakesTheFocusAnswersAfterItSettlesAndGivesTheFocusBack) {
    TabTo("MissionsButton");
    Press(Key::Escape);  // asks whether to leave
    w.Step();
    DialogMessage* dialog = DialogMessage::Instance();
    ASSERT_TRUE(dialog->dialogPanel->activeInHierarchy());
    EXPECT_TRUE(Focused() == "NoButton" || Focused() == "YesButton" || Focused() == "CloseButton") << Focused();
    TabTo("NoButton");
    Press(Key::Enter);  // still inside its first quarter second: a tap would not answer, nor does the key
    EXPECT_TRUE(dialog->dialogPanel->activeInHierarchy());
    w.Advance(0.3);
    TabTo("NoButton");
    Press(Key::Enter);
    w.Advance(0.5);
    EXPECT_FALSE(dialog->dialogPanel->activeInHierarchy());
    EXPECT_FALSE(w.world().quitRequested());
    EXPECT_EQ(Focused(), "MissionsButton");
}

}  // namespace
