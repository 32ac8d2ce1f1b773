// A headless world with an AudioManager on an object that carries its two sources, and small named
// clips so the recorded events are easy to read.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "engine/game_object.h"
#include "support/headless_world.h"

namespace audio_testing {

// At 1000 samples per second lengths are easy to work out: the default gives 1000 samples, a
// 10-second track 10,000. Every sample is 0.1, so tests tell clips apart by name alone.
inline engine::AudioClipRef Clip(const std::string& name, float seconds = 1.0f) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->sampleRate = 1000;
    clip->samples.assign(static_cast<size_t>(seconds * 1000.0f), 0.1f);
    return clip;
}

class AudioWorld : public testing_support::HeadlessWorld {
public:
    // Builds the manager's object inactive so its fields can be set before creation, as a scene does.
    explicit AudioWorld(engine::PrefsStore* prefs = nullptr, float musicVolumeMax = 1.0f)
        : HeadlessWorld(12345, prefs) {
        object = engine::GameObject::Create("Audio");
        object->SetActive(false);
        // The order of these two calls matters: the manager takes the first source on its object
        // for music and the second for effects.
        musicSource = object->AddComponent<engine::AudioSource>();
        sfxSource = object->AddComponent<engine::AudioSource>();
        manager = object->AddComponent<AudioManager>();
        manager->music_volume_max = musicVolumeMax;
        manager->sounds = {Sound{"true", {Clip("true#0")}}, Sound{"false", {Clip("false#0")}}, Sound{"silent", {}},
                           Sound{"combo", {}}};
        // Index 3 is "combo" by its place in the list above, so a sound inserted before it would
        // send these seven clips elsewhere.
        for (int i = 0; i < 7; ++i) manager->sounds[3].clips.push_back(Clip("combo#" + std::to_string(i)));
        manager->tracks = {MusicTrack{"menu", Clip("menu", 10.0f)}, MusicTrack{"game", Clip("game", 10.0f)}};
        // Activation creates the manager, which applies the stored volumes at once, so the music
        // ceiling has to be set before this.
        object->SetActive(true);
    }

    // Returns volumes in event order, including those set at creation unless the events were
    // cleared since. The result can be empty, and back() on it is then undefined.
    std::vector<float> Volumes(int source) {
        std::vector<float> out;
        for (const auto& e : audio().events())
            if (e.kind == headless::AudioEvent::Kind::Volume && e.source == source) out.push_back(e.volume);
        return out;
    }
    std::vector<std::string> Started(int source) {
        std::vector<std::string> out;
        for (const auto& e : audio().events())
            if (e.kind == headless::AudioEvent::Kind::Start && e.source == source) out.push_back(e.clip);
        return out;
    }
    int Stops(int source) {
        int n = 0;
        for (const auto& e : audio().events())
            if (e.kind == headless::AudioEvent::Kind::Stop && e.source == source) ++n;
        return n;
    }

    engine::GameObject* object = nullptr;
    engine::AudioSource* musicSource = nullptr;
    engine::AudioSource* sfxSource = nullptr;
    AudioManager* manager = nullptr;
};

}  // namespace audio_testing
