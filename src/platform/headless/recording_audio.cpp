// Recording audio: every call becomes an event; the oldest go once kKept are held.
#include "platform/headless/recording_audio.h"

#include <utility>

namespace headless {

// Turns each audio call into an AudioEvent and plays nothing. All five calls go through Record,
// which keeps a bounded queue and a running total, and fields a call has no value for are filled
// with an empty name, zero or false.
void RecordingAudio::PlayOneShot(int source, const engine::AudioClip& clip, float volume) {
    Record({AudioEvent::Kind::OneShot, source, clip.name, volume, false});
}
void RecordingAudio::Start(int source, const engine::AudioClip& clip, bool loop, float volume) {
    Record({AudioEvent::Kind::Start, source, clip.name, volume, loop});
}
void RecordingAudio::Stop(int source) { Record({AudioEvent::Kind::Stop, source, "", 0.0f, false}); }
void RecordingAudio::SetVolume(int source, float volume) {
    Record({AudioEvent::Kind::Volume, source, "", volume, false});
}
void RecordingAudio::SetLoop(int source, bool loop) { Record({AudioEvent::Kind::Loop, source, "", 0.0f, loop}); }

void RecordingAudio::Record(AudioEvent event) {
    // Dropping before adding holds the queue at kKept: the 4097th event pushes out the first,
    // leaving 4096 events while total_ reads 4097.
    if (events_.size() == kKept) events_.pop_front();
    events_.push_back(std::move(event));
    ++total_;
}

// Sees kept events only, so after a long run the earliest one-shots may be missing from the
// result.
std::vector<std::string> RecordingAudio::OneShots() const {
    std::vector<std::string> names;
    for (const auto& e : events_)
        if (e.kind == AudioEvent::Kind::OneShot) names.push_back(e.clip);
    return names;
}

}  // namespace headless
