// The level-failed card: why the level was lost, with the level number and the score it ended on.
#pragma once

#include <string>

#include "common/singleton_component.h"
#include "engine/object.h"
#include "engine/widgets/text.h"

class LevelFailedPanel : public SingletonComponent<LevelFailedPanel> {
public:
    static const char* TypeName() { return "LevelFailedPanel"; }

    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::Text> titleText;     // the reason of the failure
    engine::Ref<engine::Text> subtitleText;  // a word that fits how far the player got

    void SetData(const std::string& level, int score, bool isTimeUp);
    // How far the player got: pairs cleared of the board's pairs.
    void SetProgress(int pairsCleared, int pairs);
    // "So close" is said only near the end; a board barely begun gets a word to start again.
    static std::string Encouragement(int pairsCleared, int pairs);
};
