// Assets the widgets refer to. A sprite is a name the renderer resolves (an emoji, a panel shape, a
// picture file); an audio clip holds its samples, so that synthesised and loaded sounds look the same.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Sprite {
    std::string id;     // what the renderer draws, e.g. "emoji:1F436" or "shape:rounded"
    int width = 0;      // native size in pixels (0: unknown)
    int height = 0;
    static std::shared_ptr<const Sprite> Make(std::string id, int width = 0, int height = 0) {
        return std::make_shared<const Sprite>(Sprite{std::move(id), width, height});
    }
};
using SpriteRef = std::shared_ptr<const Sprite>;

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, -1..1
    float length() const {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f;
    }
};
using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace engine
