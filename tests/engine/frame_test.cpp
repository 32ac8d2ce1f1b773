// The frame: the order of its steps, the clock (scale, maximum delta, real time), and the background.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/routine.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "support/headless_world.h"

using namespace engine;
using Steps = std::vector<std::string>;

namespace {

// Notes its Update and its destruction; the test adds a routine, a tween and an end-of-frame routine.
class StepProbe : public Component {
public:
    explicit StepProbe(Steps* steps) : steps_(steps) {}
    void Update() override { steps_->push_back("update"); }
    void OnDestroy() override { steps_->push_back("destroy"); }

private:
    Steps* steps_;
};

class FrameTest : public ::testing::Test {
protected:
    testing_support::HeadlessWorld w;
};

TEST_F(FrameTest, StepsRunInTheirOrderWithinOneFrame) {
    Steps steps;
    GameObject* go = GameObject::Create("probe");
    auto* probe = go->AddComponent<StepProbe>(&steps);
    w.Step();
    steps.clear();

    const int renderedBefore = w.renderer().frames;
    probe->StartRoutine([](Steps* s) -> Routine {
        co_await NextFrame();
        s->push_back("routine");
    }(&steps));
    probe->StartRoutine([](Steps* s, int before, headless::NullRenderer* r) -> Routine {
        co_await EndOfFrame();
        s->push_back("end of frame after " + std::to_string(r->frames - before) + " render");
    }(&steps, renderedBefore, &w.renderer()));
    bool once = false;
    Tweens::Float(go, 0.0f, 1.0f, 1.0f, [&steps, &once](float) {
        if (!once) steps.push_back("tween");
        once = true;
    });
    struct Killer : Component {
        GameObject* victim = nullptr;
        void Update() override {
            if (victim) Destroy(victim);
            victim = nullptr;
        }
    };
    GameObject::Create("killer")->AddComponent<Killer>()->victim = go;
    w.Step();
    EXPECT_EQ(steps, (Steps{"update", "routine", "tween", "end of frame after 1 render", "destroy"}));
}

TEST_F(FrameTest, ClockCountsScaledAndUnscaledTime) {
    w.Step(60);
    EXPECT_EQ(Time::frameCount(), 60u);
    EXPECT_NEAR(Time::time(), 1.0, 1e-4);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0, 1e-9);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 60.0f);

    Time::SetTimeScale(0.5f);
    w.Step(60);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f / 60.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 60.0f);
    EXPECT_NEAR(Time::time(), 1.5, 1e-4);
    EXPECT_NEAR(Time::unscaledTime(), 2.0, 1e-4);

    Time::SetTimeScale(-3.0f);  // a negative scale would run time backwards: it stops instead
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(FrameTest, ALongFrameIsClampedByTheMaximumDelta) {
    w.world().Frame(2.0);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 2.0f);  // real time is what it was
    EXPECT_NEAR(Time::realtimeSinceStartup(), 2.0, 1e-9);
    Time::SetMaximumDeltaTime(0.1f);
    w.world().Frame(2.0);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);
}

// In the background no frame runs (as on a phone); the first frame back counts at most the maximum
// delta on both clocks, so neither a countdown nor a real-time fade jumps.
TEST_F(FrameTest, NoFrameRunsInTheBackgroundAndTheFirstFrameBackIsClamped) {
    struct Counter : Component {
        int updates = 0;
        void Update() override { ++updates; }
    };
    auto* counter = GameObject::Create("c")->AddComponent<Counter>();
    int realPasses = 0, gamePasses = 0;
    counter->StartRoutine([](int* n) -> Routine {
        co_await RealSeconds(0.5);
        ++*n;
    }(&realPasses));
    counter->StartRoutine([](int* n) -> Routine {
        co_await Seconds(0.5);
        ++*n;
    }(&gamePasses));
    w.Step(6);
    const double timeBefore = Time::time();

    w.world().SetInBackground(true);
    EXPECT_FALSE(Application::isFocused());
    for (int i = 0; i < 100; ++i) w.world().Frame(1.0 / 60.0);
    EXPECT_EQ(counter->updates, 6);
    EXPECT_EQ(Time::frameCount(), 6u);

    w.world().SetInBackground(false);
    w.world().Frame(30.0);  // the loop measured half a minute away
    EXPECT_EQ(counter->updates, 7);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 3.0f);
    EXPECT_NEAR(Time::time() - timeBefore, 1.0 / 3.0, 1e-5);
    EXPECT_EQ(realPasses, 0);
    EXPECT_EQ(gamePasses, 0);

    w.world().Frame(2.0);  // only the first frame back is clamped on the real clock
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 2.0f);
}

