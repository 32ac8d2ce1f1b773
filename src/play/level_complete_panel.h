// The level-complete card: the level number, the score counted up, the stars of the grade shown one by
// one with a burst each, and the bonus gold and high score paid for a level won the first time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/singleton_component.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/prefab.h"
#include "engine/routine.h"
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
    int32_t bonusGoldValue = 10;                       // gold per star for a first completion
    int32_t bonusGoldExtra = 1;                        // stars of the level shown last

    // Seconds of real time the card stays out of sight after it comes up, so that the player sees the
    // last pair vanish before the card covers the board. The level has ended already: only the card
    // waits. Meanwhile the card draws nothing and takes no tap; its count-up and stars start when it shows.
    float revealDelay = 0.0f;

    static constexpr float kStarScale = 4.0f;  // a star's scale before it shrinks into place
    static constexpr float kShrinkSeconds = 0.5f;

    // Fills the card. The texts and the payout are at once; the count-up and the stars when the card shows.
    void SetData(const std::string& level, int score, LevelState levelState, bool isBonusGold);
    void StarEffect(engine::GameObject* star);
    // True while the card waits out revealDelay.
    bool isHolding() const { return holding_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Animate(int score, LevelState levelState);
    engine::Routine Reveal();
    void Release(bool playShowClip);
    void ClearBoardTexts();

    bool holding_ = false;
    std::vector<engine::Ref<engine::GameObject>> heldBack_;  // the card's parts kept hidden while it waits
    bool animationPending_ = false;
    int pendingScore_ = 0;
    LevelState pendingState_ = LevelState::IsLock;
    void ShowStar(engine::GameObject* star);
    engine::Tween Shrink(engine::GameObject* star, float delay);
};
