// The headless world fixture: null renderer, recording audio, in-memory prefs, log capture, a seeded
// random generator and a fixed step, so that every timing rule is tested exactly and without sleeps.
// The first world of a test (none other alive) also puts the game's process-wide statics back to their
// start state (support/process_statics.h), so a test never resets them by hand.
#pragma once

#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "platform/headless/headless_device.h"
#include "platform/headless/null_renderer.h"
#include "platform/headless/recording_audio.h"

namespace testing_support {

class HeadlessWorld {
public:
    static constexpr double kStep = 1.0 / 60.0;

    explicit HeadlessWorld(unsigned seed = 12345, engine::PrefsStore* prefs = nullptr);
    // A world with some backends of the test's own (each one given replaces the fixture's).
    explicit HeadlessWorld(const engine::WorldBackends& own, unsigned seed = 12345);
    ~HeadlessWorld();

    engine::World& world() { return *world_; }
    engine::Scene& scene() { return world_->scene(); }
    engine::MemoryPrefs& memoryPrefs() { return memoryPrefs_; }
    headless::RecordingAudio& audio() { return audio_; }
    headless::HeadlessDevice& device() { return device_; }
    headless::NullRenderer& renderer() { return renderer_; }
    engine::LogCapture& log() { return log_; }

    // Runs frames of the fixed step.
    void Step(int frames = 1);
    // Runs whole frames until at least the given real time has passed (rounded to the nearest frame).
    void Advance(double seconds);
    // A tap as a player makes it: pointer down and up at the object's centre in one frame.
    void Tap(engine::GameObject* object);
    void TapAt(engine::Vec2 canvasPoint);
    // A drag as a finger makes it: down at from, one move a frame in equal steps, up at to.
    void Drag(engine::Vec2 from, engine::Vec2 to, int moveFrames = 1);
    void PressBack();

private:
    engine::MemoryPrefs memoryPrefs_;
    headless::RecordingAudio audio_;
    headless::HeadlessDevice device_;
    headless::NullRenderer renderer_;
    engine::LogCapture log_;
    engine::World* world_ = nullptr;
};

}  // namespace testing_support
