// Audio output that holds back the start of a voice whose clip is still to be made. Music made on its
// first play costs a phone a good part of a second, and the browser's start page asks for its music in
// the frame that first shows it: held, the frame is on screen first. Until told to stop holding, nothing
// is made; after, a clip made in one go is made and started straight away, and one that can be made a
// piece at a time (music) is made a piece each MakeSome call (the page makes one call a frame) and
// starts once whole, so no frame, and no tap that starts a page's music, waits for all of it. Nothing is
// heard later for it, since a page's sound stays off until the player's first touch, and a loop takes
// about a second of frames to make. Clips already made, and one-shots, go straight through.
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

    // Ends the hold: the held voices start, in the order of their sources, or, where their clip can be
    // made a piece at a time, wait on for MakeSome.
    void StopHolding();
    bool holding() const { return holding_; }
    // Once the hold is over: makes a piece of the first waiting voice's clip, and starts every voice
    // whose clip is then made. Nothing before the hold ends, nor with nothing waiting.
    void MakeSome();
    // Voices waiting for their clip to be made.
    size_t waiting() const { return held_.size(); }

private:
    // Starts the waiting voices whose clips are made, in the order of their sources.
    void StartMade();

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
