// The game's sound effects, synthesized: one Sound per name the game fires ("true", "combo", "false",
// "change", "completed", "failed", "timeout", "button"). "combo" holds seven clips that rise with the
// streak (clip 0 for a streak of 2, clip 6 for 8). Clip names are the sound name, "#" and the index.
#pragma once

#include <vector>

#include "audio/sound.h"

class SoundEffects {
public:
    static constexpr int kComboClips = 7;
    static std::vector<Sound> Make();
};
