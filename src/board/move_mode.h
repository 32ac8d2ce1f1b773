// How the tiles slide after a pair is removed, and the one-cell step a tile takes while sliding.
// Both are stored and compared as their integer values.
#pragma once

#include <cstdint>

enum class MoveMode : int32_t { Idle = 0, Left = 1, Right = 2, Up = 3, Dow = 4, OutToIn = 5, InToOut = 6 };

enum class Move : int32_t { Up = 0, Dow = 1, Right = 2, Left = 3 };
