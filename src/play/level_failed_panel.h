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
    engine::Ref<engine::Text> titleText;  // the reason of the failure

    void SetData(const std::string& level, int score, bool isTimeUp);
};
