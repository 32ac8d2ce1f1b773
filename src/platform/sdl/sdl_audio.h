// Sound through SDL2_mixer, opened with the sound device (platform/sdl/mixer_library.h). Each engine
// audio source has one main voice (Start/Stop, looping music) and any number of one-shots that overlap on
// free mixer channels. Clips (mono float samples) are converted once into the device's format and kept.
// Without a sound device everything is silently accepted and one warning says so.
#pragma once

#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/backends.h"

namespace sdl {

struct MixerLibrary;

class SdlAudio : public engine::AudioDevice {
public:
    static constexpr int kChannels = 32;

    // enabled false: silent from the start, without touching the sound device (--mute, tests).
    explicit SdlAudio(bool enabled = true);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the sound device for an output made without it (the browser opens it once its first frame is
    // shown, as opening it costs a phone a good part of a frame); nothing when it is open.
    void Open();
    bool available() const { return open_; }

    void PlayOneShot(int source, const engine::AudioClip& clip, float volume) override;
    void Start(int source, const engine::AudioClip& clip, bool loop, float volume) override;
    void Stop(int source) override;
    void SetVolume(int source, float volume) override;
    void SetLoop(int source, bool loop) override;

    // For tests: whether the source's main voice is sounding, and how many channels are busy.
    bool IsVoicePlaying(int source) const;
    int BusyChannels() const;
    size_t cachedChunks() const { return chunks_.size(); }

private:
    struct Converted {
        std::vector<Uint8> bytes;
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* ChunkFor(const engine::AudioClip& clip);
    int FreeChannel();
    void Begin(int channel, int owner, Mix_Chunk* chunk, float volume, bool loop);
    int VoiceChannel(int source) const;  // -1 when the source's main voice is not on a channel

    const MixerLibrary* mix_ = nullptr;  // opened with the sound device
    bool open_ = false;
    int frequency_ = 44100;
    Uint16 format_ = AUDIO_S16SYS;
    int outChannels_ = 2;
    using ClipKey = std::tuple<const float*, size_t, int, std::string>;
    std::map<ClipKey, std::unique_ptr<Converted>> chunks_;
    std::vector<int> voiceOwner_;  // per mixer channel: the source whose main voice it carries, or 0
    std::vector<unsigned long long> startOrder_;
    unsigned long long started_ = 0;
};

}  // namespace sdl
