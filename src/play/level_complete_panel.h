// The level-complete card: the level number, the score counted up, the stars of the grade shown one by
// one with a burst each, and the bonus gold and high score paid for a level won the first time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/singleton_component.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/prefab.h"
#include "engine/widgets/text.h"
#include "progress/level_state.h"

class LevelCompletePanel : public SingletonComponent<LevelCompletePanel> {
public:
    static const char* TypeName() { return "LevelCompletePanel"; }

    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::Text> bonusGold;
    engine::Ref<engine::GameObject> star1;
    engine::Ref<engine::GameObject> star2;
    engine::Ref<engine::GameObject> star3;
    std::shared_ptr<const engine::Prefab> starEffect;  // burst played on a star when it is shown
    int32_t bonusGoldValue = 10;                      // gold per star for a first completion
    int32_t bonusGoldExtra = 1;                       // stars of the level shown last

    static constexpr float kStarScale = 4.0f;     // a star's scale before it shrinks into place
    static constexpr float kShrinkSeconds = 0.5f;

    void SetData(const std::string& level, int score, LevelState levelState, bool isBonusGold);
    void StarEffect(engine::GameObject* star);

private:
    void ShowStar(engine::GameObject* star);
    engine::Tween Shrink(engine::GameObject* star, float delay);
};
