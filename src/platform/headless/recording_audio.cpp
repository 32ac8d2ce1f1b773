// Recording audio: every call is kept as an event for tests to read.
#include "platform/headless/recording_audio.h"

namespace headless {

void RecordingAudio::PlayOneShot(int source, const engine::AudioClip& clip, float volume) {
    events_.push_back({AudioEvent::Kind::OneShot, source, clip.name, volume, false});
}
void RecordingAudio::Start(int source, const engine::AudioClip& clip, bool loop, float volume) {
    events_.push_back({AudioEvent::Kind::Start, source, clip.name, volume, loop});
}
void RecordingAudio::Stop(int source) { events_.push_back({AudioEvent::Kind::Stop, source, "", 0.0f, false}); }
void RecordingAudio::SetVolume(int source, float volume) {
    events_.push_back({AudioEvent::Kind::Volume, source, "", volume, false});
}
void RecordingAudio::SetLoop(int source, bool loop) {
    events_.push_back({AudioEvent::Kind::Loop, source, "", 0.0f, loop});
}

std::vector<std::string> RecordingAudio::OneShots() const {
    std::vector<std::string> names;
    for (const auto& e : events_)
        if (e.kind == AudioEvent::Kind::OneShot) names.push_back(e.clip);
    return names;
}

}  // namespace headless
