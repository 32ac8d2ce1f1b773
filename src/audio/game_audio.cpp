// The shared sound table. Clips are immutable, so one synthesized set serves every manager of the run.
#include "audio/game_audio.h"

#include "audio/audio_manager.h"
#include "audio/music_tracks.h"
#include "audio/sound_effects.h"

const std::vector<Sound>& GameAudio::Sounds() {
    static const std::vector<Sound> sounds = SoundEffects::Make();
    return sounds;
}

const std::vector<MusicTrack>& GameAudio::Tracks() {
    static const std::vector<MusicTrack> tracks = MusicTracks::Make();
    return tracks;
}

void GameAudio::Fill(AudioManager& manager) {
    manager.sounds = Sounds();
    manager.tracks = Tracks();
}
