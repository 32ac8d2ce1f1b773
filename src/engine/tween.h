// Value tweens: move, scale, colour, and number tweens with a per-step callback.
// A tween starts advancing on the frame after it was made, runs on game time unless asked for real time,
// and ends silently when its target is destroyed. Two tweens on one property both run; the one started
// last writes last, so it decides the end value.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/easing.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class GameObject;
class Image;
class Text;

enum class LoopType { Restart };

struct TweenState {
    Ref<Object> target;
    const Object* targetKey = nullptr;
    float duration = 0.0f;
    float delay = 0.0f;
    int loops = 1;  // -1 repeats without end
    Ease ease = Ease::OutQuad;
    bool realTime = false;
    std::function<void()> capture;           // reads the start value when the tween begins
    std::function<void(float eased)> apply;  // writes the value at eased progress
    std::function<void()> onComplete;
    float elapsed = 0.0f;
    int loopsDone = 0;
    bool begun = false;
    bool killed = false;
    unsigned long long createdFrame = 0;
};

// Handle to a running tween; the setters chain and take effect before the tween's first step.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenState> s) : state_(std::move(s)) {}
    Tween& Delay(float seconds);
    Tween& Loops(int count, LoopType type = LoopType::Restart);
    Tween& SetEase(Ease ease);
    Tween& OnComplete(std::function<void()> action);
    Tween& RealTime(bool value = true);
    void Kill(bool complete = false);
    bool active() const { return state_ && !state_->killed; }

private:
    std::shared_ptr<TweenState> state_;
};

class Tweens {
public:
    static Tween LocalMove(GameObject* target, Vec3 to, float duration);
    static Tween Move(GameObject* target, Vec3 canvasTo, float duration);
    static Tween Scale(GameObject* target, Vec3 to, float duration);
    static Tween Color(Image* target, engine::Color to, float duration);
    static Tween Color(Text* target, engine::Color to, float duration);
    static Tween Alpha(GameObject* target, float to, float duration);
    // Counts from 'from' to 'to', calling onStep with each new whole value (and the final one).
    static Tween Int(Object* owner, int from, int to, float duration, std::function<void(int)> onStep);
    static Tween Float(Object* owner, float from, float to, float duration, std::function<void(float)> onStep);
    // Stops every tween of the target; with complete, each jumps to its end and runs its completion.
    static int KillTweensOf(const Object* target, bool complete = false);
    static int CountTweensOf(const Object* target);
};

class TweenRunner {
public:
    Tween Add(std::shared_ptr<TweenState> state, unsigned long long frame);
    void Advance(unsigned long long frame, float scaledDelta, float unscaledDelta);
    int Kill(const Object* target, bool complete);
    int Count(const Object* target) const;
    void Clear() { tweens_.clear(); }

private:
    static void Finish(TweenState& t);
    std::vector<std::shared_ptr<TweenState>> tweens_;
};

}  // namespace engine
