// Resumable routines: when each kind of wait resumes, the two clocks, and how routines stop.
#include "engine/routine.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/time.h"
#include "support/headless_world.h"

using namespace engine;

namespace {

// Adds nothing to Component. It gives the routines an owner.
class Host : public Component {};

// Counts how often it got past the wait, starting after the routine's first run.
Routine Repeat(std::function<detail::WaitAwaiter()> wait, int* passes) {
    // The loop has no end, so a routine made here runs until something stops it. wait is called
    // again on each pass because every wait needs its own awaiter.
    for (;;) {
        co_await wait();
        ++*passes;
    }
}

// The target keeps its old value if the wait never ends, so callers start it at 0 and read 0 as
// "not resumed".
Routine WaitOnce(detail::WaitAwaiter wait, unsigned long long* resumedInFrame) {
    co_await std::move(wait);
    *resumedInFrame = Time::frameCount();
}

class RoutineTest : public ::testing::Test {
protected:
    Host* NewHost(const char* name = "host") { return GameObject::Create(name)->AddComponent<Host>(); }
    testing_support::HeadlessWorld w;
};

struct WaitCase {
    const char* name;
    // A function that makes the wait, so the test can build it after setting the time scale.
    std::function<detail::WaitAwaiter()> wait;
    float timeScale;
    // -1 stands for a wait that does not end within the test. At scale 0.5 a frame adds 1/120 s of
    // game time, so 0.5 s takes 60 frames, while a real-time wait still takes 30.
    int expectedFrame;  // frame in which a routine started before frame 1 resumes
};

// Fixed step 1/60 s: 0.5 s is 30 frames; a game-time wait never ends while the scale is 0.
const WaitCase kWaits[] = {
    {"NextFrame", [] { return NextFrame(); }, 1.0f, 1},
    {"ZeroSeconds", [] { return Seconds(0); }, 1.0f, 1},
    {"NegativeSeconds", [] { return Seconds(-1); }, 1.0f, 1},
    {"HalfASecond", [] { return Seconds(0.5); }, 1.0f, 30},
    {"TwelfthsAddUp", [] { return Seconds(0.2); }, 1.0f, 12},
    {"HalfASecondAtHalfSpeed", [] { return Seconds(0.5); }, 0.5f, 60},
    {"GameTimeStoppedAtScaleZero", [] { return Seconds(0.5); }, 0.0f, -1},
    {"ZeroSecondsAtScaleZero", [] { return Seconds(0); }, 0.0f, 1},
    {"RealTimeIgnoresScaleZero", [] { return RealSeconds(0.5); }, 0.0f, 30},
    {"RealTimeIgnoresHalfSpeed", [] { return RealSeconds(0.5); }, 0.5f, 30},
    {"EndOfFrame", [] { return EndOfFrame(); }, 1.0f, 1},
    {"UntilTrue", [] { return Until([] { return true; }); }, 1.0f, 1},
    {"UntilFrameFive", [] { return Until([] { return Time::frameCount() >= 5; }); }, 1.0f, 5},
    {"UntilNever", [] { return Until([] { return false; }); }, 1.0f, -1},
};

class WaitTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTest, ResumesInItsFrame) {
    const WaitCase& c = GetParam();
    Time::SetTimeScale(c.timeScale);
    unsigned long long resumed = 0;
    NewHost()->StartRoutine(WaitOnce(c.wait(), &resumed));
    // 120 frames are twice the longest finite wait in the table, so a wait that has not ended by
    // then counts as never ending.
    w.Step(120);
    // The expected -1 is turned into 0, the starting value of resumed.
    EXPECT_EQ(static_cast<long long>(resumed), c.expectedFrame == -1 ? 0 : c.expectedFrame);
}