TEST(RandomTest, RangeIsHalfOpenAndSeeded) {
    Random::Seed(7);
    std::set<int> seen;
    std::vector<int> first;
    for (int i = 0; i < 500; ++i) {
        int v = Random::Range(2, 6);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 6);
        seen.insert(v);
        if (i < 20) first.push_back(v);
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5}));
    Random::Seed(7);
    for (int v : first) EXPECT_EQ(Random::Range(2, 6), v);
    EXPECT_EQ(Random::Range(3, 3), 3);
    EXPECT_EQ(Random::Range(5, 1), 5);
    EXPECT_EQ(Random::Range(-1, 0), -1);
}

}  // namespace

// Focus changes reach listeners inside the next frame, before Update, each change once and in order;
// changes made while in the background wait for the first frame back.
TEST_F(FrameTest, FocusChangesReachListenersAtTheNextFramesInputStep) {
    Steps steps;
    GameObject* probe = GameObject::Create("probe");
    probe->AddComponent<StepProbe>(&steps);
    const int id = Application::AddFocusListener([&](bool hasFocus) {
        EXPECT_TRUE(w.world().inFrame());
        steps.push_back(hasFocus ? "focus" : "blur");
    });
    w.world().SetFocused(false);
    w.world().SetFocused(false);  // no change: not heard again
    EXPECT_FALSE(Application::isFocused());
    EXPECT_TRUE(steps.empty()) << "heard outside a frame";
    w.Step(1);
    EXPECT_EQ(steps, (Steps{"blur", "update"}));

    steps.clear();
    w.world().SetInBackground(true);  // a phone: a call comes in, then ends, with no frame between
    w.world().SetFocused(true);
    w.world().SetFocused(false);
    w.world().SetFocused(true);
    w.Step(3);
    EXPECT_TRUE(steps.empty());
    w.world().SetInBackground(false);
    w.Step(1);
    EXPECT_EQ(steps, (Steps{"focus", "blur", "focus", "update"}));
    EXPECT_TRUE(Application::isFocused());

    steps.clear();
    Application::RemoveFocusListener(id);
    w.world().SetFocused(false);
    w.Step(1);
    EXPECT_EQ(steps, (Steps{"update"}));
    w.world().DestroyImmediate(probe);  // it writes to steps as it goes
}

TEST_F(FrameTest, AFocusListenerMayRemoveItselfAndOthers) {
    std::vector<int> heard;
    int second = 0;
    int first = 0;
    first = Application::AddFocusListener([&](bool) {
        heard.push_back(1);
        Application::RemoveFocusListener(first);
        Application::RemoveFocusListener(second);
    });
    second = Application::AddFocusListener([&](bool) { heard.push_back(2); });
    w.world().SetFocused(false);
    w.Step(1);
    w.world().SetFocused(true);
    w.Step(1);
    EXPECT_EQ(heard, (std::vector<int>{1}));
}

// A run nobody watches draws only the frames whose picture is asked for (it still captures them).
TEST_F(FrameTest, RenderOnlyCapturesDrawsJustTheCapturedFrames) {
    w.Step(2);
    const int drawn = w.renderer().frames;
    EXPECT_EQ(drawn, 2);
    w.world().renderOnlyCaptures = true;
    w.Step(5);
    EXPECT_EQ(w.renderer().frames, drawn);
    ScreenCapture::CaptureScreenshot("/tmp/unused.png");
    w.Step(1);
    EXPECT_EQ(w.renderer().frames, drawn + 1);
    w.Step(3);
    EXPECT_EQ(w.renderer().frames, drawn + 1);
}
