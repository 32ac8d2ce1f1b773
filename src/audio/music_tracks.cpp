// Music designs. Each track is written as bars of chords, a bass line and a melody over a fixed tempo,
// rendered into one looping buffer so release tails wrap round to the loop's start.
#include "audio/music_tracks.h"

#include <memory>

#include "audio/synth.h"

namespace {

using synth::Score;
using synth::Envelope;
using synth::Note;
using synth::NoteHz;
using synth::Tone;
using synth::Wave;

// Under the effects, and low enough that two effects fired together over it do not clip.
constexpr float kMusicPeak = 0.25f;
constexpr int kBars = 8;
constexpr int kBeatsPerBar = 4;

struct MelodyNote {
    float beat;   // within the bar
    int note;     // MIDI note
    float beats;  // length
};

struct Bar {
    int chord[4];  // chord tones, low to high
    int bass;      // bass root
    std::vector<MelodyNote> melody;
};

Tone Lead(float start, int note, float duration, float gain) {
    Tone t = Note(start, note, duration, gain);
    t.second = 0.3f;
    t.third = 0.1f;
    t.vibratoHz = 5.0f;
    t.vibratoDepth = 0.002f;
    t.envelope = Envelope{0.01f, 0.25f, 0.45f, 0.25f};
    return t;
}

Tone Bass(float start, int note, float duration, float gain) {
    Tone t = Note(start, note, duration, gain);
    t.second = 0.5f;
    t.envelope = Envelope{0.01f, 0.2f, 0.6f, 0.12f};
    return t;
}

constexpr float kMenuBeat = 60.0f / 100.0f;
constexpr float kGameBeat = 60.0f / 124.0f;

std::shared_ptr<Score> Menu() {
    const float beat = kMenuBeat;
    const float barLength = beat * kBeatsPerBar;
    const Bar bars[kBars] = {
        {{60, 64, 67, 72}, 48, {{0, 76, 1}, {1, 79, 1.5f}, {3, 76, 1}}},
        {{57, 60, 64, 69}, 45, {{0, 72, 1}, {1, 76, 1}, {2, 74, 2}}},
        {{57, 60, 65, 69}, 41, {{0, 69, 1}, {1, 72, 1}, {2, 74, 1}, {3, 72, 1}}},
        {{55, 59, 62, 67}, 43, {{0, 74, 1}, {1, 79, 1}, {2, 74, 2}}},
        {{60, 64, 67, 72}, 48, {{0, 76, 1}, {1, 79, 1}, {2, 81, 1}, {3, 79, 1}}},
        {{57, 60, 64, 69}, 45, {{0, 76, 1.5f}, {2, 72, 1}, {3, 76, 1}}},
        {{57, 60, 65, 69}, 41, {{0, 74, 1}, {1, 72, 1}, {2, 69, 1}, {3, 72, 1}}},
        {{55, 59, 62, 67}, 43, {{0, 74, 3}}},
    };
    auto b = std::make_shared<Score>(barLength * kBars, true, kMusicPeak);
    for (int i = 0; i < kBars; ++i) {
        const Bar& bar = bars[i];
        float at = barLength * static_cast<float>(i);
        // A soft pad holding the chord for the whole bar.
        for (int k = 0; k < 3; ++k) {
            Tone pad;
            pad.wave = Wave::Triangle;
            pad.start = at;
            pad.duration = barLength - 0.2f;
            pad.frequency = NoteHz(bar.chord[k]);
            pad.gain = 0.07f;
            pad.vibratoHz = 4.0f;
            pad.vibratoDepth = 0.003f;
            pad.envelope = Envelope{0.35f, 0.4f, 0.7f, 0.5f};
            b->Add(pad);
        }
        // A slow arpeggio on the off-beats, like a music box.
        for (int k = 0; k < kBeatsPerBar; ++k) {
            Tone pluck;
            pluck.start = at + beat * (static_cast<float>(k) + 0.5f);
            pluck.duration = 0.05f;
            pluck.frequency = NoteHz(bar.chord[(k + 1) % 4] + 12);
            pluck.gain = 0.06f;
            pluck.envelope = Envelope{0.003f, 0.2f, 0.1f, 0.3f};
            b->Add(pluck);
        }
        b->Add(Bass(at, bar.bass, beat * 1.6f, 0.22f));
        b->Add(Bass(at + beat * 2.0f, bar.bass, beat * 1.6f, 0.18f));
        for (const MelodyNote& m : bar.melody) b->Add(Lead(at + beat * m.beat, m.note, beat * m.beats * 0.9f, 0.2f));
    }
    return b;
}

std::shared_ptr<Score> Game() {
    const float beat = kGameBeat;
    const float eighth = beat * 0.5f;
    const float barLength = beat * kBeatsPerBar;
    const Bar bars[kBars] = {
        {{57, 60, 64, 69}, 45, {{0, 76, 1}, {1, 74, 0.5f}, {1.5f, 72, 0.5f}, {2, 69, 1.5f}}},
        {{53, 57, 60, 65}, 41, {{0, 72, 1}, {1, 74, 1}, {2, 76, 2}}},
        {{55, 60, 64, 67}, 48, {{0, 79, 1}, {1, 76, 0.5f}, {1.5f, 74, 0.5f}, {2, 72, 1}, {3, 74, 1}}},
        {{55, 59, 62, 67}, 43, {{0, 74, 2}, {2, 79, 1}, {3, 76, 1}}},
        {{57, 60, 64, 69}, 45, {{0, 81, 1}, {1, 79, 0.5f}, {1.5f, 76, 0.5f}, {2, 74, 1}, {3, 76, 1}}},
        {{53, 57, 60, 65}, 41, {{0, 72, 1.5f}, {1.5f, 74, 0.5f}, {2, 76, 1}, {3, 79, 1}}},
        {{55, 60, 64, 67}, 48, {{0, 76, 1}, {1, 74, 1}, {2, 72, 1}, {3, 69, 1}}},
        {{55, 59, 62, 67}, 43, {{0, 71, 2}, {2, 74, 2}}},
    };
    const int arpeggio[8] = {0, 1, 2, 3, 2, 1, 2, 3};
    const int bassEighths[4] = {0, 3, 4, 6};
    auto b = std::make_shared<Score>(barLength * kBars, true, kMusicPeak);
    for (int i = 0; i < kBars; ++i) {
        const Bar& bar = bars[i];
        float at = barLength * static_cast<float>(i);
        for (int k = 0; k < 8; ++k) {
            Tone pluck;
            pluck.wave = Wave::Triangle;
            pluck.start = at + eighth * static_cast<float>(k);
            pluck.duration = 0.04f;
            pluck.frequency = NoteHz(bar.chord[arpeggio[k]] + 12);
            pluck.gain = 0.09f;
            pluck.envelope = Envelope{0.003f, 0.12f, 0.15f, 0.15f};
            b->Add(pluck);
            // A light brushed tick on every off-beat.
            if (k % 2 == 1) {
                Tone tick;
                tick.wave = Wave::Noise;
                tick.start = pluck.start;
                tick.duration = 0.01f;
                tick.gain = 0.035f;
                tick.envelope = Envelope{0.001f, 0.02f, 0.2f, 0.03f};
                b->Add(tick);
            }
        }
        for (int k = 0; k < 2; ++k) {
            // A soft kick on beats one and three: a sine falling fast in pitch.
            Tone kick;
            kick.start = at + beat * 2.0f * static_cast<float>(k);
            kick.duration = 0.08f;
            kick.frequency = 130.0f;
            kick.endFrequency = 48.0f;
            kick.gain = 0.3f;
            kick.envelope = Envelope{0.002f, 0.08f, 0.3f, 0.08f};
            b->Add(kick);
        }
        for (int e : bassEighths) b->Add(Bass(at + eighth * static_cast<float>(e), bar.bass, eighth * 0.8f, 0.2f));
        for (const MelodyNote& m : bar.melody) b->Add(Lead(at + beat * m.beat, m.note, beat * m.beats * 0.85f, 0.17f));
    }
    return b;
}

}  // namespace

std::vector<MusicTrack> MusicTracks::Make() {
    // Written down now and synthesized when first played, or a few notes a frame before (see
    // engine::HeldAudioStarts), so no frame waits for a whole loop to be made.
    return {MusicTrack{kMenu, synth::Gradually(kMenu, Menu())}, MusicTrack{kGame, synth::Gradually(kGame, Game())}};
}
