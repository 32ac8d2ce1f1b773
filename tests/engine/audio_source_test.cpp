// The audio source: what reaches the audio device, and isPlaying, which follows the clip in real time.
#include "engine/widgets/audio_source.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/game_object.h"
#include "engine/time.h"
#include "support/headless_world.h"

using namespace engine;
using headless::AudioEvent;

namespace {

// Checks which events an audio source sends to the recording device and how long it reports itself
// as playing. Clips are silent and built from a length in seconds times the sample rate, since
// only their duration and name matter here. The fixture puts a source on a fresh object; tests
// play or stop it, step the world's frames and read the device's event list.
AudioClipRef MakeClip(const char* name, float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->samples.assign(static_cast<size_t>(seconds * static_cast<float>(clip->sampleRate)), 0.0f);
    return clip;
}

class AudioSourceTest : public ::testing::Test {
protected:
    // The world is a member, so it already exists when this creates the object in it.
    void SetUp() override { source = GameObject::Create("speaker")->AddComponent<AudioSource>(); }
    testing_support::HeadlessWorld w;
    AudioSource* source = nullptr;
};

// A half-second clip plays for 30 frames of the fixed step (one more where the sum of steps rounds
// below 0.5 s), whatever the time scale.
TEST_F(AudioSourceTest, APlainClipPlaysForItsLengthInRealTime) {
    source->clip = MakeClip("Pop", 0.5f);
    source->SetVolume(0.8f);
    source->Play();
    ASSERT_FALSE(w.audio().events().empty());
    const AudioEvent& start = w.audio().events().back();
    EXPECT_EQ(start.kind, AudioEvent::Kind::Start);
    EXPECT_EQ(start.source, source->id());
    EXPECT_EQ(start.clip, "Pop");
    EXPECT_FALSE(start.loop);
    EXPECT_FLOAT_EQ(start.volume, 0.8f);

    // With scaled time stopped, only the real clock can end the clip: 29 frames of 1/60 s are
    // about 0.483 s, and two more reach about 0.517 s.
    Time::SetTimeScale(0.0f);
    w.Step(29);
    EXPECT_TRUE(source->isPlaying());
    w.Step(2);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayingAgainStartsTheClipOver) {
    source->clip = MakeClip("Pop", 0.5f);
    source->Play();
    w.Step(24);
    source->Play();
    // By now 48 frames, or 0.8 s, have passed since the first Play, longer than the clip; it still
    // plays only because the second Play restarted the count. Seven more make 31 frames since
    // then.
    w.Step(24);
    EXPECT_TRUE(source->isPlaying());
    w.Step(7);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ALoopingClipPlaysUntilStopped) {
    source->clip = MakeClip("Theme", 0.5f);
    source->SetLoop(true);
    source->Play();
    EXPECT_TRUE(w.audio().events().back().loop);
    w.Advance(10.0);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(w.audio().events().back().kind, AudioEvent::Kind::Stop);
    EXPECT_EQ(w.audio().events().back().source, source->id());
}

TEST_F(AudioSourceTest, OneShotsOverlapWithoutMakingTheSourcePlay) {
    source->SetVolume(0.5f);
    source->PlayOneShot(MakeClip("Click", 0.2f), 0.5f);
    source->PlayOneShot(MakeClip("Match", 0.2f));
    source->PlayOneShot(nullptr);
    EXPECT_EQ(w.audio().OneShots(), (std::vector<std::string>{"Click", "Match"}));
    // The source's volume and the call's own scale multiply: 0.5 times 0.5 gives 0.25.
    EXPECT_FLOAT_EQ(w.audio().events()[1].volume, 0.25f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, NoClipPlaysNothingAndADestroyedSourceFallsSilent) {
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    const size_t before = w.audio().events().size();
    source->Stop();  // stopping what never played sends nothing
    EXPECT_EQ(w.audio().events().size(), before);

    source->clip = MakeClip("Theme", 1.0f);
    // A looping clip does not run out, so the Stop event expected below must come from the
    // destruction.
    source->SetLoop(true);
    source->Play();
    // Read now, because Destroy takes effect during the next frame and the source must not be
    // touched after it.
    const int id = source->id();
    Destroy(source->gameObject());
    w.Step();
    EXPECT_EQ(w.audio().events().back().kind, AudioEvent::Kind::Stop);
    EXPECT_EQ(w.audio().events().back().source, id);
}

}  // namespace
