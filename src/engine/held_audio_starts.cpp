/*
 * Parks voices whose clips are not ready in held_, one entry per source, and passes the rest to
 * out_. StopHolding and MakeSome advance the clips, then StartMade hands over the ready ones. Stop
 * and the setters act on both the entry and out_.
 */
#include "engine/held_audio_starts.h"

namespace engine {

void HeldAudioStarts::Start(int source, const AudioClip& clip, bool loop, float volume) {
    if (!clip.samples.ready() && (holding_ || clip.samples.gradual())) {
        out_.Stop(source);  // a start replaces what the source played, held or not
        held_[source] = Held{&clip, loop, volume};
        return;
    }
    // Drops an older wait for this source, or StartMade would later start that clip over this one.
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
    if (!holding_) return;
    holding_ = false;
    for (auto& [source, voice] : held_)
        if (!voice.clip->samples.gradual()) voice.clip->samples.MakeSome();
    StartMade();
}

void HeldAudioStarts::MakeSome() {
    if (holding_ || held_.empty()) return;
    // Lowest source number first; StartMade still checks every entry, since several sources may
    // wait on the same clip.
    held_.begin()->second.clip->samples.MakeSome();
    StartMade();
}

void HeldAudioStarts::StartMade() {
    for (auto it = held_.begin(); it != held_.end();) {
        if (!it->second.clip->samples.ready()) {
            ++it;
            continue;
        }
        // Copied, not referenced, because the erase destroys the entry before Start uses its
        // values.
        const auto [source, voice] = *it;
        it = held_.erase(it);
        out_.Start(source, *voice.clip, voice.loop, voice.volume);
    }
}

}  // namespace engine
