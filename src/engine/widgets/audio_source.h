// A voice that plays clips: one looping clip at a time (music) and any number of overlapping one-shots.
#pragma once

#include "engine/assets.h"
#include "engine/component.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioSource();

    AudioClipRef clip;
    bool loop() const { return loop_; }
    void SetLoop(bool value);
    float volume() const { return volume_; }
    void SetVolume(float value);

    void Play();
    void Stop();
    void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1.0f);
    // A looping source plays until stopped; a plain one until its clip has run out (in real time).
    bool isPlaying() const;
    int id() const { return id_; }

protected:
    void OnDestroy() override;

private:
    int id_;
    bool loop_ = false;
    float volume_ = 1.0f;
    bool playing_ = false;
    double startedAt_ = 0.0;
    AudioClipRef playingClip_;
};

}  // namespace engine
