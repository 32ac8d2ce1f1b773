// Audio output for headless runs: nothing is heard, and the latest calls are recorded for tests to read.
// Only the last kKept events are kept (a long run would otherwise grow without end); total() counts all.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "engine/backends.h"

namespace headless {

struct AudioEvent {
    enum class Kind { OneShot, Start, Stop, Volume, Loop };
    Kind kind;
    int source;
    std::string clip;  // clip name for OneShot and Start
    float volume = 0.0f;
    bool loop = false;
};

class RecordingAudio : public engine::AudioDevice {
public:
    void PlayOneShot(int source, const engine::AudioClip& clip, float volume) override;
    void Start(int source, const engine::AudioClip& clip, bool loop, float volume) override;
    void Stop(int source) override;
    void SetVolume(int source, float volume) override;
    void SetLoop(int source, bool loop) override;

    static constexpr size_t kKept = 4096;

    const std::deque<AudioEvent>& events() const { return events_; }  // the latest, oldest first
    std::vector<std::string> OneShots() const;                        // clip names of the kept events, in order
    size_t total() const { return total_; }                           // every event since the start or the last Clear
    void Clear() {
        events_.clear();
        total_ = 0;
    }

private:
    void Record(AudioEvent event);

    std::deque<AudioEvent> events_;
    size_t total_ = 0;
};

}  // namespace headless
