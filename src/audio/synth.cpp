// The synthesizer's tone renderer. Phase is accumulated per sample so glides and vibrato stay smooth.
#include "audio/synth.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace synth {
namespace {

constexpr float kTwoPi = 6.28318530718f;

// Attack, decay and sustain are worked out from the time since the start, and the release then
// scales down whatever level was reached when the hold ended. A hold shorter than attack plus
// decay therefore releases from above or below sustain without a jump: attack 0.004, decay 0.08,
// sustain 0.25 and a hold of 0.08 release from about 0.29.
float EnvelopeAt(const Envelope& e, float t, float held) {
    if (t < 0.0f) return 0.0f;
    auto beforeRelease = [&](float u) {
        if (u < e.attack) return e.attack > 0.0f ? u / e.attack : 1.0f;
        u -= e.attack;
        if (u < e.decay) return 1.0f - (1.0f - e.sustain) * (u / e.decay);
        return e.sustain;
    };
    if (t < held) return beforeRelease(t);
    float level = beforeRelease(held);
    float r = t - held;
    if (r >= e.release || e.release <= 0.0f) return 0.0f;
    // A curved release sounds more natural than a straight ramp.
    float k = 1.0f - r / e.release;
    return level * k * k;
}

float WaveAt(Wave wave, float phase, std::uint32_t& noise) {
    switch (wave) {
        case Wave::Sine: return Sine(phase);
        // Starts at 1 for phase 0, reaches -1 at phase 0.5 and climbs back.
        case Wave::Triangle: return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
        case Wave::Square: return phase < 0.5f ? 1.0f : -1.0f;
        case Wave::Saw: return 2.0f * phase - 1.0f;
        case Wave::Noise:
            // The unsigned multiplication wraps at 32 bits by design. The state belongs to the
            // caller, so a second noise tone in a buffer continues the sequence instead of
            // repeating it.
            noise = noise * 1664525u + 1013904223u;
            // The top 24 bits fit a float exactly, which gives values from -1 up to just below 1.
            return static_cast<float>(noise >> 8) / 8388608.0f - 1.0f;
    }
    return 0.0f;
}

}  // namespace

float Sine(float phase) {
    float q = phase < 0.5f ? phase : phase - 1.0f;  // the turn as -0.5 .. 0.5
    // The parabola alone is exact at the quarter turns; the next line corrects between them. For q
    // = 0.125, y is 0.75 and the result about 0.708, against a true 0.707.
    float y = 8.0f * q * (1.0f - 2.0f * std::fabs(q));
    return 0.225f * (y * std::fabs(y) - y) + y;
}

float NoteHz(int midiNote) { return 440.0f * std::pow(2.0f, static_cast<float>(midiNote - 69) / 12.0f); }

Tone Note(float start, int midiNote, float duration, float gain) {
    Tone t;
    t.start = start;
    t.duration = duration;
    t.frequency = NoteHz(midiNote);
    t.gain = gain;
    return t;
}

// The constructor and Later both count through here, so equal seconds give equal lengths. Negative
// lengths count as zero.
size_t Buffer::SampleCount(float seconds) { return static_cast<size_t>(std::max(0.0f, seconds) * kSampleRate); }

Buffer::Buffer(float seconds, bool loop) : samples_(SampleCount(seconds), 0.0f), loop_(loop) {}

