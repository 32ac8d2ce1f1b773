// The stored grade of a level. A larger value is a better state, so a stored state only ever rises.
#pragma once

#include <cstdint>

enum class LevelState : int32_t { IsLock = 0, IsOpen = 1, IsOneStar = 2, IsTwoStar = 3, IsThreeStar = 4 };

// The enumerator's own name ("IsOpen"), for log lines; "Unknown" for a value outside the enumeration.
inline const char* LevelStateName(LevelState state) {
    switch (state) {
        case LevelState::IsLock: return "IsLock";
        case LevelState::IsOpen: return "IsOpen";
        case LevelState::IsOneStar: return "IsOneStar";
        case LevelState::IsTwoStar: return "IsTwoStar";
        case LevelState::IsThreeStar: return "IsThreeStar";
    }
    return "Unknown";
}
