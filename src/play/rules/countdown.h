// A level's countdown: its length (two seconds a tile, three when the tiles slide), and one frame of its
// clock in game time: the combo window runs down once a pair has been taken, the countdown always; the
// level is lost on time when the time left is no longer above 0.
#pragma once

#include "common/move_mode.h"

namespace rules {

// The whole time of a level of width x height tiles.
float LevelTime(int width, int height, MoveMode moveMode);

struct Clock {
    float timeCurrent = 0.0f;    // seconds left
    float comboCooldown = 0.0f;  // what is left of the combo window
};

// The clock after dt seconds; isCombo says whether a pair has been taken (the window runs only then).
Clock Tick(Clock clock, bool isCombo, float dt);
// Whether the time is up (not a number counts as up).
inline bool TimeIsUp(const Clock& clock) { return !(clock.timeCurrent > 0.0f); }

}  // namespace rules
