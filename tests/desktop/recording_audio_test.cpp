// The silent audio of headless runs (pawlinko --headless, bots, tests): a long run keeps only the latest
// events, so its memory stays bounded, while the count of all events and the order of the kept ones hold.
#include "platform/headless/recording_audio.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RecordingAudio, ALongRunKeepsOnlyTheLatestEvents) {
    headless::RecordingAudio audio;
    engine::AudioClip clip;
    const size_t played = 300000;
    for (size_t i = 0; i < played; ++i) {
        clip.name = "clip" + std::to_string(i);
        audio.PlayOneShot(1, clip, 0.5f);
    }
    EXPECT_EQ(audio.total(), played);
    ASSERT_EQ(audio.events().size(), headless::RecordingAudio::kKept);
    EXPECT_EQ(audio.events().front().clip, "clip" + std::to_string(played - headless::RecordingAudio::kKept));
    EXPECT_EQ(audio.events().back().clip, "clip" + std::to_string(played - 1));
    EXPECT_EQ(audio.OneShots().size(), headless::RecordingAudio::kKept);

    audio.Stop(1);
    EXPECT_EQ(audio.events().back().kind, headless::AudioEvent::Kind::Stop);
    audio.Clear();
    EXPECT_TRUE(audio.events().empty());
    EXPECT_EQ(audio.total(), 0u);
}

}  // namespace
