/*
 * Stateless arithmetic for a level's length and its clock.
 */
#include "play/rules/countdown.h"

namespace rules {

float LevelTime(int width, int height, MoveMode moveMode) {
    const int f = moveMode == MoveMode::Idle ? 2 : 3;
    return static_cast<float>(width * f * height);
}

Clock Tick(Clock clock, bool isCombo, float dt) {
    // May fall below zero; NextCombo takes zero or less as closed.
    if (isCombo) clock.comboCooldown -= dt;
    clock.timeCurrent -= dt;
    return clock;
}

}  // namespace rules
