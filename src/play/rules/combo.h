// The combo and a pair's score: a pair taken while the last one's window is still open raises the
// combo by one (up to kMaxCombo), any other starts it again at 0; from a combo of 2 a pair is worth
// kPairScore times the combo and is named "<name> Combo".
#pragma once

namespace rules {

constexpr int kPairScore = 10;
constexpr int kMaxCombo = 8;
constexpr float kComboWindowSeconds = 1.5f;  // the window a pair opens for the next one

// The combo after a pair, given the combo before it and what is left of the window.
int NextCombo(int comboCount, float comboCooldown);
// The points of a pair taken at this combo.
int PairScore(int comboCount);
// Whether a pair at this combo is called a combo (with its name and burst); then its name is the
// combo's entry of the board's names less 2.
inline bool IsNamedCombo(int comboCount) { return comboCount >= 2; }
inline int ComboNameIndex(int comboCount) { return comboCount - 2; }

}  // namespace rules
