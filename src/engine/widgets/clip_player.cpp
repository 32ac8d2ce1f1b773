// The clip player: key interpolation and sampling of the enabled clips.
#include "engine/widgets/clip_player.h"

#include "engine/application.h"
#include "engine/game_object.h"

namespace engine {
namespace {
// Only keys that set the property asked for through get count, so scale, offset and alpha each run
// between their own keys even where a key sets just one of them. The last such key at or before
// the time and the first at or after it are blended linearly: scale 1.0 at 0 s and 2.0 at 0.5 s
// give t = 0.5 and a scale of 1.5 at 0.25 s.
template <class T, class Get>
std::optional<T> KeyedValue(const AnimationClip& clip, float time, Get get) {
    const ClipKey* before = nullptr;
    const ClipKey* after = nullptr;
    for (const auto& k : clip.keys) {
        if (!get(k)) continue;
        if (k.time <= time) before = &k;
        if (k.time >= time && !after) after = &k;
    }
    // Without a key for the property there is no value, and Sample leaves that property as it is.
    if (!before && !after) return std::nullopt;
    if (!before) return *get(*after);
    // Past the last key its value holds. Where two keys share the sampled time, before is the
    // later one in the list and wins, and the division below never meets a zero span.
    if (!after || after == before || after->time <= before->time) return *get(*before);
    float t = (time - before->time) / (after->time - before->time);
    T a = *get(*before), b = *get(*after);
    return a + (b - a) * t;
}
}  // namespace

void ClipPlayer::Awake() {
    // Offsets are added to this fixed place, not to the current one, so sampling again and again
    // does not drift.
    restPosition_ = gameObject()->transform.localPosition;
    restKnown_ = true;
}

const AnimationClip* ClipPlayer::Find(const std::string& name) const {
    for (const auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

ClipPlayer::ClipState* ClipPlayer::State(const std::string& name) {
    // States pair with clips by index, and clips is public, so the lengths are matched before each
    // lookup. A new state starts disabled at time 0.
    states_.resize(clips.size());
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) return &states_[i];
    return nullptr;
}

const ClipPlayer::ClipState* ClipPlayer::State(const std::string& name) const {
    // A const lookup cannot grow states_: a clip with no state yet reads as time 0 and disabled.
    for (size_t i = 0; i < clips.size() && i < states_.size(); ++i)
        if (clips[i].name == name) return &states_[i];
    return nullptr;
}

void ClipPlayer::Play(const std::string& name) {
    // An unknown name leaves the current clip as it was. Playing only selects and rewinds; it
    // neither enables the clip nor applies it.
    if (ClipState* s = State(name)) {
        current_ = name;
        s->time = 0.0f;
    }
}

float ClipPlayer::Length(const std::string& name) const {
    const AnimationClip* c = Find(name);
    return c ? c->length : 0.0f;
}

float ClipPlayer::GetTime(const std::string& name) const {
    const ClipState* s = State(name);
    return s ? s->time : 0.0f;
}

void ClipPlayer::SetTime(const std::string& name, float time) {
    if (ClipState* s = State(name)) s->time = time;
}

void ClipPlayer::SetEnabled(const std::string& name, bool enabled) {
    if (ClipState* s = State(name)) s->enabled = enabled;
}

bool ClipPlayer::IsEnabled(const std::string& name) const {
    const ClipState* s = State(name);
    return s && s->enabled;
}

void ClipPlayer::Sample() {
    states_.resize(clips.size());
    GameObject* go = gameObject();
    // Sampling may come before Awake; the place the object has now is then its rest position.
    if (!restKnown_) {
        restPosition_ = go->transform.localPosition;
        restKnown_ = true;
    }
    // With less motion asked for, a clip only fades: the object stays at its rest size and place.
    const bool still = Screen::reduceMotion();
    for (size_t i = 0; i < clips.size(); ++i) {
        if (!states_[i].enabled) continue;
        const AnimationClip& clip = clips[i];
        // A time past the end shows the clip's last moment.
        float t = states_[i].time > clip.length ? clip.length : states_[i].time;
        if (auto s = KeyedValue<float>(clip, t, [](const ClipKey& k) { return k.scale; })) {
            const float scale = still ? 1.0f : *s;
            go->transform.localScale = {scale, scale, 1.0f};
        }
        if (auto o = KeyedValue<Vec2>(clip, t, [](const ClipKey& k) { return k.offset; })) {
            go->transform.localPosition = restPosition_ + (still ? Vec3() : Vec3(*o));
        }
        if (auto a = KeyedValue<float>(clip, t, [](const ClipKey& k) { return k.alpha; })) go->alpha = *a;
    }
}

}  // namespace engine
