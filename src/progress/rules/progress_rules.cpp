/*
 * Works out level lists, openings and stars from its arguments alone; the caller supplies the
 * counts and does the storing.
 */
#include "progress/rules/progress_rules.h"

#include <cstddef>
#include <cstdint>

namespace rules {

std::vector<Level> ExpandLevels(int missionId, const std::vector<Level>& sizes) {
    std::vector<Level> levels;
    levels.reserve(sizes.size() * kMoveModeCount);
    for (std::size_t j = 0; j < sizes.size(); ++j) {
        for (int k = 0; k < kMoveModeCount; ++k) {
            Level level;
            // Size index 2 with mode 3 gives 7 x 2 + 3 = 17, which is also the level's position in
            // the list.
            level.ID = static_cast<std::int32_t>(kMoveModeCount * j) + k;
            level.moveMode = static_cast<MoveMode>(k);
            level.MissionID = missionId;
            level.width = sizes[j].width;
            level.height = sizes[j].height;
            levels.push_back(level);
        }
    }
    return levels;
}

Opening OpenedByWin(Place won, int levelCount) {
    // A count of 0 also lands here, for any level id from 0 up.
    if (won.levelId >= levelCount - 1) return {true, {won.missionId + 1, 0}};
    return {false, {won.missionId, won.levelId + 1}};
}

Place NextLevel(Place current, int levelCount) {
    if (current.levelId < levelCount - 1) return {current.missionId, current.levelId + 1};
    return {current.missionId + 1, 0};
}

bool IsLastLevel(Place current, int missionCount, int levelCount) {
    // Of 3 missions and 14 levels, mission 2 level 13 passes: 3 - 2 = 1 and 14 - 13 = 1.
    return missionCount - current.missionId <= 1 && levelCount - current.levelId < 2;
}

int StarsOf(LevelState state) {
    switch (state) {
        case LevelState::IsOneStar: return 1;
        case LevelState::IsTwoStar: return 2;
        case LevelState::IsThreeStar: return 3;
        default: return 0;
    }
}

}  // namespace rules
