// The game's music, synthesized as seamless loops:
//   "menu"  a calm 19 s loop (C, Am, F, G at 100 beats a minute) for the menus and result screens
//   "game"  a livelier 15.5 s loop (Am, F, C, G at 124 beats a minute) for play
// Pages name these tracks as their soundtrack.
#pragma once

#include <vector>

#include "audio/music_track.h"

class MusicTracks {
public:
    static constexpr const char* kMenu = "menu";
    static constexpr const char* kGame = "game";
    static std::vector<MusicTrack> Make();
};
