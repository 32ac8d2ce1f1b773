// Plays the background music and the sound effects by name, with volumes kept in the preference store.
//
// Two audio sources on the manager's own object: the first (in component order) plays music, the second
// effects. Add them before the manager, or let the manager add what is missing: an object with fewer
// than two sources gets the missing ones added at creation (so the accessor's freshly made object works).
// Creation runs when the component is added to an active object; a scene that sets music_volume_max (or
// the tables) before the stored volumes are applied builds the object inactive and activates it after.
// Music changes with a short fade out and in on real time; a sound name fired within the current mix
// window (0.05 s of real time) is not fired again.
//
// Stored keys: "Music Volume" and "SFX Volume" (floats, 1.0 while absent), read and written on every use.
// Creation writes both back once (the only start-up write of the game) and applies them.
//
// Shots with an index outside the sound's clips plays nothing, leaves the mix window untouched and logs a
// warning naming the sound and the index (the game never passes one: "combo" has seven clips).
//
// mixBuffer is process-wide and outlives a world: the clips fired inside the current mix window, which
// every AudioManager reads so that one clip is not fired twice in a window; the headless world fixture
// empties it (and puts the window's length back) at its start.
#pragma once

#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "audio/music_track.h"
#include "audio/sound.h"
#include "common/singleton_component.h"
#include "engine/random.h"
#include "engine/widgets/audio_source.h"

class AudioManager : public SingletonComponent<AudioManager> {
public:
    static const char* TypeName() { return "AudioManager"; }
    static constexpr const char* MusicVolumeKey = "Music Volume";
    static constexpr const char* SFXVolumeKey = "SFX Volume";

    engine::Ref<engine::AudioSource> music;
    engine::Ref<engine::AudioSource> sfx;
    std::vector<MusicTrack> tracks;
    std::vector<Sound> sounds;
    float music_volume_max = 1.0f;
    std::string currentTrack;  // the last track asked for by a non-empty name; empty until then

    static inline std::vector<std::string> mixBuffer;
    static constexpr float DefaultMixBufferClearDelay = 0.05f;
    static inline float mixBufferClearDelay = DefaultMixBufferClearDelay;

    // Straight through the store; they do not touch the sources.
    float musicVolume() const;
    void SetMusicVolume(float value);
    float sfxVolume() const;
    void SetSfxVolume(float value);

    // The first sound with exactly this name, or none.
    Sound* GetSoundByName(const std::string& name);
    // Fades to the track of that name (the last of duplicates); no such track fades the music out and
    // stops it. An empty name leaves currentTrack as it was.
    void PlayMusic(const std::string& trackName);
    engine::Routine CrossFade(engine::AudioClipRef to);
    // Fires one random variant of the sound, unless it fired in the current mix window.
    void Shot(const std::string& clip);
    // Fires the variant at index id.
    void Shots(const std::string& clip, int id);

    void ChangeMusicVolume(float v);
    void ChangeSFXVolume(float v);
    void MusicOn(bool value);
    void EffectOn(bool value);
    void MuteMusic(bool value);
    void MuteSFX(bool value);
    void Mute(bool value);
    bool IsMute() const;
    bool IsMuteMusic() const;
    bool IsMuteSFX() const;

    // One element drawn uniformly with the engine's generator; none for a missing or empty collection.
    template <class Collection>
    static std::optional<typename Collection::value_type> GetRandom(const Collection* items) {
        if (!items || items->size() == 0) return std::nullopt;
        int index = engine::Random::Range(0, static_cast<int>(items->size()));
        auto it = items->begin();
        std::advance(it, index);
        return *it;
    }

protected:
    // Replaces the singleton's duplicate check (the manager relies on the accessor alone).
    void Awake() override;

private:
    engine::Routine MixBufferRoutine();
    // Steps 1 to 4 of firing a sound: the sound, if it may fire now and has clips; none otherwise.
    Sound* SoundToFire(const std::string& clip);
};
