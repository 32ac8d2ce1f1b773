// Sound output through SDL2_mixer on SDL's dummy audio driver: overlapping one-shots, a music voice
// that loops, stops and changes volume, and a silent game when no device opens.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <string>

#include "engine/log.h"
#include "platform/sdl/mixer_library.h"
#include "platform/sdl/sdl_audio.h"

namespace {
// How many sounding mixer channels play at the given mixer volume (0..128).
int ChannelsAtVolume(int volume) {
    const sdl::MixerLibrary* mix = sdl::MixerLibrary::Get(nullptr);
    if (!mix) return 0;
    int count = 0;
    for (int c = 0; c < sdl::SdlAudio::kChannels; ++c)
        if (mix->Playing(c) && mix->Volume(c, -1) == volume) ++count;
    return count;
}

engine::AudioClip Tone(const std::string& name, float seconds, int rate = 22050) {
    engine::AudioClip clip;
    clip.name = name;
    clip.sampleRate = rate;
    clip.samples.resize(static_cast<size_t>(seconds * static_cast<float>(rate)));
    for (size_t i = 0; i < clip.samples.size(); ++i) clip.samples[i] = 0.3f * std::sin(static_cast<float>(i) * 0.05f);
    return clip;
}

class DummyAudioDriver : public ::testing::Test {
protected:
    void SetUp() override { SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE); }
    void TearDown() override { SDL_ResetHints(); }
};
}  // namespace

TEST_F(DummyAudioDriver, OneShotsOverlapOnTheirOwnChannels) {
    sdl::SdlAudio audio;
    ASSERT_TRUE(audio.available());
    engine::AudioClip click = Tone("click", 1.0f);
    audio.PlayOneShot(1, click, 1.0f);
    audio.PlayOneShot(1, click, 0.5f);
    audio.PlayOneShot(2, click, 1.0f);
    EXPECT_EQ(audio.BusyChannels(), 3);
    EXPECT_EQ(ChannelsAtVolume(MIX_MAX_VOLUME), 2);
    EXPECT_EQ(ChannelsAtVolume(MIX_MAX_VOLUME / 2), 1);  // each one-shot keeps its own volume
    EXPECT_EQ(audio.cachedChunks(), 1u);                 // converted once
    EXPECT_FALSE(audio.IsVoicePlaying(1));               // one-shots are not the source's main voice
}

namespace {
// The dummy driver plays in real time on its own thread; waits poll for a state, never a fixed time.
bool WaitUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 300; ++i) {
        if (done()) return true;
        SDL_Delay(10);
    }
    return done();
}
}  // namespace

TEST_F(DummyAudioDriver, MusicLoopsUntilStoppedAndOneShotsLeaveItAlone) {
    sdl::SdlAudio audio;
    ASSERT_TRUE(audio.available());
    engine::AudioClip music = Tone("music", 0.05f);
    audio.Start(7, music, true, 0.8f);
    audio.Start(8, music, false, 0.8f);  // the same clip once, as a clock
    audio.SetVolume(7, 0.2f);
    EXPECT_EQ(ChannelsAtVolume(26), 1);  // 0.2 of the mixer's 128: the music alone, the clock keeps 0.8
    ASSERT_TRUE(WaitUntil([&] { return !audio.IsVoicePlaying(8); }));  // played once and ended
    EXPECT_TRUE(audio.IsVoicePlaying(7));                              // the looping one goes on
    engine::AudioClip shot = Tone("shot", 0.5f);
    for (int i = 0; i < sdl::SdlAudio::kChannels + 5; ++i) audio.PlayOneShot(3, shot, 1.0f);
    EXPECT_TRUE(audio.IsVoicePlaying(7));  // a flood of one-shots never takes the music's channel
    audio.Stop(7);
    EXPECT_FALSE(audio.IsVoicePlaying(7));
}

TEST_F(DummyAudioDriver, StartingAgainReplacesTheSourcesVoice) {
    sdl::SdlAudio audio;
    ASSERT_TRUE(audio.available());
    engine::AudioClip a = Tone("a", 2.0f), b = Tone("b", 2.0f);
    audio.Start(4, a, true, 1.0f);
    audio.Start(4, b, true, 1.0f);
    EXPECT_EQ(audio.BusyChannels(), 1);
}

TEST_F(DummyAudioDriver, EmptyClipsAreIgnored) {
    sdl::SdlAudio audio;
    engine::AudioClip empty;
    empty.name = "empty";
    audio.PlayOneShot(1, empty, 1.0f);
    audio.Start(1, empty, true, 1.0f);
    EXPECT_EQ(audio.BusyChannels(), 0);
}

TEST(NoAudioDevice, GameCarriesOnSilentlyWithOneWarning) {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
    engine::LogCapture log;
    {
        sdl::SdlAudio audio;
        EXPECT_FALSE(audio.available());
        engine::AudioClip clip = Tone("c", 0.1f);
        audio.PlayOneShot(1, clip, 1.0f);
        audio.Start(1, clip, true, 1.0f);
        audio.SetVolume(1, 0.5f);
        audio.Stop(1);
    }
    SDL_ResetHints();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

// Whether the mixer is mapped into this process.
bool MixerMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(sdl::MixerLibrary::kFile) != std::string::npos) return true;
    return false;
}

TEST(NoAudioDevice, MutedFrontEndNeverTouchesTheDevice) {
    const bool mappedBefore = MixerMapped();
    engine::LogCapture log;
    sdl::SdlAudio audio(false);
    EXPECT_FALSE(audio.available());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    // Nor loads the mixer (unless an earlier test in this process did).
    if (!mappedBefore) {
        EXPECT_FALSE(MixerMapped());
    }
}

// The mixer is opened with the device: a file that cannot be opened says which and why, which the
// warning of a silent game then carries.
TEST(NoAudioDevice, AMixerThatCannotBeOpenedSaysWhichAndWhy) {
    struct Case {
        const char* file;
        const char* said;
    };
    const Case cases[] = {
        {"libSDL2_mixer-not-here.so.0", "libSDL2_mixer-not-here.so.0 could not be loaded ("},
        {"libz.so.1", "libz.so.1 has no Mix_OpenAudio"},  // opens, but is not the mixer
    };
    for (const Case& c : cases) {
        sdl::MixerLibrary library;
        std::string why;
        EXPECT_FALSE(sdl::MixerLibrary::Open(c.file, &library, &why)) << c.file;
        EXPECT_EQ(why.rfind(c.said, 0), 0u) << why;
        EXPECT_EQ(library.OpenAudio, nullptr) << c.file;
    }
    std::string why;
    EXPECT_NE(sdl::MixerLibrary::Get(&why), nullptr) << why;
}
