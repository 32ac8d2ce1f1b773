// The grade of a won level from the share of its time left: three stars with 30 % or more, two with
// 20 %, one otherwise; a share that is negative or not a number grades as merely open.
#pragma once

#include "progress/rules/level_state.h"

namespace rules {

LevelState GradeFromTime(float timeCurrent, float timePlay);

}  // namespace rules
