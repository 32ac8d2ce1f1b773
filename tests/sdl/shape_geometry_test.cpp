// Shape outlines and fill cuts: the visible area follows the fill amount.
#include "platform/sdl/shape_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using sdl::ApplyFill;
using sdl::OutlineKind;
using sdl::ShapeOutline;

namespace {
// Area of a polygon, or of a fan from its first point for a radial cut.
float Area(const std::vector<Vec2>& p) {
    float twice = 0.0f;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2& a = p[i];
        const Vec2& b = p[(i + 1) % p.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) * 0.5f;
}
}  // namespace

struct AreaCase {
    const char* name;
    OutlineKind kind;
    FillMethod method;
    float amount;
    float expectedShare;  // of the unfilled shape's area
};

TEST(ShapeGeometry, FilledShareOfTheAreaFollowsTheAmount) {
    // Square, so a radial cut of the circle sweeps area in step with its angle.
    const Rect r{-100, -100, 200, 200};
    const AreaCase cases[] = {
        {"rect horizontal", OutlineKind::Rectangle, FillMethod::Horizontal, 0.3f, 0.3f},
        {"rect vertical", OutlineKind::Rectangle, FillMethod::Vertical, 0.8f, 0.8f},
        {"rect radial half", OutlineKind::Rectangle, FillMethod::Radial360, 0.5f, 0.5f},
        {"rect radial quarter", OutlineKind::Rectangle, FillMethod::Radial360, 0.25f, 0.25f},
        {"circle radial", OutlineKind::Ellipse, FillMethod::Radial360, 0.4f, 0.4f},
        {"circle horizontal half", OutlineKind::Ellipse, FillMethod::Horizontal, 0.5f, 0.5f},
        {"rounded vertical half", OutlineKind::RoundedRectangle, FillMethod::Vertical, 0.5f, 0.5f},
        {"none", OutlineKind::Rectangle, FillMethod::None, 0.2f, 1.0f},
        {"full", OutlineKind::Rectangle, FillMethod::Horizontal, 1.0f, 1.0f},
        {"empty", OutlineKind::Rectangle, FillMethod::Radial360, 0.0f, 0.0f},
        {"over full is full", OutlineKind::Rectangle, FillMethod::Horizontal, 1.5f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto outline = ShapeOutline(c.kind, r, 30.0f, 1.0f);
        bool fan = false;
        auto cut = ApplyFill(outline, r, c.method, c.amount, &fan);
        float share = cut.size() < 3 ? 0.0f : Area(cut) / Area(outline);
        EXPECT_NEAR(share, c.expectedShare, 0.02f);
    }
}

TEST(ShapeGeometry, RadialFillStartsAtTwelveOClockAndRunsClockwise) {
    const Rect r{-100, -100, 200, 200};
    bool fan = false;
    auto cut = ApplyFill(ShapeOutline(OutlineKind::Rectangle, r, 0, 1), r, FillMethod::Radial360, 0.25f, &fan);
    EXPECT_TRUE(fan);
    ASSERT_GE(cut.size(), 3u);
    EXPECT_EQ(cut.front(), (Vec2{0, 0}));  // the centre
    EXPECT_NEAR(cut[1].x, 0.0f, 1e-3);     // straight up first
    EXPECT_NEAR(cut[1].y, 100.0f, 1e-3);
    EXPECT_NEAR(cut.back().x, 100.0f, 1e-3);  // a quarter turn later: straight right
    EXPECT_NEAR(cut.back().y, 0.0f, 1e-3);
}

TEST(ShapeGeometry, RoundedOutlineStaysInsideItsRectangleAndCurvesFinelyWhenLarge) {
    const Rect r{0, 0, 300, 100};
    auto small = ShapeOutline(OutlineKind::RoundedRectangle, r, 400.0f, 0.1f);  // radius clamps to a pill
    auto large = ShapeOutline(OutlineKind::RoundedRectangle, r, 40.0f, 4.0f);
    for (const auto& p : large) {
        EXPECT_GE(p.x, -1e-3);
        EXPECT_LE(p.x, 300 + 1e-3);
        EXPECT_GE(p.y, -1e-3);
        EXPECT_LE(p.y, 100 + 1e-3);
    }
    EXPECT_GT(large.size(), small.size());
    for (size_t i = 0; i < small.size(); ++i) EXPECT_FALSE(small[i] == small[(i + 1) % small.size()]);
}
