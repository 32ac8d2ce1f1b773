// How the portrait canvas meets screens of every shape (the fit), and objects anchored to the screen's
// edges following it, including when the shape changes while they are hidden or on screen.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/canvas_fit.h"
#include "engine/game_object.h"
#include "engine/widgets/screen_anchor.h"
#include "support/headless_world.h"

namespace {

using engine::Anchor;
using engine::FitCanvas;
using engine::Rect;
using engine::ScreenInsets;

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 0.01f);
    EXPECT_NEAR(r.y, y, 0.01f);
    EXPECT_NEAR(r.width, w, 0.01f);
    EXPECT_NEAR(r.height, h, 0.01f);
}

TEST(CanvasFit, WidensTheCanvasToTheScreenAroundTheWholePortraitColumn) {
    struct Case {
        const char* name;
        int w, h;
        ScreenInsets insets;
        Rect visible, safe;
    };
    const Case cases[] = {
        {"9:16", 360, 640, {}, {-540, -960, 1080, 1920}, {-540, -960, 1080, 1920}},
        {"9:22: taller, same width", 360, 880, {}, {-540, -1320, 1080, 2640}, {-540, -1320, 1080, 2640}},
        {"16:9: a centred column of full height",
         1280,
         720,
         {},
         {-1706.67f, -960, 3413.33f, 1920},
         {-1706.67f, -960, 3413.33f, 1920}},
        // 47 px over, 34 under: the layout's middle is the middle of what is clear, not of the screen.
        {"notched 390 x 844",
         390,
         844,
         {0, 47, 0, 34},
         {-540, -1150.62f, 1080, 2337.23f},
         {-540, -1056.46f, 1080, 2112.92f}},
        {"notch beside a landscape screen",
         844,
         390,
         {47, 0, 47, 21},
         {-2195.77f, -1069.27f, 4391.54f, 2029.27f},
         {-1951.22f, -960, 3902.44f, 1920}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::CanvasFit fit = FitCanvas(c.w, c.h, c.insets);
        ExpectRect(fit.area.visible, c.visible.x, c.visible.y, c.visible.width, c.visible.height);
        ExpectRect(fit.area.safe, c.safe.x, c.safe.y, c.safe.width, c.safe.height);
        // The portrait column always fits inside what is clear.
        EXPECT_GE(fit.area.safe.width, 1080.0f - 0.01f);
        EXPECT_GE(fit.area.safe.height, 1920.0f - 0.01f);
    }
}

TEST(CanvasFit, InsetsThatMakeNoSenseLeaveAUsableScreen) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Negative and not-a-number insets are none.
    const engine::CanvasFit odd = FitCanvas(360, 640, {-20, nan, nan, -5});
    ExpectRect(odd.area.safe, -540, -960, 1080, 1920);
    // Insets larger than the screen leave a pixel between them, and every figure stays finite.
    const engine::CanvasFit swallowed = FitCanvas(360, 640, {300, 500, 300, 500});
    EXPECT_TRUE(std::isfinite(swallowed.scale) && swallowed.scale > 0.0f);
    EXPECT_TRUE(std::isfinite(swallowed.area.visible.width) && std::isfinite(swallowed.area.visible.height));
    const engine::CanvasFit empty = FitCanvas(0, 0);
    EXPECT_TRUE(std::isfinite(empty.scale) && empty.scale > 0.0f);
}

class ScreenAnchorTest : public ::testing::Test {
protected:
    testing_support::HeadlessWorld w;
    engine::GameObject* panel = engine::GameObject::Create("Panel");

    engine::GameObject* Anchored(const std::string& name, engine::Vec2 at, engine::Vec2 size, Anchor anchor,
                                 engine::GameObject* parent = nullptr) {
        engine::GameObject* go = engine::GameObject::Create(name, parent ? parent : panel);
        go->transform.localPosition = engine::Vec3(at);
        go->transform.sizeDelta = size;
        go->AddComponent<engine::ScreenAnchor>(anchor);
        return go;
    }
    void SetShape(int width, int height, ScreenInsets insets = {}) {
        w.world().SetScreenArea(FitCanvas(width, height, insets).area);
        w.Step();
    }
};

