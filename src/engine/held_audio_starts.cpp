/*
 * Passes audio calls on to the wrapped device, except that a start whose samples are not ready
 * waits in held_ until StopHolding plays it or a Stop or newer start for that source removes it.
 */
#include "engine/held_audio_starts.h"

#include <utility>

namespace engine {

void HeldAudioStarts::Start(int source, const AudioClip& clip, bool loop, float volume) {
    if (holding_ && !clip.samples.ready()) {
        out_.Stop(source);  // a start replaces what the source played, held or not
        held_[source] = Held{&clip, loop, volume};
        return;
    }
    // Without this, an earlier clip still held for the source would be started over this one by
    // StopHolding.
    held_.erase(source);
    out_.Start(source, clip, loop, volume);
}

void HeldAudioStarts::Stop(int source) {
    held_.erase(source);
    out_.Stop(source);
}

void HeldAudioStarts::SetVolume(int source, float volume) {
    if (auto it = held_.find(source); it != held_.end()) it->second.volume = volume;
    out_.SetVolume(source, volume);
}

void HeldAudioStarts::SetLoop(int source, bool loop) {
    if (auto it = held_.find(source); it != held_.end()) it->second.loop = loop;
    out_.SetLoop(source, loop);
}

void HeldAudioStarts::StopHolding() {
    holding_ = false;
    std::map<int, Held> held = std::exchange(held_, {});
    for (const auto& [source, voice] : held) out_.Start(source, *voice.clip, voice.loop, voice.volume);
}

}  // namespace engine
