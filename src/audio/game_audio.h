// The game's synthesized sound table and music, made once per run and shared: the app's scene and the
// tests fill their audio manager from here.
//   sounds: "true", "combo" (7 clips, rising), "false", "change", "completed", "failed", "timeout", "button"
//   tracks: "menu" (menus and result screens), "game" (play); see MusicTracks.
#pragma once

#include <vector>

#include "audio/music_track.h"
#include "audio/sound.h"

class AudioManager;

class GameAudio {
public:
    // Replaces the manager's tracks and sounds with the game's own. The first call synthesizes them.
    static void Fill(AudioManager& manager);
    static const std::vector<Sound>& Sounds();
    static const std::vector<MusicTrack>& Tracks();
};
