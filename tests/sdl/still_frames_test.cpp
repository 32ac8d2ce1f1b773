// A frame that would look exactly like the last one drawn is not drawn again; every change, however
// small past float rounding, is drawn; a capture always reads the frame as it stands.
#include <gtest/gtest.h>

#include "platform/sdl/window_loop.h"
#include "render_fixture.h"

using namespace engine;
using namespace sdl_test;

namespace {

const Color kRed = Color::FromBytes(220, 40, 40);

class StillFrames : public RenderFixture {};

TEST_F(StillFrames, AnUnchangedFrameIsNotDrawnAndEveryKindOfChangeIs) {
    Image* panel = Panel("panel", {0, 0}, {300, 200}, kRed);
    EXPECT_TRUE(Drawn());  // the first frame
    EXPECT_FALSE(Drawn());
    EXPECT_FALSE(Drawn());

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"moved a pixel", [&] { panel->gameObject()->transform.localPosition.x += 2.0f; }},
        {"recoloured", [&] { panel->color = Color::FromBytes(221, 40, 40); }},
        {"faded", [&] { panel->gameObject()->alpha = 0.5f; }},
        {"hidden", [&] { panel->gameObject()->SetActive(false); }},
        {"shown again", [&] { panel->gameObject()->SetActive(true); }},
        {"another object",
         [&] {
             Panel("second", {200, 300}, {50, 50}, kRed);
         }},
    };
    for (const Change& change : changes) {
        change.apply();
        EXPECT_TRUE(Drawn()) << change.what;
        EXPECT_FALSE(Drawn()) << change.what << ", then nothing";
    }
}

TEST_F(StillFrames, RoundingWobbleIsNotDrawnButASlowDriftAddsUpUntilItIs) {
    Image* panel = Panel("panel", {0, 0}, {300, 200}, kRed);
    ASSERT_TRUE(Drawn());
    panel->gameObject()->transform.localPosition.x += 1e-5f;
    EXPECT_FALSE(Drawn());
    int drawn = 0;
    for (int i = 0; i < 400; ++i) {  // a thousandth of a layout unit a frame
        panel->gameObject()->transform.localPosition.x += 1e-3f;
        drawn += Drawn() ? 1 : 0;
    }
    EXPECT_GE(drawn, 1);    // the drift shows in the end
    EXPECT_LT(drawn, 400);  // not on every frame
}

TEST_F(StillFrames, InvalidateDrawsTheNextFrameAnyway) {
    Panel("panel", {0, 0}, {300, 200}, kRed);
    ASSERT_TRUE(Drawn());
    ASSERT_FALSE(Drawn());
    front_->renderer().Invalidate();
    EXPECT_TRUE(Drawn());
    EXPECT_FALSE(Drawn());
}

TEST_F(StillFrames, ACaptureOfAFrameNotDrawnStillReadsThePicture) {
    Panel("panel", {0, 0}, {300, 200}, kRed);
    ASSERT_TRUE(Drawn());
    ASSERT_FALSE(Drawn());
    Shoot("still");
    EXPECT_TRUE(Near(Pixel({0, 0}), 220, 40, 40, 3));
}

TEST(IdleWait, SleepsTheRestOfTheIdleStep) {
    EXPECT_DOUBLE_EQ(sdl::IdleWaitSeconds(0.0), sdl::kIdleFrameSeconds);
    EXPECT_DOUBLE_EQ(sdl::IdleWaitSeconds(0.01), sdl::kIdleFrameSeconds - 0.01);
    EXPECT_DOUBLE_EQ(sdl::IdleWaitSeconds(1.0), 0.0);
}

}  // namespace
