// One level of a mission as the designers enter it: its place, its inner board size and its move mode.
#pragma once

#include <cstdint>

#include "board/move_mode.h"

struct Level {
    std::int32_t MissionID = 0;
    std::int32_t ID = 0;
    bool isClear = false;   // carried in the data; nothing reads it
    bool isLocked = false;  // carried in the data; nothing reads it
    std::int32_t height = 0;  // rows of tiles, without the border
    std::int32_t width = 0;   // columns of tiles, without the border
    MoveMode moveMode = MoveMode::Idle;
};