// Mixes by adding, so sums may pass full scale until Normalize runs.
void Buffer::Add(const Tone& tone) {
    // Also keeps the modulo of a looping buffer from dividing by zero.
    if (samples_.empty()) return;
    const float rate = static_cast<float>(kSampleRate);
    const float total = tone.duration + tone.envelope.release;
    const auto first = static_cast<long>(tone.start * rate);
    const auto count = static_cast<long>(total * rate);
    const auto size = static_cast<long>(samples_.size());
    const float endHz = tone.endFrequency > 0.0f ? tone.endFrequency : tone.frequency;
    const float invRate = 1.0f / rate;
    // A zero duration has no glide: the tone sits at its end pitch throughout.
    const float glideRate = tone.duration > 0.0f ? 1.0f / tone.duration : 0.0f;
    float phase = 0.0f, phase2 = 0.0f, phase3 = 0.0f, vibrato = 0.0f;
    const float vibratoStep = tone.vibratoHz * invRate;
    // Keeps a phase in [0, 1), the range Sine needs; steps must not be negative.
    auto wrap = [](float& p, float step) {
        p += step;
        while (p >= 1.0f) p -= 1.0f;
    };
    for (long i = 0; i < count; ++i) {
        long at = first + i;
        if (at >= size) {
            if (!loop_) break;
            at %= size;
        }
        // Skipped samples leave the phases alone, but envelope and glide still follow i.
        if (at < 0) continue;
        float t = static_cast<float>(i) * invRate;
        float glide = glideRate > 0.0f ? std::min(1.0f, t * glideRate) : 1.0f;
        float hz = tone.frequency + (endHz - tone.frequency) * glide;
        if (tone.vibratoDepth > 0.0f) {
            hz *= 1.0f + tone.vibratoDepth * Sine(vibrato);
            wrap(vibrato, vibratoStep);
        }
        float value = WaveAt(tone.wave, phase, noiseState_);
        if (tone.wave == Wave::Sine) {
            if (tone.second > 0.0f) value += tone.second * Sine(phase2);
            if (tone.third > 0.0f) value += tone.third * Sine(phase3);
        }
        samples_[static_cast<size_t>(at)] += tone.gain * EnvelopeAt(tone.envelope, t, tone.duration) * value;
        float step = hz * invRate;
        wrap(phase, step);
        // Each harmonic has its own phase, since a multiple of the wrapped fundamental would leave
        // Sine's range.
        wrap(phase2, 2.0f * step);
        wrap(phase3, 3.0f * step);
    }
}

void Buffer::Normalize(float peak) {
    float loudest = 0.0f;
    for (float s : samples_) loudest = std::max(loudest, std::fabs(s));
    if (loudest <= 0.0f) return;
    float scale = peak / loudest;
    for (float& s : samples_) s *= scale;
}

// Filters only what is already mixed in; tones added afterwards stay bright, as the sweep in
// Shuffle does.
void Buffer::Soften(float cutoffHz) {
    if (samples_.empty()) return;
    float dt = 1.0f / static_cast<float>(kSampleRate);
    float rc = 1.0f / (kTwoPi * cutoffHz);
    // The share of the gap to the input closed per sample: about 0.17 at 1400 Hz.
    float a = dt / (rc + dt);
    // Start from the last sample of a loop so the filter has no jump at the seam.
    float y = loop_ ? samples_.back() : 0.0f;
    for (float& s : samples_) {
        y += a * (s - y);
        s = y;
    }
}

engine::AudioClipRef Buffer::ToClip(const std::string& name) const {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->sampleRate = kSampleRate;
    clip->samples = samples_;
    return clip;
}

engine::AudioClipRef Later(const std::string& name, float seconds, std::function<engine::AudioClipRef()> make) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->sampleRate = Buffer::kSampleRate;
    // The length is fixed before make runs, so seconds must match the buffer that make builds.
    clip->samples = engine::ClipSamples::Later(Buffer::SampleCount(seconds),
                                               [make = std::move(make)] { return make()->samples.get(); });
    return clip;
}

bool Score::MakeSome() {
    if (done_) return true;
    if (!buffer_) buffer_.emplace(seconds_, loop_);
    size_t worked = 0;
    // The first tone is taken whatever its length, so each unfinished call makes progress. With
    // tones of about 22050 samples, a call adds two.
    while (next_ < tones_.size() && (worked == 0 || worked < kSamplesAPiece)) {
        const Tone& tone = tones_[next_++];
        buffer_->Add(tone);
        // Counting at least one sample lets even zero-length tones use up the budget.
        worked += std::max<size_t>(1, Buffer::SampleCount(tone.duration + tone.envelope.release));
    }
    if (next_ < tones_.size()) return false;
    // The loudest sample is known only once the last tone is in.
    buffer_->Normalize(peak_);
    done_ = true;
    return true;
}

// Stays empty until done, so a half-mixed, unscaled buffer is never handed out.
const std::vector<float>& Score::Made() const {
    static const std::vector<float> kNone;
    return done_ ? buffer_->samples() : kNone;
}

engine::AudioClipRef Gradually(const std::string& name, std::shared_ptr<Score> score) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->sampleRate = Buffer::kSampleRate;
    // Read before the call because argument order is unspecified, and the move could empty score
    // first.
    const size_t count = score->sampleCount();
    clip->samples = engine::ClipSamples::Gradually(count, std::move(score));
    return clip;
}

}  // namespace synth
