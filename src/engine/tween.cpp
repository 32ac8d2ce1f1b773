// Tweens: the kinds of tween, their handles, and the runner that advances them once a frame.
#include "engine/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "engine/world.h"

namespace engine {

// Builds tweens and advances them once per frame. Each factory packs an apply closure that writes
// the value and, except for Float, a capture closure that prepares the start; Make puts them in a
// TweenState and adds it to the current world's runner. The returned Tween shares that state, so
// its setters still reach it. Advance uses up the delay, captures, applies, then loops or
// finishes, and erases killed entries at the end of its pass.
Tween& Tween::Delay(float seconds) {
    if (state_) state_->delay = seconds;
    return *this;
}
// The loop type is ignored, as Restart is the only one. A count of 3 plays three times, 0 plays
// once like 1, and a negative count repeats until killed.
Tween& Tween::Loops(int count, LoopType) {
    if (state_) state_->loops = count;
    return *this;
}
Tween& Tween::SetEase(Ease ease) {
    if (state_) state_->ease = ease;
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> action) {
    if (state_) state_->onComplete = std::move(action);
    return *this;
}
Tween& Tween::RealTime(bool value) {
    if (state_) state_->realTime = value;
    return *this;
}
void Tween::Kill(bool complete) {
    if (!state_ || state_->killed) return;
    // Set before the callbacks below, so a Kill made from inside them returns at once. The entry
    // stays in the runner until its next Advance.
    state_->killed = true;
    if (complete && state_->target) {
        // A tween killed before its first step has not read its start value yet, and apply works
        // from it.
        if (!state_->begun && state_->capture) state_->capture();
        state_->apply(1.0f);
        if (state_->onComplete) state_->onComplete();
    }
}

namespace {
Tween Make(Object* target, float duration, std::function<void()> capture, std::function<void(float)> apply) {
    auto s = std::make_shared<TweenState>();
    s->target = target;
    // The plain address is what Kill and Count match on, while target tells whether the object
    // still lives.
    s->targetKey = target;
    s->duration = duration;
    s->capture = std::move(capture);
    s->apply = std::move(apply);
    World& world = World::Current();
    return world.tweens().Add(std::move(s), world.frameCount());
}
}  // namespace

Tween Tweens::LocalMove(GameObject* target, Vec3 to, float duration) {
    // Shared by both closures: capture fills it and apply reads it. It is read when the tween
    // begins, so a delayed tween starts from wherever the object is by then. The closures hold a
    // plain pointer, so callers check the state's target first.
    auto from = std::make_shared<Vec3>();
    return Make(
        target, duration, [target, from] { *from = target->transform.localPosition; },
        [target, from, to](float t) { target->transform.localPosition = engine::Lerp(*from, to, t); });
}

Tween Tweens::Move(GameObject* target, Vec3 canvasTo, float duration) {
    auto from = std::make_shared<Vec3>();
    return Make(
        target, duration, [target, from] { *from = target->position(); },
        [target, from, canvasTo](float t) { target->SetPosition(engine::Lerp(*from, canvasTo, t)); });
}

Tween Tweens::Scale(GameObject* target, Vec3 to, float duration) {
    auto from = std::make_shared<Vec3>();
    return Make(
        target, duration, [target, from] { *from = target->transform.localScale; },
        [target, from, to](float t) { target->transform.localScale = engine::Lerp(*from, to, t); });
}

Tween Tweens::Color(Image* target, engine::Color to, float duration) {
    auto from = std::make_shared<engine::Color>();
    return Make(
        target, duration, [target, from] { *from = target->color; },
        [target, from, to](float t) { target->color = engine::Lerp(*from, to, t); });
}

Tween Tweens::Color(Text* target, engine::Color to, float duration) {
    auto from = std::make_shared<engine::Color>();
    return Make(
        target, duration, [target, from] { *from = target->color; },
        [target, from, to](float t) { target->color = engine::Lerp(*from, to, t); });
}

Tween Tweens::Alpha(GameObject* target, float to, float duration) {
    auto from = std::make_shared<float>();
    return Make(
        target, duration, [target, from] { *from = target->alpha; },
        [target, from, to](float t) { target->alpha = engine::Lerp(*from, to, t); });
}

Tween Tweens::Int(Object* owner, int from, int to, float duration, std::function<void(int)> onStep) {
    auto last = std::make_shared<int>(from);
    auto step = std::make_shared<std::function<void(int)>>(std::move(onStep));
    return Make(
        owner, duration, [last, from] { *last = from; },
        [last, from, to, step](float t) {
            // Truncates the distance covered, not the value: at 0.37, 0 to 10 gives 3 and 10 to 0
            // gives 7. The end is set exactly, free of float rounding.
            int value = t >= 1.0f ? to : from + static_cast<int>(std::trunc(static_cast<float>(to - from) * t));
            // The start value is not reported on the first pass because last already holds it; the
            // end value is reported even when from equals to.
            if (value != *last || t >= 1.0f) {
                *last = value;
                if (*step) (*step)(value);
            }
        });
}

Tween Tweens::Float(Object* owner, float from, float to, float duration, std::function<void(float)> onStep) {
    auto step = std::make_shared<std::function<void(float)>>(std::move(onStep));
    // Both ends are given, so there is nothing to capture. Unlike Int, it calls onStep on every
    // apply, even if the value is unchanged.
    return Make(owner, duration, nullptr, [from, to, step](float t) {
        if (*step) (*step)(engine::Lerp(from, to, t));
    });
}

int Tweens::KillTweensOf(const Object* target, bool complete) {
    return World::Current().tweens().Kill(target, complete);
}
int Tweens::CountTweensOf(const Object* target) { return World::Current().tweens().Count(target); }

Tween TweenRunner::Add(std::shared_ptr<TweenState> state, unsigned long long frame) {
    state->createdFrame = frame;
    tweens_.push_back(state);
    return Tween(std::move(state));
}

void TweenRunner::Finish(TweenState& t) {
    // Marked first, so inside onComplete the tween already counts as inactive and cannot be killed
    // again.
    t.killed = true;
    if (t.onComplete) t.onComplete();
}

void TweenRunner::Advance(unsigned long long frame, float scaledDelta, float unscaledDelta) {
    // Tweens added by callbacks during this pass lie past count and are not visited; the copied
    // pointer below survives the reallocation they may cause.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<TweenState> t = tweens_[i];
        if (t->killed) continue;
        if (!t->target) {
            t->killed = true;  // target destroyed: end silently
            continue;
        }
        if (t->createdFrame == frame) continue;
        float dt = t->realTime ? unscaledDelta : scaledDelta;
        if (t->delay > 0.0f) {
            t->delay -= dt;
            if (t->delay > 0.0f) continue;
            // Time left over from the delay goes to the tween: 0.1 s of delay and a 0.25 s step
            // leave 0.15 s.
            dt = -t->delay;
            t->delay = 0.0f;
        }
        if (!t->begun) {
            t->begun = true;
            if (t->capture) t->capture();
        }
        t->elapsed += dt;
        // A duration of 0 or less completes on the first step; the small tolerance absorbs float
        // sums just short of the end.
        if (t->duration <= 0.0f || t->elapsed + 1e-6f >= t->duration) {
            t->apply(Evaluate(t->ease, 1.0f));
            ++t->loopsDone;
            if (t->loops < 0 || t->loopsDone < t->loops) {
                // Overshoot carries into the next loop: 0.6 s into a 0.5 s tween restarts at 0.1
                // s, progress 0.2. Only one loop is counted per step, however many durations it
                // spans. The start is not captured again, so each loop replays from the same
                // value.
                t->elapsed = t->duration > 0.0f ? std::fmod(t->elapsed, t->duration) : 0.0f;
                // When the tolerance ended the loop a hair early, fmod returns nearly the full
                // duration, which would show the end value again.
                if (t->elapsed + 1e-6f >= t->duration) t->elapsed = 0.0f;
                t->apply(Evaluate(t->ease, t->duration > 0.0f ? t->elapsed / t->duration : 0.0f));
            } else {
                Finish(*t);
            }
        } else {
            t->apply(Evaluate(t->ease, t->elapsed / t->duration));
        }
    }
    tweens_.erase(
        std::remove_if(tweens_.begin(), tweens_.end(), [](const std::shared_ptr<TweenState>& t) { return t->killed; }),
        tweens_.end());
}

int TweenRunner::Kill(const Object* target, bool complete) {
    int n = 0;
    for (auto& t : tweens_) {
        // Tweens whose target is gone are neither completed nor counted.
        if (t->killed || t->targetKey != target || !t->target) continue;
        Tween(t).Kill(complete);
        ++n;
    }
    return n;
}

int TweenRunner::Count(const Object* target) const {
    int n = 0;
    for (const auto& t : tweens_)
        if (!t->killed && t->targetKey == target && t->target) ++n;
    return n;
}

}  // namespace engine
