// One mission: a designer's label and its levels in play order. A plain record the catalogue fills in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "progress/level.h"

struct Mission {
    std::string missionName;  // designer's label, read by nothing
    int32_t ID = 0;           // index in the catalogue
    bool isLocked = false;    // carried in the data, read by nothing
    bool isClear = false;     // carried in the data, read by nothing
    std::vector<Level> levels;
};