INSTANTIATE_TEST_SUITE_P(Waits, WaitTest, ::testing::ValuesIn(kWaits),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(RoutineTest, RunsSynchronouslyToItsFirstWait) {
    int passes = 0;
    Host* h = NewHost();
    h->StartRoutine([](int* p) -> Routine {
        ++*p;
        co_await NextFrame();
        ++*p;
    }(&passes));
    // No frame has run yet: StartRoutine itself ran the body up to its first wait.
    EXPECT_EQ(passes, 1);
    w.Step();
    EXPECT_EQ(passes, 2);
}

TEST_F(RoutineTest, ZeroSecondWaitStartedDuringAFrameResumesOnTheNextFrame) {
    struct Starter : Component {
        unsigned long long resumed = 0;
        void Update() override {
            // Started in the middle of frame 3. Even a wait of zero seconds gives up the rest of
            // the frame, so it resumes in frame 4.
            if (Time::frameCount() == 3) StartRoutine(WaitOnce(Seconds(0), &resumed));
        }
    };
    auto* s = GameObject::Create("s")->AddComponent<Starter>();
    w.Step(3);
    EXPECT_EQ(s->resumed, 0u);
    w.Step();
    EXPECT_EQ(s->resumed, 4u);
}

TEST_F(RoutineTest, GameTimeWaitPausesWhileTheScaleIsZeroAndGoesOnAfter) {
    int passes = 0;
    NewHost()->StartRoutine(Repeat([] { return Seconds(0.5); }, &passes));
    w.Step(15);  // a quarter of a second passed
    Time::SetTimeScale(0.0f);
    w.Step(600);
    EXPECT_EQ(passes, 0);
    Time::SetTimeScale(1.0f);
    // 15 frames were used before the stop, so 14 more make 29 and the wait is one short. The next
    // frame completes the 30.
    w.Step(14);
    EXPECT_EQ(passes, 0);
    w.Step(1);
    EXPECT_EQ(passes, 1);
}

TEST_F(RoutineTest, RoutinesResumeInTheOrderTheyWereStarted) {
    std::vector<int> order;
    Host* a = NewHost("a");
    Host* b = NewHost("b");
    auto note = [](std::vector<int>* out, int id) -> Routine {
        for (;;) {
            co_await NextFrame();
            out->push_back(id);
        }
    };
    // The owners alternate b, a, b, so the expected 1, 2, 3 can come neither from the order of the
    // hosts nor from grouping by host.
    b->StartRoutine(note(&order, 1));
    a->StartRoutine(note(&order, 2));
    b->StartRoutine(note(&order, 3));
    w.Step(2);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 1, 2, 3}));
}

struct StopCase {
    const char* name;
    // Gets both the owner and the handle, and each case uses the one it needs.
    std::function<void(Host* owner, RoutineHandle handle)> stop;
};

const StopCase kStops[] = {
    {"DeactivatingTheObject", [](Host* h, RoutineHandle) { h->gameObject()->SetActive(false); }},
    {"DeactivatingAParent",
     [](Host* h, RoutineHandle) {
         // The host's own flag stays on. It becomes inactive through the new parent, which must
         // stop the routine just the same.
         GameObject* parent = GameObject::Create("parent");
         h->gameObject()->SetParent(parent);
         parent->SetActive(false);
     }},
    {"DestroyingTheObject", [](Host* h, RoutineHandle) { Destroy(h->gameObject()); }},
    {"DestroyingTheOwner", [](Host* h, RoutineHandle) { Destroy(h); }},
    {"StopAllRoutines", [](Host* h, RoutineHandle) { h->StopAllRoutines(); }},
    {"StopRoutine", [](Host* h, RoutineHandle r) { h->StopRoutine(r); }},
};

class StopTest : public RoutineTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopTest, StopsTheRoutineForGood) {
    int passes = 0;
    Host* h = NewHost();
    RoutineHandle handle = h->StartRoutine(Repeat([] { return NextFrame(); }, &passes));
    w.Step(2);
    // Shows that the routine was really running, or the unchanged count below would prove nothing.
    ASSERT_EQ(passes, 2);
    EXPECT_TRUE(handle.running());
    // Two of the cases destroy the host, after which h must not be used. This handle tells whether
    // it is still there.
    Ref<Host> alive(h);
    GetParam().stop(h, handle);
    w.Step(3);
    EXPECT_EQ(passes, 2);
    EXPECT_FALSE(handle.running());
    if (alive) {  // a reactivated object does not bring the routine back
        // Takes the host out from under the inactive parent, without which SetActive(true) would
        // not make it active in the hierarchy.
        h->gameObject()->SetParent(nullptr);
        h->gameObject()->SetActive(true);
        w.Step(2);
        EXPECT_EQ(passes, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Stops, StopTest, ::testing::ValuesIn(kStops),
                         [](const auto& param) { return std::string(param.param.name); });

// A disabled component gets no updates, but its routines go on. Deactivating its object is what
// stops them.
TEST_F(RoutineTest, DisablingTheComponentAloneDoesNotStopIt) {
    int passes = 0;
    Host* h = NewHost();
    h->StartRoutine(Repeat([] { return NextFrame(); }, &passes));
    h->SetEnabled(false);
    w.Step(2);
    EXPECT_EQ(passes, 2);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefusedWithAWarning) {
    Host* h = NewHost("sleeper");
    h->gameObject()->SetActive(false);
    int passes = 0;
    RoutineHandle handle = h->StartRoutine(Repeat([] { return NextFrame(); }, &passes));
    // A refused start gives back an empty handle.
    EXPECT_FALSE(handle);
    EXPECT_TRUE(
        w.log().Contains(LogLevel::Warning, "A routine could not be started because the object 'sleeper' is inactive"));
    // The refused routine was not put aside for later: activating the object does not start it.
    h->gameObject()->SetActive(true);
    w.Step(2);
    EXPECT_EQ(passes, 0);
}

TEST_F(RoutineTest, AwaitingAnotherRoutineResumesOnceItHasEnded) {
    Host* h = NewHost();
    std::vector<std::string> events;
    auto inner = [](std::vector<std::string>* out) -> Routine {
        co_await Seconds(0.1);  // six frames
        out->push_back("inner done " + std::to_string(Time::frameCount()));
    };
    // The inner lambda is passed in as a parameter so that it lives in the routine's frame and is
    // still valid after a wait.
    auto outer = [](Host* host, std::vector<std::string>* out, decltype(inner) make) -> Routine {
        // The inner routine starts within this call and runs to its own wait before the outer one
        // begins to await it.
        RoutineHandle child = host->StartRoutine(make(out));
        co_await child;
        out->push_back("outer on " + std::to_string(Time::frameCount()));
    };
    h->StartRoutine(outer(h, &events, inner));
    w.Step(5);
    EXPECT_TRUE(events.empty());
    // Frames 6 to 8: the inner routine ends in frame 6 and the outer one goes on in frame 7.
    w.Step(3);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], "inner done 6");
    EXPECT_EQ(events[1], "outer on 7");  // the frame after the awaited routine ended
}

