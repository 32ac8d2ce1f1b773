/*
 * Stateless arithmetic for combo steps and pair scores.
 */
#include "play/rules/combo.h"

namespace rules {

int NextCombo(int comboCount, float comboCooldown) {
    if (comboCooldown > 0.0f) return comboCount >= kMaxCombo ? kMaxCombo : comboCount + 1;
    return 0;
}

// Combos 0 and 1 pay 10, combo 3 pays 30.
int PairScore(int comboCount) { return IsNamedCombo(comboCount) ? kPairScore * comboCount : kPairScore; }

}  // namespace rules
