// A small additive synthesizer for the game's own sounds and music: tones with an envelope, a pitch
// glide and a few harmonics, mixed into a mono buffer that becomes an engine audio clip. Pure code:
// no device, no files, and its noise comes from its own generator so the game's random draws are untouched.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets.h"

namespace synth {

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// Attack, decay and release in seconds; sustain as a level of the peak. The release starts when the
// tone's duration is over, so a tone sounds for duration + release.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.6f;
    float release = 0.1f;
};

struct Tone {
    float start = 0.0f;         // seconds from the start of the buffer
    float duration = 0.2f;      // held time, before the release
    float frequency = 440.0f;   // Hz at the start
    float endFrequency = 0.0f;  // Hz reached at the end of the duration; 0 keeps the start pitch
    float gain = 0.5f;
    Wave wave = Wave::Sine;
    Envelope envelope;
    // Extra partials: the second and third harmonics' levels relative to the fundamental (sine only).
    float second = 0.0f;
    float third = 0.0f;
    float vibratoHz = 0.0f;     // a gentle pitch wobble, for pads and long notes
    float vibratoDepth = 0.0f;  // as a fraction of the frequency
};

// sin(2 pi phase) for a phase in [0, 1), from a refined parabola: within 0.1 % of the full scale, far
// below hearing in a mix, and several times cheaper than std::sin on the start-up path.
float Sine(float phase);

// Equal-tempered pitch of a MIDI note number (69 is A4 = 440 Hz).
float NoteHz(int midiNote);

// A sine tone of a MIDI note: the common start of every voice; callers add its colour and envelope.
Tone Note(float start, int midiNote, float duration, float gain);

class Buffer {
public:
    static constexpr int kSampleRate = 44100;

    // A buffer of the given length; a looping buffer wraps tails past its end round to its start, so the
    // loop point is seamless.
    explicit Buffer(float seconds, bool loop = false);
    // The samples a buffer of this length holds.
    static size_t SampleCount(float seconds);

    void Add(const Tone& tone);
    // Scales the whole buffer so its loudest sample has this magnitude (nothing happens to silence).
    void Normalize(float peak);
    // Gentle one-pole low-pass, to take the edge off square and saw voices in the mix.
    void Soften(float cutoffHz);
    float seconds() const { return static_cast<float>(samples_.size()) / kSampleRate; }
    const std::vector<float>& samples() const { return samples_; }

    engine::AudioClipRef ToClip(const std::string& name) const;

private:
    std::vector<float> samples_;
    bool loop_;
    std::uint32_t noiseState_ = 0x9E3779B9u;
};

// A clip synthesized on first read: the name, and the length of the buffer make() fills, are given now.
engine::AudioClipRef Later(const std::string& name, float seconds, std::function<engine::AudioClipRef()> make);

// A piece of music written down as its tones and made a few of them at a time: made whole, it holds the
// same samples as a Buffer that every tone was added to, in order, then normalised to the peak. Nothing is
// allocated before the first piece is made.
class Score : public engine::GradualSamples {
public:
    // The tone samples worked out in one piece, at least one tone's: a long note or a few short ones, a
    // few milliseconds of a phone's time, where the whole of a loop takes a hundred or so pieces.
    static constexpr size_t kSamplesAPiece = 32000;

    Score(float seconds, bool loop, float peak) : seconds_(seconds), loop_(loop), peak_(peak) {}
    void Add(const Tone& tone) { tones_.push_back(tone); }
    size_t sampleCount() const { return Buffer::SampleCount(seconds_); }

    bool MakeSome() override;
    const std::vector<float>& Made() const override;

private:
    float seconds_;
    bool loop_;
    float peak_;
    std::vector<Tone> tones_;
    std::optional<Buffer> buffer_;
    size_t next_ = 0;  // the first tone not yet added
    bool done_ = false;
};

// A clip made from a score, a piece at a time or whole on its first read.
engine::AudioClipRef Gradually(const std::string& name, std::shared_ptr<Score> score);

}  // namespace synth
