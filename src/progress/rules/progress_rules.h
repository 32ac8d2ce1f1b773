// The progress rules: how a mission's board sizes become its levels, what a won level opens, which
// level comes next, and the stars a grade is worth.
#pragma once

#include <vector>

#include "progress/rules/level.h"
#include "progress/rules/level_state.h"

namespace rules {

constexpr int kMoveModeCount = 7;

// Every board size becomes seven levels, one per move mode in enum order, with ID = 7 x size index +
// mode, each naming its mission. Nothing else of the size's record is copied.
std::vector<Level> ExpandLevels(int missionId, const std::vector<Level>& sizes);

// A place in the catalogue: a mission and a level of it.
struct Place {
    int missionId = 0;
    int levelId = 0;
    friend bool operator==(const Place& a, const Place& b) = default;
};

// What winning a level opens: the next level of its mission, or after its last level the next mission
// (which may lie past the catalogue's end: the win page follows then).
struct Opening {
    bool opensMission = false;
    Place place;  // the level opened, or the mission opened (level 0)
    friend bool operator==(const Opening& a, const Opening& b) = default;
};
Opening OpenedByWin(Place won, int levelCount);

// The level played after this one: the next of its mission, or level 0 of the next mission.
Place NextLevel(Place current, int levelCount);
// Whether this is the last level of the last mission.
bool IsLastLevel(Place current, int missionCount, int levelCount);

// The stars a stored grade shows: 1 to 3 for a cleared level, 0 otherwise.
int StarsOf(LevelState state);

}  // namespace rules
