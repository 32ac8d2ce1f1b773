// Named animation clips for a panel: keyed scale, position offset and opacity over time. The player
// holds each clip's current time and contribution; Sample() applies the enabled clips to the object. Where
// the player asked for less motion (Screen::reduceMotion), a clip keeps only its fade.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

struct ClipKey {
    float time = 0.0f;
    std::optional<float> scale;  // uniform scale
    std::optional<Vec2> offset;  // added to the rest position
    std::optional<float> alpha;  // the object's opacity
};

struct AnimationClip {
    std::string name;
    float length = 0.0f;
    std::vector<ClipKey> keys;  // in time order
};

class ClipPlayer : public Component {
public:
    std::vector<AnimationClip> clips;

    const AnimationClip* Find(const std::string& name) const;
    void Play(const std::string& name);  // makes it the current clip, from time 0
    float Length(const std::string& name) const;
    float GetTime(const std::string& name) const;
    void SetTime(const std::string& name, float time);
    void SetEnabled(const std::string& name, bool enabled);
    bool IsEnabled(const std::string& name) const;
    const std::string& current() const { return current_; }
    // Applies every enabled clip at its current time (later clips win where they key the same property).
    void Sample();

protected:
    void Awake() override;

private:
    struct ClipState {
        float time = 0.0f;
        bool enabled = false;
    };
    ClipState* State(const std::string& name);
    const ClipState* State(const std::string& name) const;
    std::vector<ClipState> states_;
    std::string current_;
    Vec3 restPosition_;
    bool restKnown_ = false;
};

}  // namespace engine
