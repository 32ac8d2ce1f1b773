// The level-failed card's filling, and its word for how far the player got.
#include "play/level_failed_panel.h"

void LevelFailedPanel::SetData(const std::string& level, int score, bool isTimeUp) {
    if (titleText) titleText->text = isTimeUp ? "Time's up!" : "Out of swaps";
    if (levelText) levelText->text = level;
    if (scoreText) scoreText->text = std::to_string(score);
}

std::string LevelFailedPanel::Encouragement(int pairsCleared, int pairs) {
    if (pairs <= 0 || pairsCleared <= 0) return "Every pair counts. Try again?";
    // Compared in whole numbers: three quarters or more is near the end, half or more is on the way.
    if (pairsCleared * 4 >= pairs * 3) return "So close. Once more?";
    if (pairsCleared * 2 >= pairs) return "More than halfway. Once more?";
    return "A good start. Try again?";
}

void LevelFailedPanel::SetProgress(int pairsCleared, int pairs) {
    if (subtitleText) subtitleText->text = Encouragement(pairsCleared, pairs);
}
