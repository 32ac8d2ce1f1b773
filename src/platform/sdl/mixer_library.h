// SDL2_mixer, opened when a window opens its sound rather than linked: a headless run, a muted one or
// one without a sound device never maps it and what it brings (fluidsynth, glib, pulse and some twenty
// more). The browser build links it into its one program and binds the same calls directly.
#pragma once

#include <SDL_mixer.h>

#include <string>

namespace sdl {

struct MixerLibrary {
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
    decltype(&Mix_GroupAvailable) GroupAvailable = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    decltype(&Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;

    static constexpr const char* kFile = "libSDL2_mixer-2.0.so.0";
    // The library, opened and bound on the first call; nullptr, with why it could not be, when it cannot be.
    static const MixerLibrary* Get(std::string* why);
    // Opens and binds a mixer file; false, with why, when it cannot.
    static bool Open(const char* file, MixerLibrary* into, std::string* why);
};

}  // namespace sdl
