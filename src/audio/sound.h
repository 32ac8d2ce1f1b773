// A named sound effect and its variants; one variant is fired per request.
#pragma once

#include <string>
#include <vector>

#include "engine/assets.h"

struct Sound {
    std::string name;
    std::vector<engine::AudioClipRef> clips;
};
