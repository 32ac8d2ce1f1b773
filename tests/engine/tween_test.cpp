// Tweens: timing on the two clocks, the default out-quad curve, delays, loops, two tweens on one
// property, killing, and targets that are destroyed under a running tween.
#include "engine/tween.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/easing.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "support/headless_world.h"

using namespace engine;

namespace {

// Members are built in declaration order, so the world exists before the mover is created in it.
class TweenTest : public ::testing::Test {
protected:
    float X() const { return go->transform.localPosition.x; }
    testing_support::HeadlessWorld w;
    GameObject* go = GameObject::Create("mover");
};

TEST(EasingTest, CurvesStartAtZeroAndEndAtOne) {
    for (Ease e :
         {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::OutBack, Ease::InBack, Ease::OutCubic}) {
        EXPECT_NEAR(Evaluate(e, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(Evaluate(e, 1.0f), 1.0f, 1e-6f);
    }
    // Out-quad is 1 - (1 - t)^2, so half the time gives 1 - 0.25 = 0.75; in-quad is t^2, giving
    // 0.25. The tests below rely on that three quarters.
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, 0.5f), 0.25f);
}

TEST_F(TweenTest, MovesOverItsDurationWithOutQuadByDefault) {
    bool done = false;
    Tweens::LocalMove(go, {100, 0, 0}, 0.5f).OnComplete([&done] { done = true; });
    // A step is 1/60 s, so 0.5 s is 30 frames and 15 of them are half the time; out-quad then
    // gives 75 of 100.
    w.Step(15);  // half way in time
    EXPECT_NEAR(X(), 75.0f, 0.01f);
    // Frame 29 of 30 leaves x just short of the end, about 99.89, so completion cannot come a
    // frame early.
    w.Step(14);
    EXPECT_FALSE(done);
    EXPECT_LT(X(), 100.0f);
    w.Step(1);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(X(), 100.0f);
    // A finished tween no longer counts for its target.
    EXPECT_EQ(Tweens::CountTweensOf(go), 0);
}

TEST_F(TweenTest, GameTimeTweenStopsAtScaleZeroAndARealTimeOneDoesNot) {
    GameObject* other = GameObject::Create("real");
    Tweens::LocalMove(go, {100, 0, 0}, 0.5f).SetEase(Ease::Linear);
    Tweens::LocalMove(other, {100, 0, 0}, 0.5f).SetEase(Ease::Linear).RealTime();
    // Stopping game time after both tweens have started shows that the scale acts on running
    // tweens, and only on the one left on game time.
    Time::SetTimeScale(0.0f);
    w.Step(30);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_FLOAT_EQ(other->transform.localPosition.x, 100.0f);
}

TEST_F(TweenTest, DelayHoldsTheStartValueUntilItBegins) {
    go->transform.localPosition.x = 10.0f;
    Tweens::LocalMove(go, {70, 0, 0}, 0.5f).SetEase(Ease::Linear).Delay(0.25f);
    go->transform.localPosition.x = 40.0f;  // the start value is read when the tween begins
    // These 15 frames use up the 0.25 s delay exactly, so x still holds the 40 set after the call.
    w.Step(15);
    EXPECT_FLOAT_EQ(X(), 40.0f);
    w.Step(15);
    // Half of the way from 40 to 70 is 55. Had the start been read at the call, when x was 10,
    // this would be 40.
    EXPECT_NEAR(X(), 55.0f, 0.01f);
    w.Step(15);
    EXPECT_FLOAT_EQ(X(), 70.0f);
}

// Two tweens on one property both run; the one started last writes last, so it decides the end value.
TEST_F(TweenTest, OfTwoTweensOnOnePropertyTheLaterDecides) {
    Tweens::Scale(go, {2, 2, 1}, 0.5f);
    Tweens::Scale(go, {0, 0, 1}, 0.5f);
    w.Step(30);
    EXPECT_FLOAT_EQ(go->transform.localScale.x, 0.0f);

    // Here the two overlap only in part: the first ends at frame 30, the second runs from frame 10
    // to frame 40. The 50 frames stepped cover both, and the end value is the second one's.
    Tweens::Scale(go, {3, 3, 1}, 0.5f);
    w.Step(10);
    Tweens::Scale(go, {1, 1, 1}, 0.5f);
    w.Step(40);
    EXPECT_FLOAT_EQ(go->transform.localScale.x, 1.0f);
}

TEST_F(TweenTest, EndlessLoopsRestartFromTheStartValue) {
    go->transform.localPosition.x = 20.0f;
    int completions = 0;
    Tweens::LocalMove(go, {80, 0, 0}, 0.5f).SetEase(Ease::Linear).Loops(-1).OnComplete([&] { ++completions; });
    w.Step(15);
    EXPECT_NEAR(X(), 50.0f, 0.01f);
    w.Step(15);  // end of the first run: back at the start
    EXPECT_NEAR(X(), 20.0f, 0.01f);
    w.Step(15);
    EXPECT_NEAR(X(), 50.0f, 0.01f);
    // Twenty more whole runs: an endless tween never calls OnComplete and stays counted for its
    // target.
    w.Step(600);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tweens::CountTweensOf(go), 1);
}

