// Sound designs: short, soft-edged and each in its own register so they read apart during play.
// Pitches are MIDI notes; a pentatonic ladder keeps every combo step consonant with the music.
#include "audio/sound_effects.h"

#include <string>

#include "audio/synth.h"

namespace {

using synth::Buffer;
using synth::Envelope;
using synth::Note;
using synth::NoteHz;
using synth::Tone;
using synth::Wave;

// A pair in a streak fires two effects in the same frame over the music, and the output adds them up:
// two effects at this peak plus the music's stay inside full scale, so nothing clips.
constexpr float kEffectPeak = 0.45f;

// Peak-normalised to the same height, a dense wave (square) sounds far louder than a bell, so such
// sounds take a lower peak to sit at the same level as the rest.
engine::AudioClipRef Finish(Buffer& buffer, const std::string& name, int index, float peak = kEffectPeak) {
    buffer.Normalize(peak);
    return buffer.ToClip(name + "#" + std::to_string(index));
}

// A bell-like note: sine with a touch of the upper partials and a quick decay.
Tone Bell(float start, int note, float duration, float gain) {
    Tone t = Note(start, note, duration, gain);
    t.second = 0.35f;
    t.third = 0.12f;
    t.envelope = Envelope{0.004f, duration, 0.25f, 0.12f};
    return t;
}

// A matched pair: two quick rising chimes.
engine::AudioClipRef Pair() {
    Buffer b(0.32f);
    b.Add(Bell(0.0f, 81, 0.08f, 0.5f));    // A5
    b.Add(Bell(0.06f, 88, 0.12f, 0.55f));  // E6
    return Finish(b, "true", 0);
}

// A combo step: a three-note sparkle whose root climbs a major pentatonic ladder with the streak.
engine::AudioClipRef ComboStep(int step) {
    static const int kLadder[SoundEffects::kComboClips] = {72, 74, 76, 79, 81, 84, 86};  // C5 .. D6
    int root = kLadder[step];
    Buffer b(0.42f);
    b.Add(Bell(0.0f, root, 0.06f, 0.45f));
    b.Add(Bell(0.05f, root + 4, 0.06f, 0.45f));
    b.Add(Bell(0.10f, root + 7, 0.14f, 0.5f));
    Tone shimmer = Bell(0.10f, root + 19, 0.12f, 0.12f + 0.02f * static_cast<float>(step));
    shimmer.second = 0.0f;
    b.Add(shimmer);
    return Finish(b, "combo", step);
}

// A mismatch: a soft, low "uh-oh" falling by a fourth, on a mellow square.
engine::AudioClipRef Mismatch() {
    Buffer b(0.34f);
    Tone t;
    t.wave = Wave::Square;
    t.gain = 0.3f;
    t.envelope = Envelope{0.006f, 0.05f, 0.7f, 0.06f};
    t.duration = 0.09f;
    t.frequency = NoteHz(57);  // A3
    b.Add(t);
    t.start = 0.12f;
    t.duration = 0.13f;
    t.frequency = NoteHz(52);  // E3
    t.endFrequency = NoteHz(51);
    b.Add(t);
    b.Soften(1400.0f);
    // Heard on every wrong tap: kept a little below the pair chime rather than the loudest sound in play.
    return Finish(b, "false", 0, 0.5f * kEffectPeak);
}

// A shuffle: a brushed noise sweep under a rising triangle glissando.
engine::AudioClipRef Shuffle() {
    Buffer b(0.5f);
    Tone noise;
    noise.wave = Wave::Noise;
    noise.duration = 0.3f;
    noise.gain = 0.18f;
    noise.envelope = Envelope{0.12f, 0.18f, 0.2f, 0.12f};
    b.Add(noise);
    b.Soften(2500.0f);
    Tone sweep;
    sweep.wave = Wave::Triangle;
    sweep.duration = 0.32f;
    sweep.frequency = NoteHz(60);
    sweep.endFrequency = NoteHz(84);
    sweep.gain = 0.35f;
    sweep.envelope = Envelope{0.02f, 0.2f, 0.5f, 0.1f};
    b.Add(sweep);
    return Finish(b, "change", 0);
}

// A level won (or a purchase): a bright arpeggio up to a held major chord.
engine::AudioClipRef Fanfare() {
    Buffer b(1.3f);
    const int arpeggio[] = {72, 76, 79};  // C5 E5 G5
    for (int i = 0; i < 3; ++i) b.Add(Bell(0.11f * static_cast<float>(i), arpeggio[i], 0.1f, 0.45f));
    for (int note : {72, 76, 79, 84}) {
        Tone chord = Bell(0.36f, note, 0.45f, 0.3f);
        chord.envelope = Envelope{0.01f, 0.3f, 0.5f, 0.45f};
        chord.vibratoHz = 5.0f;
        chord.vibratoDepth = 0.003f;
        b.Add(chord);
    }
    return Finish(b, "completed", 0);
}

// A level lost: a slow minor descent on a soft triangle, ending low.
engine::AudioClipRef Lament() {
    Buffer b(1.32f);  // the last note's release ends at 1.3 s; a shorter buffer would cut it with a click
    const int line[] = {67, 65, 63, 60};  // G4 F4 Eb4 C4
    for (int i = 0; i < 4; ++i) {
        Tone t;
        t.wave = Wave::Triangle;
        t.start = 0.2f * static_cast<float>(i);
        t.duration = i == 3 ? 0.45f : 0.16f;
        t.frequency = NoteHz(line[i]);
        if (i == 3) t.endFrequency = NoteHz(line[i]) * 0.985f;
        t.gain = 0.45f;
        t.envelope = Envelope{0.015f, 0.12f, 0.6f, i == 3 ? 0.25f : 0.06f};
        b.Add(t);
    }
    return Finish(b, "failed", 0);
}

// Time running low: two quick high blips, like a watch alarm. A triangle rather than a square: its
// overtones fall away fast, so the blips stay clear without a shrill edge at this pitch.
engine::AudioClipRef Alarm() {
    Buffer b(0.3f);
    for (int i = 0; i < 2; ++i) {
        Tone t;
        t.wave = Wave::Triangle;
        t.start = 0.13f * static_cast<float>(i);
        t.duration = 0.06f;
        t.frequency = NoteHz(93);  // A6
        t.gain = 0.25f;
        t.envelope = Envelope{0.003f, 0.03f, 0.6f, 0.03f};
        b.Add(t);
    }
    b.Soften(3500.0f);
    return Finish(b, "timeout", 0);
}

// A button: a tiny wooden pop with a fast pitch drop.
engine::AudioClipRef Click() {
    Buffer b(0.09f);
    Tone t;
    t.duration = 0.03f;
    t.frequency = 1400.0f;
    t.endFrequency = 700.0f;
    t.gain = 0.6f;
    t.second = 0.2f;
    t.envelope = Envelope{0.002f, 0.03f, 0.2f, 0.04f};
    b.Add(t);
    return Finish(b, "button", 0);
}

Sound Single(const std::string& name, engine::AudioClipRef clip) { return Sound{name, {std::move(clip)}}; }

}  // namespace

std::vector<Sound> SoundEffects::Make() {
    // Each clip is synthesized when first played: none of them is heard before the first frame. The
    // lengths are those of each design's buffer (a test holds them equal).
    using synth::Later;
    std::vector<Sound> sounds;
    sounds.push_back(Single("true", Later("true#0", 0.32f, Pair)));
    Sound combo{"combo", {}};
    for (int step = 0; step < kComboClips; ++step)
        combo.clips.push_back(Later("combo#" + std::to_string(step), 0.42f, [step] { return ComboStep(step); }));
    sounds.push_back(std::move(combo));
    sounds.push_back(Single("false", Later("false#0", 0.34f, Mismatch)));
    sounds.push_back(Single("change", Later("change#0", 0.5f, Shuffle)));
    sounds.push_back(Single("completed", Later("completed#0", 1.3f, Fanfare)));
    sounds.push_back(Single("failed", Later("failed#0", 1.32f, Lament)));
    sounds.push_back(Single("timeout", Later("timeout#0", 0.3f, Alarm)));
    sounds.push_back(Single("button", Later("button#0", 0.09f, Click)));
    return sounds;
}
