// The keyboard focus: Tab order, arrows over a grid of tiles, Enter as a tap through the same handlers,
// the ring's showing, and what a key must not reach (covered controls, a full-screen layer).
#include "engine/focus_navigator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/focus_grid.h"
#include "engine/widgets/image.h"
#include "engine/widgets/key_shortcut.h"
#include "engine/widgets/scroll_picker.h"
#include "engine/world.h"
#include "support/headless_world.h"

using namespace engine;

namespace {

class FocusNavigatorTest : public ::testing::Test {
protected:
    GameObject* MakeButton(const std::string& name, Vec2 at, GameObject* parent = nullptr, Vec2 size = {100, 100}) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform.localPosition = {at.x, at.y, 0};
        go->transform.sizeDelta = size;
        go->AddComponent<Image>();
        go->AddComponent<Button>()->onClick.AddListener([this, name] { clicks.push_back(name); });
        return go;
    }
    void Press(Key key) {
        w.world().QueueKeyDown(key);
        w.Step();
    }
    FocusNavigator& focus() { return w.world().focus(); }
    std::string Focused() { return focus().focused() ? focus().focused()->name : "(none)"; }
    GameObject* Ring() {
        for (GameObject* root : w.scene().roots())
            if (root->name == "FocusRing") return root;
        return nullptr;
    }

    testing_support::HeadlessWorld w;
    std::vector<std::string> clicks;
};

TEST_F(FocusNavigatorTest, TabWalksTheControlsInReadingOrderAndWraps) {
    // Made out of order; the top row's right control sits a little lower, still in the same row.
    MakeButton("Bottom", {0, -400});
    MakeButton("TopRight", {200, 380});
    MakeButton("TopLeft", {-200, 400});
    w.Step();
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        Press(Key::Tab);
        seen.push_back(Focused());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"TopLeft", "TopRight", "Bottom", "TopLeft"}));
    Press(Key::BackTab);
    EXPECT_EQ(Focused(), "Bottom");
    EXPECT_TRUE(clicks.empty());
}

TEST_F(FocusNavigatorTest, EnterAndSpaceTapTheFocusedControlOnly) {
    MakeButton("A", {-200, 0});
    MakeButton("B", {200, 0});
    w.Step();
    Press(Key::Enter);  // nothing focused yet: the key only shows where the focus is
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(Focused(), "A");
    Press(Key::Enter);
    Press(Key::Tab);
    Press(Key::Space);
    EXPECT_EQ(clicks, (std::vector<std::string>{"A", "B"}));
}

TEST_F(FocusNavigatorTest, SkipsWhatATapCouldNotReach) {
    MakeButton("Off", {-300, 0})->GetComponent<Button>()->interactable = false;
    MakeButton("Hidden", {-100, 0})->SetActive(false);
    MakeButton("Covered", {100, 0});
    GameObject* cover = GameObject::Create("Cover");  // a panel over it, as a dialog's dimmed screen is
    cover->transform.localPosition = {100, 0, 0};
    cover->transform.sizeDelta = {300, 300};
    cover->AddComponent<Image>();
    MakeButton("OffScreen", {5000, 0});
    MakeButton("Free", {300, 300});
    w.Step();
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        Press(Key::Tab);
        seen.push_back(Focused());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Free", "Free", "Free"}));
}

TEST_F(FocusNavigatorTest, ACoveringDialogTakesTheFocusAndGivesItBack) {
    MakeButton("Page", {0, -300});
    MakeButton("Other", {0, -600});
    GameObject* dialog = GameObject::Create("Dialog");  // made last: drawn, and hit, on top
    dialog->transform.sizeDelta = {1080, 1920};
    dialog->AddComponent<Image>();
    MakeButton("Ok", {0, 0}, dialog);
    dialog->SetActive(false);
    w.Step();
    Press(Key::Tab);
    ASSERT_EQ(Focused(), "Page");

    dialog->SetActive(true);
    w.Step();
    EXPECT_EQ(Focused(), "Ok");
    Press(Key::Tab);  // the page behind is out of reach
    EXPECT_EQ(Focused(), "Ok");
    Press(Key::Enter);
    dialog->SetActive(false);
    w.Step();
    EXPECT_EQ(Focused(), "Page");
    EXPECT_EQ(clicks, (std::vector<std::string>{"Ok"}));
}

TEST_F(FocusNavigatorTest, TheRingShowsAfterAKeyAndGoesAtThePointersNextTap) {
    GameObject* a = MakeButton("A", {-200, 0});
    MakeButton("B", {200, 0});
    w.Step();
    EXPECT_EQ(Ring(), nullptr) << "nothing is made before a key is used";
    Press(Key::Tab);
    ASSERT_NE(Ring(), nullptr);
    EXPECT_TRUE(Ring()->activeSelf());
    EXPECT_EQ(w.scene().roots().back(), Ring()) << "drawn over everything";
    Press(Key::Enter);  // a key's own tap keeps it
    EXPECT_TRUE(focus().ringShown());
    w.Tap(a);
    EXPECT_FALSE(focus().ringShown());
    EXPECT_FALSE(Ring()->activeSelf());
    EXPECT_EQ(clicks, (std::vector<std::string>{"A", "A"}));
    Press(Key::Tab);
    EXPECT_TRUE(Ring()->activeSelf());
}