TEST_F(TweenTest, CountedLoopsPlayThatManyTimesThenComplete) {
    int completions = 0;
    Tweens::LocalMove(go, {60, 0, 0}, 0.25f).SetEase(Ease::Linear).Loops(3).OnComplete([&] { ++completions; });
    // A run of 0.25 s is 15 frames, so three runs end on frame 45. Frame 44 must not complete, and
    // OnComplete comes once for the whole set, not once a run.
    w.Step(44);
    EXPECT_EQ(completions, 0);
    w.Step(1);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(X(), 60.0f);
    w.Step(30);
    EXPECT_EQ(completions, 1);
}

// What a kill half way through must leave behind. Without completing, x stays at the out-quad
// value of 75 and no callback runs; completing jumps to 100 and runs it once.
struct KillCase {
    const char* name;
    bool complete;
    float expectedX;
    int expectedCompletions;
};

const KillCase kKills[] = {
    {"WithoutCompleting", false, 75.0f, 0},
    {"Completing", true, 100.0f, 1},
};

// TweenTest is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second ::testing::Test base.
class KillTest : public TweenTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KillTest, KillStopsTheTweenWhereItIs) {
    int completions = 0;
    Tween t = Tweens::LocalMove(go, {100, 0, 0}, 0.5f).OnComplete([&] { ++completions; });
    w.Step(15);
    t.Kill(GetParam().complete);
    // The handle goes inactive at once, without waiting for a frame.
    EXPECT_FALSE(t.active());
    // Enough frames for the whole tween, so one that was still running would move x away from the
    // expected value.
    w.Step(30);
    EXPECT_NEAR(X(), GetParam().expectedX, 0.01f);
    EXPECT_EQ(completions, GetParam().expectedCompletions);
}

TEST_P(KillTest, KillTweensOfStopsEveryTweenOfTheTarget) {
    int completions = 0;
    GameObject* other = GameObject::Create("other");
    Tweens::LocalMove(go, {100, 0, 0}, 0.5f).OnComplete([&] { ++completions; });
    Tweens::Scale(go, {2, 2, 2}, 0.5f).OnComplete([&] { ++completions; });
    Tweens::LocalMove(other, {100, 0, 0}, 0.5f);
    w.Step(15);
    // Returns how many tweens it stopped: the move and the scale on go, but not the move on other.
    EXPECT_EQ(Tweens::KillTweensOf(go, GetParam().complete), 2);
    w.Step(30);
    EXPECT_NEAR(X(), GetParam().expectedX, 0.01f);
    // Each of the two tweens has its own callback, so completing gives 2 and plain killing gives
    // 0.
    EXPECT_EQ(completions, 2 * GetParam().expectedCompletions);
    // The other object's tween has had 45 frames, more than its 30, and ends undisturbed.
    EXPECT_FLOAT_EQ(other->transform.localPosition.x, 100.0f);
}

// The case name becomes part of the test name, so it must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Kills, KillTest, ::testing::ValuesIn(kKills),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedEndsSilently) {
    int completions = 0;
    auto* image = go->AddComponent<Image>();
    // This tween's target is the Image, not the object, so destroying the object has to end a
    // tween on its component as well.
    Tweens::Color(image, Color{0, 0, 0, 0}, 0.5f).OnComplete([&] { ++completions; });
    Tweens::LocalMove(go, {100, 0, 0}, 0.5f).OnComplete([&] { ++completions; });
    w.Step(5);
    Destroy(go);
    w.Step(60);
    EXPECT_EQ(completions, 0);
    // An empty log shows that losing the target is not reported as an error or a warning.
    EXPECT_EQ(w.log().lines().size(), 0u);
}

