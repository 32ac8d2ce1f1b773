// Assets the widgets refer to. A sprite is a name the renderer resolves (an emoji, a panel shape, a
// picture file); an audio clip holds its samples, so that synthesised and loaded sounds look the same.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct Sprite {
    std::string id;  // what the renderer draws, e.g. "emoji:1F436" or "shape:rounded"
    int width = 0;   // native size in pixels (0: unknown)
    int height = 0;
    std::string name;  // what the picture shows, in words (a tile's animal), for the screen-reader layer
    static std::shared_ptr<const Sprite> Make(std::string id, int width = 0, int height = 0) {
        return std::make_shared<const Sprite>(Sprite{std::move(id), width, height, {}});
    }
    static std::shared_ptr<const Sprite> Named(std::string id, int width, int height, std::string name) {
        return std::make_shared<const Sprite>(Sprite{std::move(id), width, height, std::move(name)});
    }
};
using SpriteRef = std::shared_ptr<const Sprite>;

// Samples made a piece at a time (a piece of music, a few notes at once), so that making them can be
// spread over frames instead of stalling one.
class GradualSamples {
public:
    virtual ~GradualSamples() = default;
    // Makes the next piece; true once nothing is left to make.
    virtual bool MakeSome() = 0;
    // The samples, once MakeSome has said they are all made. Read as a copy: copies of a clip share
    // their maker, and each takes its own.
    virtual const std::vector<float>& Made() const = 0;
};

// A clip's samples (mono, -1..1): given outright, or made on first read by a generator whose sample
// count is known up front, so a synthesized sound costs nothing until something plays it and its length
// is known without making it. Gradual samples can also be made a piece at a time before the first read
// (which makes whatever is left at once). Reads are on the game's one thread; the generator runs once.
class ClipSamples {
public:
    using Generator = std::function<std::vector<float>()>;
    ClipSamples() = default;
    ClipSamples(std::vector<float> samples) : data_(std::move(samples)) {}  // NOLINT: a clip's samples, given
    static ClipSamples Later(size_t count, Generator generator) {
        ClipSamples s;
        s.count_ = count;
        s.generator_ = std::move(generator);
        return s;
    }
    static ClipSamples Gradually(size_t count, std::shared_ptr<GradualSamples> maker) {
        ClipSamples s = Later(count, [maker] {
            while (!maker->MakeSome()) {
            }
            return maker->Made();
        });
        s.gradual_ = std::move(maker);
        return s;
    }

    // True once the samples exist (always, for samples given outright).
    bool ready() const { return !generator_; }
    // Whether samples still to be made can be made a piece at a time.
    bool gradual() const { return generator_ && gradual_; }
    // Makes the next piece of samples still to be made (all of them, for a generator that is not
    // gradual); true once they all exist.
    bool MakeSome() const {
        if (!generator_) return true;
        if (!gradual_) {
            get();
            return true;
        }
        if (!gradual_->MakeSome()) return false;
        generator_ = nullptr;
        data_ = std::exchange(gradual_, nullptr)->Made();
        return true;
    }
    const std::vector<float>& get() const {
        if (generator_) {
            Generator make = std::move(generator_);
            generator_ = nullptr;
            gradual_ = nullptr;
            data_ = make();  // a generator makes the count it promised (the game's tests hold it)
        }
        return data_;
    }
    operator const std::vector<float>&() const { return get(); }  // NOLINT: reads as the vector it holds
    size_t size() const { return generator_ ? count_ : data_.size(); }
    bool empty() const { return size() == 0; }
    const float* data() const { return get().data(); }
    float operator[](size_t i) const { return get()[i]; }
    float front() const { return get().front(); }
    float back() const { return get().back(); }
    float& operator[](size_t i) { return Editable()[i]; }
    std::vector<float>::const_iterator begin() const { return get().begin(); }
    std::vector<float>::const_iterator end() const { return get().end(); }
    void assign(size_t count, float value) { Editable().assign(count, value); }
    void resize(size_t count) { Editable().resize(count); }
    friend bool operator==(const ClipSamples& a, const ClipSamples& b) { return a.get() == b.get(); }

private:
    std::vector<float>& Editable() {
        get();
        return data_;
    }
    size_t count_ = 0;
    mutable Generator generator_;
    mutable std::shared_ptr<GradualSamples> gradual_;  // the generator's maker, when it is gradual
    mutable std::vector<float> data_;
};

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    ClipSamples samples;
    float length() const {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f;
    }
};
using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace engine
