// The audio manager: stored volumes, the mix window, one-shot effects and the music cross-fade.
#include "audio/audio_manager.h"

#include <algorithm>
#include <locale>
#include <sstream>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/time.h"

namespace {

// The length of each half of a music change: with a clip already set, fading out and then in takes
// about 0.6 seconds.
constexpr float kFadeSeconds = 0.3f;

// A float as its shortest text that reads back as the same value ("1", "0.5", "0.3").
std::string FloatText(float value) {
    // Adds digits until the text reads back equal: 0.25 first gives "0.2", which differs, then
    // "0.25". Nine significant digits are enough for a float, and that limit also ends the loop
    // for a NaN, which never equals itself.
    for (int digits = 1; digits <= 9; ++digits) {
        std::ostringstream out;
        // The classic locale keeps the decimal point a "." whatever the program's global locale
        // is.
        out.imbue(std::locale::classic());
        out.precision(digits);
        out << value;
        std::istringstream back(out.str());
        back.imbue(std::locale::classic());
        float read = 0.0f;
        back >> read;
        if (read == value || digits == 9) return out.str();
    }
    return {};
}

}  // namespace

// The volumes live in the preferences alone, with 1 when nothing is stored. Each read goes there,
// so there is no second copy to keep in step.
float AudioManager::musicVolume() const { return engine::Prefs::GetFloat(MusicVolumeKey, 1.0f); }
void AudioManager::SetMusicVolume(float value) { engine::Prefs::SetFloat(MusicVolumeKey, value); }
float AudioManager::sfxVolume() const { return engine::Prefs::GetFloat(SFXVolumeKey, 1.0f); }
void AudioManager::SetSfxVolume(float value) { engine::Prefs::SetFloat(SFXVolumeKey, value); }

void AudioManager::Awake() {
    auto sources = GetComponents<engine::AudioSource>();
    while (sources.size() < 2) sources.push_back(gameObject()->AddComponent<engine::AudioSource>());
    // The order of the sources on the object decides their roles: the first plays music, the
    // second effects.
    music = sources[0];
    sfx = sources[1];

    // Writes back what was just read, so that a first run stores the default of 1.
    SetSfxVolume(sfxVolume());
    SetMusicVolume(musicVolume());
    // The effects volume comes first with no separator: effects 0.5 and music 1 are logged as
    // "0.51".
    engine::Log::Info(FloatText(sfxVolume()) + FloatText(musicVolume()));
    // Has to follow the assignment of music and sfx, since a null source would be passed over and
    // keep its own volume.
    ChangeMusicVolume(musicVolume());
    ChangeSFXVolume(sfxVolume());
    StartRoutine(MixBufferRoutine());
}

// Empties mixBuffer each time mixBufferClearDelay has passed, in unscaled time, so it carries on
// when the game's time is slowed or stopped. The test comes after the wait, so even a delay of 0
// keeps names until the next frame. The window is not counted per sound: one fired just before a
// clear may soon sound again.
engine::Routine AudioManager::MixBufferRoutine() {
    float elapsed = 0.0f;
    for (;;) {
        elapsed += engine::Time::unscaledDeltaTime();
        co_await engine::NextFrame();
        if (elapsed >= mixBufferClearDelay) {
            mixBuffer.clear();
            elapsed = 0.0f;
        }
    }
}

// The first entry of that name wins. The pointer leads into sounds itself, so do not hold it
// across a change to that list.
Sound* AudioManager::GetSoundByName(const std::string& name) {
    for (Sound& sound : sounds)
        if (sound.name == name) return &sound;
    return nullptr;
}

// Gives null for an unknown name, one already fired in this mix window, or a sound without clips.
// It does not record the name; Shot and Shots do that once nothing can refuse the sound any more.
Sound* AudioManager::SoundToFire(const std::string& clip) {
    Sound* sound = GetSoundByName(clip);
    if (!sound) return nullptr;
    if (std::find(mixBuffer.begin(), mixBuffer.end(), clip) != mixBuffer.end()) return nullptr;
    if (sound->clips.empty()) return nullptr;
    return sound;
}

void AudioManager::Shot(const std::string& clip) {
    Sound* sound = SoundToFire(clip);
    engine::AudioSource* source = sfx.get();
    if (!sound || !source) return;
    mixBuffer.push_back(clip);
    if (auto chosen = GetRandom(&sound->clips)) source->PlayOneShot(*chosen, 1.0f);
}