TEST_F(TweenTest, IntegerTweenCallsEachNewValueAndEndsOnTheTarget) {
    std::vector<int> values;
    Tweens::Int(go, 0, 5, 0.5f, [&](int v) { values.push_back(v); }).SetEase(Ease::Linear);
    w.Step(30);
    // Fatal on failure, since back() on an empty vector is undefined.
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.back(), 5);
    // Strictly rising values mean the callback runs only when the rounded number changes, not on
    // each of the 30 frames.
    for (size_t i = 1; i < values.size(); ++i) EXPECT_GT(values[i], values[i - 1]);
    EXPECT_EQ(values.size(), 5u);  // 1, 2, 3, 4, 5: the start value is not repeated
}

TEST_F(TweenTest, ZeroDurationTweenLandsOnTheNextFrame) {
    bool done = false;
    Tweens::LocalMove(go, {100, 0, 0}, 0.0f).OnComplete([&] { done = true; });
    // Even with no duration nothing is written at the call; the value and the callback both wait
    // for the next frame.
    EXPECT_FLOAT_EQ(X(), 0.0f);
    w.Step();
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(X(), 100.0f);
}

// Each kind of tween, on an object placed under a moved parent: what it reads at the start, half way
// (out-quad: three quarters of the change) and at its end. Move works in canvas space, the rest locally.
struct KindCase {
    const char* name;
    std::function<void(GameObject*)> start;  // starts a 0.5 s tween from 0 towards 100 (or 0 -> 1)
    // Brings the value to a 0 to 100 scale, so one set of expected numbers serves every kind.
    std::function<float(GameObject*)> read;
};

const KindCase kKinds[] = {
    {"LocalMove",
     [](GameObject* g) {
         Tweens::LocalMove(g, {100, 0, 0}, 0.5f);
     },
     [](GameObject* g) { return g->transform.localPosition.x; }},
    {"MoveInCanvasSpace",
     [](GameObject* g) {
         // With the parent at x = 200 the canvas position runs from 200 to 300; the reader takes
         // off 200 to get 0 to 100.
         Tweens::Move(g, {300, 0, 0}, 0.5f);
     },  // parent sits at x = 200
     [](GameObject* g) { return g->position().x - 200.0f; }},
    {"Scale",
     [](GameObject* g) {
         Tweens::Scale(g, {100, 100, 1}, 0.5f);
     },
     [](GameObject* g) { return g->transform.localScale.x; }},
    {"ImageColour",
     [](GameObject* g) {
         // Red runs from 0 to 1, and the reader multiplies by 100.
         Tweens::Color(g->GetComponent<Image>(), Color{1, 0, 0, 1}, 0.5f);
     },
     [](GameObject* g) { return g->GetComponent<Image>()->color.r * 100.0f; }},
    {"TextColour",
     [](GameObject* g) {
         Tweens::Color(g->GetComponent<Text>(), Color{0, 1, 0, 1}, 0.5f);
     },
     [](GameObject* g) { return g->GetComponent<Text>()->color.g * 100.0f; }},
    {"Alpha", [](GameObject* g) { Tweens::Alpha(g, 1.0f, 0.5f); }, [](GameObject* g) { return g->alpha * 100.0f; }},
};

class TweenKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(TweenKindTest, ReachesItsEndValueOverItsDuration) {
    testing_support::HeadlessWorld w;
    GameObject* parent = GameObject::Create("parent");
    parent->transform.localPosition = {200, 0, 0};
    GameObject* go = GameObject::Create("target", parent);
    // Scale, alpha and both colours start at zero in the channels the readers use, so each case
    // begins at 0.
    go->transform.localScale = {0, 0, 1};
    go->alpha = 0.0f;
    go->AddComponent<Image>()->color = Color{0, 0, 0, 1};
    go->AddComponent<Text>()->color = Color{0, 0, 0, 1};
    GetParam().start(go);
    const auto& read = GetParam().read;
    EXPECT_NEAR(read(go), 0.0f, 1e-3f);
    w.Step(15);
    EXPECT_NEAR(read(go), 75.0f, 0.01f);
    w.Step(15);
    EXPECT_NEAR(read(go), 100.0f, 1e-3f);
    // Frames past the end must not move the value any further.
    w.Step(5);
    EXPECT_NEAR(read(go), 100.0f, 1e-3f);
    // Colour tweens are started on the Image or the Text, so all three possible targets are
    // counted to show that nothing is left running.
    EXPECT_EQ(Tweens::CountTweensOf(go) + Tweens::CountTweensOf(go->GetComponent<Image>()) +
                  Tweens::CountTweensOf(go->GetComponent<Text>()),
              0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TweenKindTest, ::testing::ValuesIn(kKinds),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