TEST_F(FocusNavigatorTest, AFullScreenLayerLetsNoKeyThrough) {
    GameObject* hint = MakeButton("Hint", {0, -300});
    hint->AddComponent<KeyShortcut>()->key = Key::H;
    GameObject* layer = GameObject::Create("Ad");
    layer->transform.sizeDelta = {1080, 1920};
    layer->AddComponent<Image>();
    MakeButton("Close", {400, 800}, layer);
    w.Step();
    w.world().SetInputLayer(layer);
    Press(Key::H);
    Press(Key::Tab);
    EXPECT_EQ(Focused(), "Close");
    Press(Key::Tab);
    EXPECT_EQ(Focused(), "Close");
    EXPECT_TRUE(clicks.empty());
    w.world().SetInputLayer(nullptr);
    layer->SetActive(false);
    w.Step();
    Press(Key::H);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Hint"}));
}

TEST_F(FocusNavigatorTest, TheArrowsTurnAPickersPageAtItsSide) {
    // Two pages of two controls, one screen wide each: the second is off the screen until turned to.
    GameObject* view = GameObject::Create("Picker");
    view->transform.sizeDelta = {1080, 600};
    auto* picker = view->AddComponent<ScrollPicker>();
    GameObject* content = GameObject::Create("Content", view);
    content->transform.sizeDelta = {0, 600};
    content->transform.pivot = {0, 0.5f};
    picker->content = content;
    for (int p = 0; p < 2; ++p) {
        GameObject* page = GameObject::Create("Page" + std::to_string(p), content);
        page->transform.sizeDelta = {1080, 600};
        page->AddComponent<ScrollPickerItem>();
        MakeButton("L" + std::to_string(p), {-200, 0}, page);
        MakeButton("R" + std::to_string(p), {200, 0}, page);
    }
    w.Step();
    ASSERT_TRUE(focus().Focus(w.scene().Find("R0")));
    Press(Key::Right);
    EXPECT_EQ(picker->currentItem(), 1);
    EXPECT_EQ(Focused(), "L1");
    Press(Key::Right);  // the last page: nothing beyond
    Press(Key::Right);
    EXPECT_EQ(Focused(), "R1");
    EXPECT_EQ(picker->currentItem(), 1);
    Press(Key::Left);
    Press(Key::Left);
    EXPECT_EQ(picker->currentItem(), 0);
    EXPECT_EQ(Focused(), "R0");
}

TEST_F(FocusNavigatorTest, TwoPressesInOneFrameTapOnceSoNothingBehindAClosingLayerIsHit) {
    MakeButton("Behind", {0, 0});
    GameObject* layer = GameObject::Create("Ad");
    layer->transform.sizeDelta = {1080, 1920};
    layer->AddComponent<Image>();
    MakeButton("Close", {0, 0}, layer)->GetComponent<Button>()->onClick.AddListener([&] {
        w.world().SetInputLayer(nullptr);
        layer->SetActive(false);
    });
    w.world().SetInputLayer(layer);
    w.Step();
    Press(Key::Tab);
    ASSERT_EQ(Focused(), "Close");
    w.world().QueueKeyDown(Key::Enter);
    w.world().QueueKeyDown(Key::Space);
    w.Step(3);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Close"}));
}

// A 4 x 3 board of 100-unit tiles under a grid, with holes, and a control above and below it.
class FocusGridTest : public FocusNavigatorTest {
protected:
    void SetUp() override {
        MakeButton("Above", {0, 600});
        board = GameObject::Create("Board");
        board->transform.sizeDelta = {0, 0};
        board->AddComponent<FocusGrid>();
        const char* rows[] = {"AB.D", "E..H", "I.KL"};  // '.' is an empty cell
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                if (rows[r][c] != '.')
                    MakeButton(std::string(1, rows[r][c]), {-150.0f + 100.0f * c, 100.0f - 100.0f * r}, board);
        MakeButton("Below", {0, -600});
        w.Step();
    }
    GameObject* Tile(const std::string& name) {
        for (GameObject* child : board->children())
            if (child->name == name) return child;
        return nullptr;
    }
    GameObject* board = nullptr;
};

TEST_F(FocusGridTest, ArrowsSkipEmptyCellsToTheNextTileThatWay) {
    struct Case {
        const char* from;
        Key key;
        const char* to;
    };
    const Case cases[] = {
        {"B", Key::Right, "D"},  // over the hole at row 1, column 3
        {"E", Key::Right, "H"},  // over two holes
        {"D", Key::Down, "H"},   {"H", Key::Down, "L"}, {"L", Key::Left, "K"}, {"K", Key::Left, "I"},
        {"I", Key::Up, "E"},     {"A", Key::Up, "A"},   // nothing above it on the board: it stays
        {"B", Key::Down, "E"},   // no tile below it in its column: the nearest beyond, off the line
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(focus().Focus(Tile(c.from))) << c.from;
        Press(c.key);
        EXPECT_EQ(Focused(), c.to) << "from " << c.from;
    }
}

TEST_F(FocusGridTest, TabCountsTheBoardAsOneStopAtItsFocusedTile) {
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        Press(Key::Tab);
        seen.push_back(Focused());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Above", "A", "Below"}));
    focus().Focus(Tile("K"));
    Press(Key::Tab);
    EXPECT_EQ(Focused(), "Below");
    Press(Key::BackTab);
    EXPECT_EQ(Focused(), "K");
}

TEST_F(FocusGridTest, ARemovedTileHandsTheFocusToTheNearestTile) {
    ASSERT_TRUE(focus().Focus(Tile("D")));
    Press(Key::Enter);
    Tile("D")->SetActive(false);
    w.Step();
    EXPECT_EQ(Focused(), "H");  // one cell below; the next tile in its row is two away
    EXPECT_EQ(clicks, (std::vector<std::string>{"D"}));
}

}  // namespace
