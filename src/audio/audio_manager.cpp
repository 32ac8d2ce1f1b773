#include "audio/audio_manager.h"

void AudioManager::PlayMusic(const std::string& trackName) {
    if (!trackName.empty()) currentTrack = trackName;
}
void AudioManager::Shot(const std::string&) {}
void AudioManager::Shots(const std::string&, int) {}
