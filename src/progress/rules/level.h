// One playable level: which mission holds it, its place in that mission, its board size and how its
// tiles slide. A plain record the catalogue fills in.
#pragma once

#include <cstdint>

#include "common/move_mode.h"

struct Level {
    int32_t MissionID = 0;
    int32_t ID = 0;         // index within its mission's levels
    bool isClear = false;   // carried in the data, read by nothing
    bool isLocked = false;  // carried in the data, read by nothing
    int32_t height = 0;     // rows of tiles, 4 to 16 in a valid catalogue
    int32_t width = 0;      // columns of tiles, 4 to 20 in a valid catalogue
    MoveMode moveMode = MoveMode::Idle;
};
