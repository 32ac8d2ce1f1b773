// A named music clip; pages ask for their soundtrack by this name.
#pragma once

#include <string>

#include "engine/assets.h"

struct MusicTrack {
    std::string name;
    engine::AudioClipRef track;
};
