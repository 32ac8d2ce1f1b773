// Music changes: the 0.3 s fade out and in on real time, with the timer itself as the volume factor,
// the last of duplicate names, unknown names and overlapping fades.
#include <gtest/gtest.h>

#include "audio_fixture.h"

using audio_testing::AudioWorld;
using audio_testing::Clip;

namespace {

// Frames of 0.125 s keep the fade timer exact in binary: it reads 0, 0.125, 0.25 and is done at 0.375.
constexpr double kFrame = 0.125;

class CrossFadeTest : public ::testing::Test {
protected:
    void SetUp() override {
        w.world().Frame(kFrame);  // a fade's first step reads the frame time of the frame before it
        w.audio().Clear();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) w.world().Frame(kFrame);
    }
    // Starts "menu" and lets its fade finish, then forgets the events.
    void PlayingMenu() {
        w.manager->PlayMusic("menu");
        Frames(4);
        w.audio().Clear();
    }
    std::vector<float> MusicVolumes() { return w.Volumes(w.musicSource->id()); }
    int music() const { return w.musicSource->id(); }

    AudioWorld w{nullptr, 0.8f};
};

TEST_F(CrossFadeTest, FirstTrackFadesInFromSilenceWithoutFadeOut) {
    w.manager->PlayMusic("menu");
    EXPECT_EQ(w.manager->currentTrack, "menu");
    EXPECT_EQ(w.Started(music()), std::vector<std::string>{"menu"});
    Frames(3);
    std::vector<float> expected{0.0f, 0.0f, 0.125f * 0.8f, 0.25f * 0.8f, 0.8f};  // silence, start, fade, full
    auto volumes = MusicVolumes();
    ASSERT_EQ(volumes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(volumes[i], expected[i]) << "step " << i;
    EXPECT_TRUE(w.musicSource->loop());
    EXPECT_TRUE(w.musicSource->isPlaying());
    EXPECT_EQ(w.musicSource->clip->name, "menu");
}

TEST_F(CrossFadeTest, ChangingTrackFadesOutThenIn) {
    PlayingMenu();
    w.manager->PlayMusic("game");
    Frames(6);
    std::vector<float> expected{0.3f, 0.175f, 0.05f, 0.0f, 0.0f, 0.125f, 0.25f, 1.0f};
    auto volumes = MusicVolumes();
    ASSERT_EQ(volumes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(volumes[i], expected[i] * 0.8f, 1e-6f) << "step " << i;
    EXPECT_EQ(w.Started(music()), std::vector<std::string>{"game"});
    EXPECT_EQ(w.Stops(music()), 1);  // the old clip ends when the new one is given
    EXPECT_EQ(w.musicSource->clip->name, "game");
    EXPECT_TRUE(w.musicSource->isPlaying());
}

TEST_F(CrossFadeTest, StoredVolumeIsReadOnEveryStep) {
    PlayingMenu();
    w.manager->PlayMusic("game");
    w.manager->SetMusicVolume(0.5f);  // a change mid-fade shows at the next step
    Frames(6);
    auto volumes = MusicVolumes();
    ASSERT_GE(volumes.size(), 2u);
    EXPECT_NEAR(volumes[0], 0.3f * 0.8f, 1e-6f);
    EXPECT_NEAR(volumes[1], 0.175f * 0.5f * 0.8f, 1e-6f);
    EXPECT_NEAR(volumes.back(), 0.5f * 0.8f, 1e-6f);
}

TEST_F(CrossFadeTest, UnknownTrackFadesOutAndStops) {
    PlayingMenu();
    w.manager->PlayMusic("nothing");
    EXPECT_EQ(w.manager->currentTrack, "nothing");
    Frames(5);
    auto volumes = MusicVolumes();
    ASSERT_EQ(volumes.size(), 3u);
    EXPECT_NEAR(volumes[2], 0.05f * 0.8f, 1e-6f);
    EXPECT_TRUE(w.Started(music()).empty());
    EXPECT_GE(w.Stops(music()), 1);
    EXPECT_FALSE(w.musicSource->isPlaying());
    EXPECT_EQ(w.musicSource->clip, nullptr);
}

TEST_F(CrossFadeTest, EmptyNameStopsTheMusicButKeepsTheCurrentTrack) {
    PlayingMenu();
    w.manager->PlayMusic("");
    Frames(5);
    EXPECT_EQ(w.manager->currentTrack, "menu");
    EXPECT_FALSE(w.musicSource->isPlaying());
}

TEST_F(CrossFadeTest, LastTrackOfADuplicateNameWins) {
    w.manager->tracks.push_back(MusicTrack{"menu", Clip("menu-2", 10.0f)});
    w.manager->PlayMusic("menu");
    EXPECT_EQ(w.Started(music()), std::vector<std::string>{"menu-2"});
}

TEST_F(CrossFadeTest, RunsWhileGameTimeIsStopped) {
    w.world().timeScale = 0.0f;
    PlayingMenu();
    EXPECT_TRUE(w.musicSource->loop());
    EXPECT_FLOAT_EQ(w.musicSource->volume(), 0.8f);
}

TEST_F(CrossFadeTest, TwoRequestsWithinTheFadeLeaveTheLaterTrackPlaying) {
    PlayingMenu();
    w.manager->PlayMusic("game");
    Frames(1);
    w.manager->PlayMusic("menu");
    Frames(10);
    EXPECT_EQ(w.manager->currentTrack, "menu");
    EXPECT_EQ(w.musicSource->clip->name, "menu");
    EXPECT_TRUE(w.musicSource->isPlaying());
    EXPECT_TRUE(w.musicSource->loop());
    EXPECT_FLOAT_EQ(w.musicSource->volume(), 0.8f);
    auto started = w.Started(music());
    ASSERT_FALSE(started.empty());
    EXPECT_EQ(started.back(), "menu");
}

}  // namespace
