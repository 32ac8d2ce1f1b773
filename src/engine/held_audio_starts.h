// Audio output that holds back the start of a voice whose clip is still to be made, until told to stop
// holding. Music made on its first play costs a phone a good part of a second, and the browser's start
// page asks for its music in the frame that first shows it: held, the frame is on screen first and the
// music is made and started straight after. Nothing is heard later for it, since a page's sound stays off
// until the player's first touch. Clips already made, and one-shots, go straight through.
//
// A held voice keeps the volume and looping set while it waits; a Stop lets it go unstarted. The clip is
// the caller's: an engine audio source keeps its playing clip until it stops, which ends the hold.
#pragma once

#include <map>

#include "engine/assets.h"
#include "engine/backends.h"

namespace engine {

class HeldAudioStarts : public AudioDevice {
public:
    explicit HeldAudioStarts(AudioDevice& out) : out_(out) {}

    void PlayOneShot(int source, const AudioClip& clip, float volume) override {
        out_.PlayOneShot(source, clip, volume);
    }
    void Start(int source, const AudioClip& clip, bool loop, float volume) override;
    void Stop(int source) override;
    void SetVolume(int source, float volume) override;
    void SetLoop(int source, bool loop) override;

    // Starts the held voices, in the order of their sources, and holds nothing from now on.
    void StopHolding();
    bool holding() const { return holding_; }

private:
    struct Held {
        const AudioClip* clip;
        bool loop;
        float volume;
    };

    AudioDevice& out_;
    bool holding_ = true;
    std::map<int, Held> held_;  // by source
};

}  // namespace engine
