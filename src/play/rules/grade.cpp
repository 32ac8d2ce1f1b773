#include "play/rules/grade.h"

namespace rules {

LevelState GradeFromTime(float timeCurrent, float timePlay) {
    // All in 32-bit floats: 0.3f and 0.2f are the floats nearest the decimals, and a share that is
    // negative or not a number falls through every test.
    const float q = timeCurrent / timePlay;
    if (q >= 0.3f) return LevelState::IsThreeStar;
    if (q >= 0.2f) return LevelState::IsTwoStar;
    if (q >= 0.0f) return LevelState::IsOneStar;
    return LevelState::IsOpen;
}

}  // namespace rules