TEST_F(RoutineTest, AwaitingARoutineThatWasStoppedResumesToo) {
    Host* h = NewHost();
    int innerPasses = 0;
    bool outerDone = false;
    // Its condition is never true, so being stopped is the one way this routine can end.
    RoutineHandle never = h->StartRoutine(Repeat([] { return Until([] { return false; }); }, &innerPasses));
    h->StartRoutine([](RoutineHandle awaited, bool* done) -> Routine {
        co_await awaited;
        *done = true;
    }(never, &outerDone));
    w.Step(3);
    EXPECT_FALSE(outerDone);
    h->StopRoutine(never);
    w.Step(1);
    // Whoever awaits a routine is resumed when it is over, whether it finished or was stopped.
    // Otherwise the outer routine would hang for good.
    EXPECT_TRUE(outerDone);
}

TEST_F(RoutineTest, AnExceptionIsLoggedAndEndsOnlyThatRoutine) {
    Host* h = NewHost();
    int survivor = 0;
    // Started first and meant to outlive the other two.
    h->StartRoutine(Repeat([] { return NextFrame(); }, &survivor));
    h->StartRoutine([]() -> Routine {
        // The wait moves the throw into a frame, where the engine resumes the routine.
        co_await NextFrame();
        throw std::runtime_error("the board is gone");
    }());
    h->StartRoutine([]() -> Routine {
        // This one throws in its first run, inside StartRoutine. The exception does not reach the
        // caller and is logged before any frame runs.
        throw std::runtime_error("at once");
        // Never reached, but it makes the lambda a coroutine. Without it the throw would happen in
        // a plain call, before StartRoutine is entered.
        co_return;
    }());
    EXPECT_TRUE(w.log().Contains(LogLevel::Error, "A routine stopped on an exception: at once"));
    w.Step(3);
    EXPECT_TRUE(w.log().Contains(LogLevel::Error, "A routine stopped on an exception: the board is gone"));
    EXPECT_EQ(w.log().Count(LogLevel::Error), 2);
    EXPECT_EQ(survivor, 3);
    // Both failed routines have been removed and the survivor is left.
    EXPECT_EQ(w.world().routines().count(), 1);
}

// Out of memory is no trouble of one routine: it reaches the caller of the frame, which ends the program.
TEST_F(RoutineTest, OutOfMemoryInARoutineEndsTheFrame) {
    Host* h = NewHost();
    h->StartRoutine([]() -> Routine {
        co_await NextFrame();
        throw std::bad_alloc();
    }());
    // Unlike other exceptions, this one is passed on out of the step, and nothing is logged for
    // it.
    EXPECT_THROW(w.Step(1), std::bad_alloc);
    EXPECT_EQ(w.log().Count(LogLevel::Error), 0);
}

// A routine's locals are released when it is stopped, not kept until the world ends.
TEST_F(RoutineTest, StoppedRoutineReleasesItsFrame) {
    auto token = std::make_shared<int>(0);
    Host* h = NewHost();
    h->StartRoutine([](std::shared_ptr<int> held) -> Routine {
        for (;;) co_await NextFrame();
        (void)held;
    }(token));
    // One count is the test's own pointer, the other is the routine's copy of its parameter.
    EXPECT_EQ(token.use_count(), 2);
    Destroy(h->gameObject());
    w.Step();
    // The routine was suspended in an endless loop, so its copy can go only if the whole routine
    // frame is destroyed.
    EXPECT_EQ(token.use_count(), 1);
}

}  // namespace
