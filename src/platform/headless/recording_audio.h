// Audio output for headless runs: nothing is heard, everything played is recorded for tests to read.
#pragma once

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

    const std::vector<AudioEvent>& events() const { return events_; }
    std::vector<std::string> OneShots() const;  // clip names, in order
    void Clear() { events_.clear(); }

private:
    std::vector<AudioEvent> events_;
};

}  // namespace headless