TEST_F(ScreenAnchorTest, EachAnchorFollowsItsEdgesWhenTheScreenChanges) {
    engine::GameObject* bar = Anchored("Bar", {0, 860}, {1000, 200}, Anchor::Top);
    engine::GameObject* controls = Anchored("Controls", {200, -880}, {400, 120}, Anchor::Bottom);
    engine::GameObject* board = Anchored("Board", {0, 20}, {1000, 1400}, Anchor::TopAndBottom);
    engine::GameObject* grid = Anchored("Grid", {0, 0}, {960, 1360}, Anchor::TopAndBottom, board);
    engine::GameObject* back = Anchored("Back", {0, 0}, {1080, 1920}, Anchor::FillScreen);
    w.Step();
    ExpectRect(bar->CanvasRect(), -500, 760, 1000, 200);  // on a 9:16 screen, as laid out

    SetShape(360, 880, {0, 30, 0, 30});  // 9:22 with bars over and under: the safe area is 2460 high
    ExpectRect(bar->CanvasRect(), -500, 1030, 1000, 200);
    ExpectRect(controls->CanvasRect(), 0, -1210, 400, 120);
    ExpectRect(board->CanvasRect(), -500, -950, 1000, 1940);
    ExpectRect(grid->CanvasRect(), -480, -930, 960, 1900);  // inside an anchored parent, grows as it does
    ExpectRect(back->CanvasRect(), -540, -1320, 1080, 2640);

    SetShape(1280, 720);  // landscape: the column keeps its width, the background spans the screen
    ExpectRect(bar->CanvasRect(), -500, 760, 1000, 200);
    ExpectRect(board->CanvasRect(), -500, -680, 1000, 1400);
    ExpectRect(back->CanvasRect(), -1706.67f, -960, 3413.33f, 1920);
}

TEST_F(ScreenAnchorTest, AHiddenObjectTakesItsPlaceWhenShownAndAnOffCentrePivotIsKept) {
    engine::GameObject* card = engine::GameObject::Create("Card", panel);
    engine::GameObject* close = Anchored("Close", {450, 880}, {120, 120}, Anchor::Top, card);
    engine::GameObject* tab = engine::GameObject::Create("Tab", panel);
    tab->transform.pivot = {0.0f, 1.0f};  // hangs from its top-left corner
    tab->transform.localPosition = {-540, 960, 0};
    tab->transform.sizeDelta = {300, 100};
    tab->AddComponent<engine::ScreenAnchor>(Anchor::Top);
    card->SetActive(false);

    SetShape(360, 880);  // 360 units taller at each end
    EXPECT_FLOAT_EQ(tab->transform.localPosition.y, 1320.0f);
    ExpectRect(tab->CanvasRect(), -540, 1220, 300, 100);
    card->SetActive(true);  // it missed the change while hidden
    ExpectRect(close->CanvasRect(), 390, 1180, 120, 120);
}

TEST_F(ScreenAnchorTest, ABackgroundCoversTheScreenWhileItsPanelPlaysAClip) {
    engine::GameObject* back = Anchored("Dim", {0, 0}, {1080, 1920}, Anchor::FillScreen);
    SetShape(360, 880);
    for (const float scale : {0.9f, 0.5f, 1.0f}) {
        SCOPED_TRACE(scale);
        panel->transform.localScale = {scale, scale, 1};  // a show clip zooming the panel in
        panel->transform.localPosition = {0, 40.0f * (1.0f - scale), 0};
        w.Step();
        ExpectRect(back->CanvasRect(), -540, -1320, 1080, 2640);
    }
}

}  // namespace
