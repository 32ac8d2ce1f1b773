// How a board's tiles slide after a removal (MoveMode), and one step of one tile (Move).
#pragma once

#include <cstdint>

enum class MoveMode : std::int32_t {
    Idle = 0,
    Left = 1,
    Right = 2,
    Up = 3,
    Dow = 4,
    OutToIn = 5,
    InToOut = 6,
};

enum class Move : std::int32_t {
    Up = 0,
    Dow = 1,
    Right = 2,
    Left = 3,
};
