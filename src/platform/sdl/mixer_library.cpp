// Opening SDL2_mixer at run time.
#include "platform/sdl/mixer_library.h"

#ifndef __EMSCRIPTEN__
#include "platform/loaded_library.h"
#endif

namespace sdl {
namespace {
// What the single attempt to open the mixer left behind. Get fills it through Open on its first
// call and keeps it for the run, so a failure is remembered like a success and later calls do not
// try again.
struct Opened {
    MixerLibrary library;
    std::string problem;  // empty once everything is bound
};
}  // namespace

// into is written only on success, from a local copy, so a caller never sees a half-bound table.
// Outside the browser build why must not be null, as a failed bind writes through it.
bool MixerLibrary::Open(const char* file, MixerLibrary* into, std::string* why) {
    MixerLibrary m;
#ifdef __EMSCRIPTEN__
    (void)file;
    (void)why;
    // Filled by position, so the order must follow the fields: AllocateChannels, HaltChannel and
    // Playing share one signature, and swapping them would still compile.
    m = {&Mix_OpenAudio, &Mix_QuerySpec,   &Mix_AllocateChannels, &Mix_HaltChannel,
         &Mix_FreeChunk, &Mix_CloseAudio,  &Mix_QuickLoad_RAW,    &Mix_GroupAvailable,
         &Mix_Volume,    &Mix_PlayChannel, &Mix_Playing};
#else
    void* handle = platform::OpenLibrary(file, why);
    if (!handle) return false;
    // Kept open for the rest of the run: the mixer's state lives in it.
    std::string problem;
    platform::Bind(handle, file, "Mix_OpenAudio", &m.OpenAudio, &problem);
    platform::Bind(handle, file, "Mix_QuerySpec", &m.QuerySpec, &problem);
    platform::Bind(handle, file, "Mix_AllocateChannels", &m.AllocateChannels, &problem);
    platform::Bind(handle, file, "Mix_HaltChannel", &m.HaltChannel, &problem);
    platform::Bind(handle, file, "Mix_FreeChunk", &m.FreeChunk, &problem);
    platform::Bind(handle, file, "Mix_CloseAudio", &m.CloseAudio, &problem);
    platform::Bind(handle, file, "Mix_QuickLoad_RAW", &m.QuickLoad_RAW, &problem);
    platform::Bind(handle, file, "Mix_GroupAvailable", &m.GroupAvailable, &problem);
    platform::Bind(handle, file, "Mix_Volume", &m.Volume, &problem);
    platform::Bind(handle, file, "Mix_PlayChannel", &m.PlayChannel, &problem);
    platform::Bind(handle, file, "Mix_Playing", &m.Playing, &problem);
    // One check covers all eleven binds: a single missing function refuses the whole library.
    if (!problem.empty()) {
        dlclose(handle);
        *why = problem;
        return false;
    }
#endif
    *into = m;
    return true;
}

const MixerLibrary* MixerLibrary::Get(std::string* why) {
    static const Opened opened = [] {
        Opened o;
        // The returned bool is dropped, so a failing path in Open has to leave text in problem, or
        // Get would hand out null functions.
        Open(kFile, &o.library, &o.problem);
        return o;
    }();
    if (!opened.problem.empty()) {
        if (why) *why = opened.problem;
        return nullptr;
    }
    return &opened.library;
}

}  // namespace sdl
