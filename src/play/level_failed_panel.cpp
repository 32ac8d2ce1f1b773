// The level-failed card's filling.
#include "play/level_failed_panel.h"

void LevelFailedPanel::SetData(const std::string& level, int score, bool isTimeUp) {
    if (titleText) titleText->text = isTimeUp ? "Time's up!" : "Out of swaps";
    if (levelText) levelText->text = level;
    if (scoreText) scoreText->text = std::to_string(score);
}
