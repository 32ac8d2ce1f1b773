// The game's own sounds and music: every name the game fires has its clips, the combo rises with the
// streak, the tracks loop seamlessly, and a filled manager plays them by name.
#include "audio/game_audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "audio/music_tracks.h"
#include "audio/sound_effects.h"
#include "audio/synth.h"
#include "audio_fixture.h"

namespace {

const char* const kSoundNames[] = {"true", "combo", "false", "change", "completed", "failed", "timeout", "button"};

float Peak(const engine::AudioClip& clip) {
    float peak = 0.0f;
    for (float s : clip.samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

// Upward zero crossings per second over the loud part of the clip: a rough pitch that is enough to
// order notes an octave's fraction apart.
float RoughPitch(const engine::AudioClip& clip) {
    size_t n = clip.samples.size() / 3;  // the attack and the first notes
    int crossings = 0;
    for (size_t i = 1; i < n; ++i)
        if (clip.samples[i - 1] < 0.0f && clip.samples[i] >= 0.0f) ++crossings;
    return static_cast<float>(crossings) * static_cast<float>(clip.sampleRate) / static_cast<float>(n);
}

void ExpectPlayable(const engine::AudioClipRef& clip, const std::string& what) {
    ASSERT_NE(clip, nullptr) << what;
    EXPECT_FALSE(clip->samples.empty()) << what;
    EXPECT_GT(clip->sampleRate, 0) << what;
    for (float s : clip->samples) {
        ASSERT_TRUE(std::isfinite(s)) << what;
        ASSERT_LE(std::fabs(s), 1.0f) << what;
    }
    EXPECT_GT(Peak(*clip), 0.1f) << what << " is silent";
}

TEST(GameAudio, EveryGameSoundHasClips) {
    const auto& sounds = GameAudio::Sounds();
    std::set<std::string> names;
    for (const Sound& sound : sounds) names.insert(sound.name);
    for (const char* name : kSoundNames) {
        const Sound* found = nullptr;
        for (const Sound& sound : sounds)
            if (sound.name == name) found = &sound;
        ASSERT_NE(found, nullptr) << name;
        ASSERT_FALSE(found->clips.empty()) << name;
        for (const auto& clip : found->clips) ExpectPlayable(clip, name);
        EXPECT_LT(found->clips.front()->length(), 1.5f) << name << " should be short";
    }
    EXPECT_EQ(names.size(), sounds.size()) << "a sound name appears twice";
}

TEST(GameAudio, ComboHasSevenClipsRisingWithTheStreak) {
    const Sound* combo = nullptr;
    for (const Sound& sound : GameAudio::Sounds())
        if (sound.name == "combo") combo = &sound;
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->clips.size(), static_cast<size_t>(SoundEffects::kComboClips));
    ASSERT_EQ(SoundEffects::kComboClips, 7);
    for (size_t i = 1; i < combo->clips.size(); ++i)
        EXPECT_GT(RoughPitch(*combo->clips[i]), RoughPitch(*combo->clips[i - 1])) << "clip " << i;
}

TEST(GameAudio, SoundsAreDistinct) {
    std::set<std::vector<float>> seen;
    for (const Sound& sound : GameAudio::Sounds())
        for (const auto& clip : sound.clips) EXPECT_TRUE(seen.insert(clip->samples).second) << clip->name;
}

const Sound& Named(const char* name) {
    for (const Sound& sound : GameAudio::Sounds())
        if (sound.name == name) return sound;
    ADD_FAILURE() << "no sound " << name;
    return GameAudio::Sounds().front();
}

float RmsDecibels(const engine::AudioClip& clip) {
    double sum = 0.0;
    for (float s : clip.samples) sum += static_cast<double>(s) * s;
    return static_cast<float>(10.0 * std::log10(sum / static_cast<double>(clip.samples.size())));
}

TEST(GameAudio, EffectsEndInSilenceAndSitAtOneLevel) {
    const float chime = RmsDecibels(*Named("true").clips.front());
    for (const Sound& sound : GameAudio::Sounds())
        for (const auto& clip : sound.clips) {
            // A release cut off by the end of its buffer clicks.
            const size_t tail = static_cast<size_t>(clip->sampleRate) * 3 / 1000;
            for (size_t i = clip->samples.size() - tail; i < clip->samples.size(); ++i)
                ASSERT_LT(std::fabs(clip->samples[i]), 0.001f) << clip->name << " ends with sound still going";
            // No sound jumps out: each is within 6 dB of the pair chime the player hears most.
            EXPECT_NEAR(RmsDecibels(*clip), chime, 6.0f) << clip->name;
        }
}

TEST(GameAudio, ChimeAndComboStepOverThePlayMusicDoNotClip) {
    // A pair in a streak fires "true" and a "combo" step in the same frame, over the play music, and the
    // output adds them up: the loudest moment of the two effects together, plus the music's loudest
    // sample, stays inside full scale, so no alignment with the music can clip.
    const engine::AudioClip& chime = *Named("true").clips.front();
    const engine::AudioClip* music = nullptr;
    for (const MusicTrack& track : GameAudio::Tracks())
        if (track.name == MusicTracks::kGame) music = track.track.get();
    ASSERT_NE(music, nullptr);
    for (const auto& step : Named("combo").clips) {
        std::vector<float> pair(std::max(chime.samples.size(), step->samples.size()), 0.0f);
        for (size_t i = 0; i < chime.samples.size(); ++i) pair[i] += chime.samples[i];
        for (size_t i = 0; i < step->samples.size(); ++i) pair[i] += step->samples[i];
        float loudest = 0.0f;
        for (float v : pair) loudest = std::max(loudest, std::fabs(v));
        EXPECT_LT(loudest + Peak(*music), 1.0f) << step->name;
    }
}

TEST(GameAudio, MenuAndGameTracksAreShortSeamlessLoops) {
    const auto& tracks = GameAudio::Tracks();
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_EQ(tracks[0].name, MusicTracks::kMenu);
    EXPECT_EQ(tracks[1].name, MusicTracks::kGame);
    for (const MusicTrack& track : tracks) {
        ExpectPlayable(track.track, track.name);
        EXPECT_GE(track.track->length(), 8.0f) << track.name;
        EXPECT_LE(track.track->length(), 20.0f) << track.name;
        // Music sits under the effects.
        EXPECT_LT(Peak(*track.track), 0.6f) << track.name;
        // The loop point joins without a click: the last sample runs on into the first.
        const auto& s = track.track->samples;
        EXPECT_LT(std::fabs(s.front() - s.back()), 0.05f) << track.name;
    }
    EXPECT_NE(tracks[0].track->samples, tracks[1].track->samples);
}

TEST(GameAudio, FilledManagerPlaysTheGamesSoundsAndMusicByName) {
    audio_testing::AudioWorld w;
    GameAudio::Fill(*w.manager);
    w.manager->Shot("completed");
    w.manager->Shots("combo", 6);
    EXPECT_EQ(w.audio().OneShots(), (std::vector<std::string>{"completed#0", "combo#6"}));
    w.manager->PlayMusic(MusicTracks::kGame);
    EXPECT_EQ(w.Started(w.musicSource->id()), std::vector<std::string>{"game"});
}

TEST(GameAudio, SoundsAndMusicPlayAtTheStoredVolumes) {
    engine::MemoryPrefs store;  // the player turned both down in an earlier run
    store.Set("SFX Volume", 0.5f);
    store.Set("Music Volume", 0.25f);
    audio_testing::AudioWorld w(&store, 0.8f);
    GameAudio::Fill(*w.manager);
    w.manager->Shot("button");
    ASSERT_EQ(w.audio().OneShots(), std::vector<std::string>{"button#0"});
    for (const auto& e : w.audio().events())
        if (e.kind == headless::AudioEvent::Kind::OneShot) {
            EXPECT_FLOAT_EQ(e.volume, 0.5f);
        }
    w.manager->PlayMusic(MusicTracks::kMenu);
    w.Advance(0.5);
    EXPECT_EQ(w.Started(w.musicSource->id()), std::vector<std::string>{"menu"});
    EXPECT_FLOAT_EQ(w.musicSource->volume(), 0.25f * 0.8f);
    EXPECT_TRUE(w.musicSource->loop());
}

TEST(Synth, ToneLandsWhereAndWhenAsked) {
    synth::Buffer b(1.0f);
    synth::Tone t;
    t.start = 0.5f;
    t.duration = 0.1f;
    t.frequency = 441.0f;
    t.envelope = synth::Envelope{0.0f, 0.0f, 1.0f, 0.0f};
    b.Add(t);
    const auto& s = b.samples();
    const int rate = synth::Buffer::kSampleRate;
    for (int i = 0; i < rate / 2; ++i) ASSERT_EQ(s[static_cast<size_t>(i)], 0.0f) << i;
    float peak = 0.0f;
    int crossings = 0;
    for (int i = rate / 2 + 1; i < rate / 2 + rate / 10; ++i) {
        peak = std::max(peak, std::fabs(s[static_cast<size_t>(i)]));
        if (s[static_cast<size_t>(i) - 1] < 0.0f && s[static_cast<size_t>(i)] >= 0.0f) ++crossings;
    }
    EXPECT_NEAR(peak, 0.5f, 0.01f);
    EXPECT_NEAR(crossings, 44, 1);  // 441 Hz over 0.1 s
    for (int i = rate / 2 + rate / 10 + 2; i < rate; ++i) ASSERT_EQ(s[static_cast<size_t>(i)], 0.0f) << i;
}

TEST(Synth, LoopingBufferWrapsTailsToItsStart) {
    synth::Buffer loop(1.0f, true);
    synth::Buffer plain(1.0f, false);
    synth::Tone t;
    t.start = 0.9f;
    t.duration = 0.3f;
    t.envelope = synth::Envelope{0.0f, 0.0f, 1.0f, 0.0f};
    loop.Add(t);
    plain.Add(t);
    EXPECT_NE(loop.samples()[1000], 0.0f);
    EXPECT_EQ(plain.samples()[1000], 0.0f);
    EXPECT_NEAR(synth::NoteHz(69), 440.0f, 1e-3f);
    EXPECT_NEAR(synth::NoteHz(81), 880.0f, 1e-3f);
}

}  // namespace

namespace {

TEST(Synth, FastSineFollowsTheTrueSine) {
    float worst = 0.0f;
    for (int i = 0; i < 10000; ++i) {
        float phase = static_cast<float>(i) / 10000.0f;
        worst = std::max(worst, std::fabs(synth::Sine(phase) - std::sin(6.2831853f * phase)));
    }
    EXPECT_LT(worst, 0.0015f);
}

}  // namespace

// Every clip waits to be synthesized until something reads it, and then holds exactly the length it
// promised (a player's first sound may not cut short or run long against what the mixer was told).
TEST(GameAudio, ClipsAreMadeOnFirstReadWithTheLengthTheyPromised) {
    std::vector<engine::AudioClipRef> clips;
    for (const Sound& sound : SoundEffects::Make())
        for (const auto& clip : sound.clips) clips.push_back(clip);
    for (const MusicTrack& track : MusicTracks::Make()) clips.push_back(track.track);
    ASSERT_EQ(clips.size(), 16u);
    for (const auto& clip : clips) {
        EXPECT_FALSE(clip->samples.ready()) << clip->name;
        const size_t promised = clip->samples.size();
        const float length = clip->length();
        EXPECT_FALSE(clip->samples.ready()) << clip->name << ": its length alone made it";
        clip->samples.get();
        EXPECT_TRUE(clip->samples.ready()) << clip->name;
        EXPECT_EQ(clip->samples.size(), promised) << clip->name;
        EXPECT_EQ(clip->length(), length) << clip->name;
    }
}

// Music made a few notes at a time holds, once whole, exactly what one pass over every note makes, and
// a loop takes many pieces, so no one of them stalls a frame; its first read finishes what is left.
TEST(Synth, AScoreMadeInPiecesMatchesOnePassOverItsTones) {
    synth::Buffer whole(3.0f, true);
    auto score = std::make_shared<synth::Score>(3.0f, true, 0.25f);
    for (int i = 0; i < 12; ++i) {
        synth::Tone t = synth::Note(0.25f * static_cast<float>(i), 60 + i, 0.6f, 0.2f);
        t.wave = i % 3 == 0 ? synth::Wave::Noise : synth::Wave::Sine;  // the noise runs on across pieces
        t.second = 0.3f;
        t.envelope.release = 0.9f;  // tails past the end wrap round to the start
        whole.Add(t);
        score->Add(t);
    }
    whole.Normalize(0.25f);

    const engine::AudioClipRef clip = synth::Gradually("piece", score);
    EXPECT_EQ(clip->samples.size(), whole.samples().size());
    int pieces = 0;
    while (!clip->samples.MakeSome()) ++pieces;
    EXPECT_GE(pieces, 2) << "twelve notes of over a second each take more than one piece";
    ASSERT_TRUE(clip->samples.ready());
    EXPECT_EQ(clip->samples.get(), whole.samples());

    // Read before it was made in pieces, the same clip comes out whole at once.
    const engine::AudioClipRef read = synth::Gradually("read", score);
    EXPECT_EQ(read->samples.get(), whole.samples());
}

TEST(GameAudio, MusicLoopsAreMadeInManyPieces) {
    for (const MusicTrack& track : MusicTracks::Make()) {
        ASSERT_TRUE(track.track->samples.gradual()) << track.name;
        int pieces = 1;
        while (!track.track->samples.MakeSome()) ++pieces;
        EXPECT_GE(pieces, 20) << track.name;
        EXPECT_EQ(track.track->samples.size(), synth::Buffer::SampleCount(track.track->length())) << track.name;
    }
}
