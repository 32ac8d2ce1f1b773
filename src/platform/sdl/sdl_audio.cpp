// SDL2_mixer audio output.
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "platform/sdl/mixer_library.h"

namespace sdl {
namespace {
int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

SdlAudio::SdlAudio(bool enabled) {
    if (enabled) Open();
}

// open_ turns true only after every step has succeeded. After a failure the playing methods return
// early, and a later call may try again from the start.
void SdlAudio::Open() {
    if (open_) return;
    std::string why;
    mix_ = MixerLibrary::Get(&why);
    if (!mix_) {
        engine::Log::Warning("No sound device, playing silently: " + why);
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::Warning(std::string("No sound device, playing silently: ") + SDL_GetError());
        return;
    }
    if (mix_->OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        engine::Log::Warning(std::string("No sound device, playing silently: ") + Mix_GetError());
        // Balances the SDL_InitSubSystem above, since the destructor releases nothing while open_
        // is false.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    int channels = 2;
    // ChunkFor converts clips to the values read back here, so this must come before the first
    // conversion.
    mix_->QuerySpec(&frequency_, &format_, &channels);
    outChannels_ = channels;
    mix_->AllocateChannels(kChannels);
    voiceOwner_.assign(kChannels, 0);
    startOrder_.assign(kChannels, 0);
}

// The order matters: channels stop before their chunks are freed, chunks go before the byte
// buffers they point into, and the device closes last.
SdlAudio::~SdlAudio() {
    if (!open_) return;
    mix_->HaltChannel(-1);
    for (auto& [key, converted] : chunks_) mix_->FreeChunk(converted->chunk);
    chunks_.clear();
    mix_->CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Finds a clip by the address and length of its samples, its rate and its name; the samples
// themselves are not compared.
Mix_Chunk* SdlAudio::ChunkFor(const engine::AudioClip& clip) {
    if (clip.samples.empty() || clip.sampleRate <= 0) return nullptr;
    ClipKey key{clip.samples.data(), clip.samples.size(), clip.sampleRate, clip.name};
    auto it = chunks_.find(key);
    if (it != chunks_.end()) return it->second->chunk;
    auto converted = std::make_unique<Converted>();
    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_F32SYS, 1, clip.sampleRate, format_,
                                                 static_cast<Uint8>(outChannels_), frequency_);
    if (stream) {
        SDL_AudioStreamPut(stream, clip.samples.data(), static_cast<int>(clip.samples.size() * sizeof(float)));
        SDL_AudioStreamFlush(stream);
        // The flush above makes the converter's held-back tail available, so this size covers the
        // whole clip. One second at 44100 Hz in 16-bit stereo takes 44100 * 2 * 2 = 176400 bytes.
        converted->bytes.resize(static_cast<size_t>(std::max(SDL_AudioStreamAvailable(stream), 0)));
        int got = SDL_AudioStreamGet(stream, converted->bytes.data(), static_cast<int>(converted->bytes.size()));
        converted->bytes.resize(static_cast<size_t>(std::max(got, 0)));
        SDL_FreeAudioStream(stream);
    }
    // The chunk points into bytes without copying them, so the buffer must not be resized
    // afterwards and must outlive the chunk.
    if (!converted->bytes.empty())
        converted->chunk = mix_->QuickLoad_RAW(converted->bytes.data(), static_cast<Uint32>(converted->bytes.size()));
    Mix_Chunk* chunk = converted->chunk;
    if (!chunk) engine::Log::Warning("Could not prepare the sound " + clip.name);
    // A failed conversion is stored as well, with a null chunk, so the same clip is not retried or
    // warned about on each play.
    chunks_.emplace(key, std::move(converted));
    return chunk;
}

// Returns -1 when all channels are busy with main voices; the callers then drop the new sound.
int SdlAudio::FreeChannel() {
    int channel = mix_->GroupAvailable(-1);
    if (channel >= 0) return channel;
    // All busy: take over the one-shot that started first; music voices are kept.
    int oldest = -1;
    for (int c = 0; c < kChannels; ++c) {
        if (voiceOwner_[static_cast<size_t>(c)] != 0) continue;
        // With one-shots started as numbers 5, 3 and 9, the channel holding 3 is taken.
        if (oldest < 0 || startOrder_[static_cast<size_t>(c)] < startOrder_[static_cast<size_t>(oldest)]) oldest = c;
    }
    return oldest;
}

void SdlAudio::Begin(int channel, int owner, Mix_Chunk* chunk, float volume, bool loop) {
    mix_->HaltChannel(channel);
    voiceOwner_[static_cast<size_t>(channel)] = owner;
    startOrder_[static_cast<size_t>(channel)] = ++started_;
    mix_->Volume(channel, MixVolume(volume));  // before it starts, so not one sample plays too loud
    mix_->PlayChannel(channel, chunk, loop ? -1 : 0);
}

// A voice that ends by itself leaves its owner entry behind, so ownership alone does not prove
// that it still sounds.
int SdlAudio::VoiceChannel(int source) const {
    for (int c = 0; c < static_cast<int>(voiceOwner_.size()); ++c)
        if (voiceOwner_[static_cast<size_t>(c)] == source && mix_->Playing(c)) return c;
    return -1;
}

// Owner 0 keeps a one-shot apart from its source's main voice and lets FreeChannel take its
// channel over.
void SdlAudio::PlayOneShot(int, const engine::AudioClip& clip, float volume) {
    if (!open_) return;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    int channel = FreeChannel();
    if (channel < 0) return;
    Begin(channel, 0, chunk, volume, false);
}

void SdlAudio::Start(int source, const engine::AudioClip& clip, bool loop, float volume) {
    if (!open_) return;
    // Stopping first leaves the source silent even if the new clip cannot be played, and frees its
    // channel for the search below.
    Stop(source);
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    int channel = FreeChannel();
    if (channel < 0) return;
    Begin(channel, source, chunk, volume, loop);
}

void SdlAudio::Stop(int source) {
    if (!open_) return;
    for (int c = 0; c < static_cast<int>(voiceOwner_.size()); ++c) {
        if (voiceOwner_[static_cast<size_t>(c)] != source) continue;
        mix_->HaltChannel(c);
        voiceOwner_[static_cast<size_t>(c)] = 0;
    }
}

// Reaches only a voice that is sounding now; nothing is remembered for the next Start, which
// brings its own volume.
void SdlAudio::SetVolume(int source, float volume) {
    if (!open_) return;
    int channel = VoiceChannel(source);
    if (channel >= 0) mix_->Volume(channel, MixVolume(volume));
}

void SdlAudio::SetLoop(int, bool) {
    // SDL_mixer fixes a voice's looping when it starts; the engine passes the flag again with Start.
}

bool SdlAudio::IsVoicePlaying(int source) const { return open_ && VoiceChannel(source) >= 0; }

int SdlAudio::BusyChannels() const { return open_ ? mix_->Playing(-1) : 0; }

}  // namespace sdl
