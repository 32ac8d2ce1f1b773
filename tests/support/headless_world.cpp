// The headless world fixture: fixed-step frames, taps, drags and the back key.
#include "support/headless_world.h"

#include <cmath>

#include "engine/application.h"
#include "engine/random.h"
#include "support/process_statics.h"

namespace testing_support {

namespace {
int g_liveWorlds = 0;  // fixtures alive now; only the outermost one resets
}  // namespace

HeadlessWorld::HeadlessWorld(unsigned seed, engine::PrefsStore* prefs)
    : HeadlessWorld(engine::WorldBackends{nullptr, nullptr, nullptr, prefs}, seed) {}

HeadlessWorld::HeadlessWorld(const engine::WorldBackends& own, unsigned seed) {
    // A world made inside another (a test's second world) must leave the outer one's listeners alone.
    if (g_liveWorlds++ == 0) ResetProcessStatics();
    engine::Random::Seed(seed);
    engine::Application::SetPlatform(engine::RuntimePlatform::Desktop);  // a test before may have changed it
    engine::WorldBackends backends;
    backends.renderer = own.renderer ? own.renderer : &renderer_;
    backends.audio = own.audio ? own.audio : &audio_;
    backends.device = own.device ? own.device : &device_;
    backends.prefs = own.prefs ? own.prefs : &memoryPrefs_;
    world_ = new engine::World(backends);
}

HeadlessWorld::~HeadlessWorld() {
    delete world_;
    --g_liveWorlds;
}

void HeadlessWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) world_->Frame(kStep);
}

void HeadlessWorld::Advance(double seconds) {
    // Rounding can fall short of the time asked for: 0.02 s is 1.2 steps and runs one frame.
    int frames = static_cast<int>(std::lround(seconds / kStep));
    Step(frames);
}

void HeadlessWorld::TapAt(engine::Vec2 p) {
    world_->QueuePointer({engine::RawPointerEvent::Type::Down, 0, p});
    world_->QueuePointer({engine::RawPointerEvent::Type::Up, 0, p});
    Step(1);
}

void HeadlessWorld::Tap(engine::GameObject* object) {
    if (!object) return;
    TapAt(object->CanvasRect().center());
}

void HeadlessWorld::Drag(engine::Vec2 from, engine::Vec2 to, int moveFrames) {
    using Type = engine::RawPointerEvent::Type;
    world_->QueuePointer({Type::Down, 0, from});
    Step(1);
    // At least one move is sent. With 4 steps t runs 0.25, 0.5, 0.75, 1, so the last move already
    // lies on the end point before the release.
    const int steps = moveFrames < 1 ? 1 : moveFrames;
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        world_->QueuePointer({Type::Move, 0, from + (to - from) * t});
        Step(1);
    }
    world_->QueuePointer({Type::Up, 0, to});
    Step(1);
}

void HeadlessWorld::PressBack() {
    world_->QueueKeyDown(engine::Key::Escape);
    Step(1);
}

}  // namespace testing_support
