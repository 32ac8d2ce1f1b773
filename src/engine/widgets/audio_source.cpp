// The audio source: calls to the audio device, and whether its clip is still playing.
#include "engine/widgets/audio_source.h"

#include "engine/backends.h"
#include "engine/time.h"
#include "engine/world.h"

namespace engine {
namespace {
// Process-wide, so no two sources of any world share the channel id the audio device knows them by.
int g_nextSourceId = 1;
}

AudioSource::AudioSource() : id_(g_nextSourceId++) {}

void AudioSource::SetLoop(bool value) {
    loop_ = value;
    World::Current().audio().SetLoop(id_, value);
}

void AudioSource::SetVolume(float value) {
    volume_ = value;
    World::Current().audio().SetVolume(id_, value);
}

void AudioSource::Play() {
    if (!clip) return;
    playing_ = true;
    // Kept apart from clip, so assigning a new clip mid-play does not change the length isPlaying
    // measures.
    playingClip_ = clip;
    startedAt_ = Time::realtimeSinceStartup();
    World::Current().audio().Start(id_, *clip, loop_, volume_);
}

void AudioSource::Stop() {
    if (!playing_) return;
    playing_ = false;
    World::Current().audio().Stop(id_);
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
    if (!oneShot) return;
    // One-shots leave playing_ alone, so isPlaying does not report them.
    World::Current().audio().PlayOneShot(id_, *oneShot, volume_ * volumeScale);
}

bool AudioSource::isPlaying() const {
    if (!playing_) return false;
    if (loop_ || !playingClip_) return true;
    // A 2 s clip started at 10.0 counts as playing until 12.0.
    return Time::realtimeSinceStartup() - startedAt_ < static_cast<double>(playingClip_->length());
}

void AudioSource::OnDestroy() {
    if (playing_) World::Current().audio().Stop(id_);
}

}  // namespace engine
