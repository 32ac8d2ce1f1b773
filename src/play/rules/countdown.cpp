#include "play/rules/countdown.h"

namespace rules {

Clock Tick(Clock clock, bool isCombo, float dt) {
    if (isCombo) clock.comboCooldown -= dt;
    clock.timeCurrent -= dt;
    return clock;
}

}  // namespace rules