// The window goes by name and not by id, and is shared with Shot: clip 0 and then clip 1 of one
// sound within the same window plays only clip 0.
void AudioManager::Shots(const std::string& clip, int id) {
    Sound* sound = SoundToFire(clip);
    engine::AudioSource* source = sfx.get();
    if (!sound || !source) return;
    // The test for a negative id must precede the cast, which would turn it into a huge number.
    // With three clips, ids 0 to 2 pass. Returning before the push keeps a bad id from blocking a
    // good one in the same window.
    if (id < 0 || static_cast<size_t>(id) >= sound->clips.size()) {
        engine::Log::Warning("Sound \"" + clip + "\" has no clip " + std::to_string(id));
        return;
    }
    mixBuffer.push_back(clip);
    source->PlayOneShot(sound->clips[static_cast<size_t>(id)], 1.0f);
}

// A name that matches no track leaves target null, and CrossFade then fades to silence. An empty
// name does not overwrite currentTrack. If two tracks share a name, the last one is taken.
void AudioManager::PlayMusic(const std::string& trackName) {
    if (!trackName.empty()) currentTrack = trackName;
    engine::AudioClipRef target;
    for (const MusicTrack& entry : tracks)
        if (entry.name == trackName) target = entry.track;
    StartRoutine(CrossFade(std::move(target)));
}

// Fades out the current clip if there is one, swaps in the new one, fades in and settles at the
// set volume. The clip is taken by value because the coroutine outlives PlayMusic's call, and a
// reference to its argument would dangle after the first wait.
engine::Routine AudioManager::CrossFade(engine::AudioClipRef to) {
    // The source is looked up again after every wait: it may be destroyed while the fade runs.
    engine::AudioSource* source = music.get();
    if (!source) co_return;
    float t = kFadeSeconds;
    if (source->clip) {
        while (t > 0.0f) {
            // The stored volume is read anew at each step, so a change of setting during the fade
            // takes effect on the next frame.
            source->SetVolume(t * musicVolume() * music_volume_max);
            t -= engine::Time::unscaledDeltaTime();
            co_await engine::NextFrame();
            if (!(source = music.get())) co_return;
        }
    }
    // Giving a source another clip ends what it was playing, so the new clip starts from its beginning
    // below instead of the old one running on.
    if (source->clip != to) source->Stop();
    // Asking for the clip already playing skips the stop above and the Play below, so the track
    // dips and rises without starting over.
    source->clip = to;
    if (!to) {
        source->Stop();
        co_return;
    }
    t = 0.0f;
    if (!source->isPlaying()) {
        // The fade-in's first step sets this volume anyway; setting it before the start keeps a mixing
        // device from sounding the clip at the old volume for a moment.
        source->SetVolume(0.0f);
        source->Play();
    }
    while (t < kFadeSeconds) {
        source->SetVolume(t * musicVolume() * music_volume_max);
        t += engine::Time::unscaledDeltaTime();
        co_await engine::NextFrame();
        if (!(source = music.get())) co_return;
    }
    // The loop's last step lies below the full level, so the final volume is set outright.
    source->SetVolume(musicVolume() * music_volume_max);
    source->SetLoop(true);
}

// Stores first, then applies what the store gives back. If the source is gone the value is still
// stored, and later fades read it.
void AudioManager::ChangeMusicVolume(float v) {
    SetMusicVolume(v);
    if (engine::AudioSource* source = music.get()) source->SetVolume(musicVolume() * music_volume_max);
}

// Effects use the stored volume as it is, without the music_volume_max factor that music gets.
void AudioManager::ChangeSFXVolume(float v) {
    SetSfxVolume(v);
    if (engine::AudioSource* source = sfx.get()) source->SetVolume(sfxVolume());
}

// The four switches set either 0 or 1, so turning music or effects back on gives full volume, not
// the level from before.
void AudioManager::MusicOn(bool value) { ChangeMusicVolume(value ? 1.0f : 0.0f); }
void AudioManager::EffectOn(bool value) { ChangeSFXVolume(value ? 1.0f : 0.0f); }
void AudioManager::MuteMusic(bool value) { ChangeMusicVolume(value ? 0.0f : 1.0f); }
void AudioManager::MuteSFX(bool value) { ChangeSFXVolume(value ? 0.0f : 1.0f); }

void AudioManager::Mute(bool value) {
    float x = value ? 0.0f : 1.0f;
    ChangeMusicVolume(x);
    ChangeSFXVolume(x);
}

// Muting has no flag of its own: a volume set to 0 by other means counts as muted as well, and
// both must be 0 here.
bool AudioManager::IsMute() const { return musicVolume() == 0.0f && sfxVolume() == 0.0f; }
bool AudioManager::IsMuteMusic() const { return musicVolume() == 0.0f; }
bool AudioManager::IsMuteSFX() const { return sfxVolume() == 0.0f; }
