/*
 * Steps a component through the headless world to show that its updates and its coroutine advance
 * with the frames, and checks at compile time which components count as overriding Update.
 */
#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/routine.h"
#include "engine/time.h"
#include "support/headless_world.h"

using namespace engine;

namespace {
class Ticker : public Component {
public:
    int updates = 0;
    int resumed = 0;
    void Update() override { ++updates; }
    Routine Wait() {
        co_await Seconds(0.5);
        ++resumed;
    }
};
}  // namespace

TEST(EngineSmoke, UpdatesAndRoutinesRun) {
    testing_support::HeadlessWorld w;
    auto* go = GameObject::Create("a");
    auto* t = go->AddComponent<Ticker>();
    t->StartRoutine(t->Wait());
    // At 60 frames a second the half-second wait takes 30 frames, so frame 29 is still too early.
    w.Step(29);
    EXPECT_EQ(t->resumed, 0);
    w.Step(1);
    EXPECT_EQ(t->resumed, 1);
    EXPECT_EQ(t->updates, 30);
}

namespace {
class Quiet : public Component {};
class ProtectedTicker : public Component {
protected:
    void Update() override {}
};
}  // namespace

TEST(EngineSmoke, OnlyOverridersTick) {
    static_assert(!detail::OverridesUpdate<Quiet>());
    static_assert(detail::OverridesUpdate<Ticker>());
    // A protected override must be detected as well.
    static_assert(detail::OverridesUpdate<ProtectedTicker>());
}
