// The play controller: starts a level from the current level record, counts its time down on game
// time, keeps the level score from the board's posts, spends swaps, pauses and resumes, runs the combo
// clock that the board reads, and ends the level (won or lost) exactly once.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "common/move_mode.h"
#include "common/singleton_component.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "progress/level.h"
#include "progress/level_state.h"
#include "ui/event_payload.h"

class GameController;

class GameMgr : public SingletonComponent<GameMgr> {
public:
    static const char* TypeName() { return "GameMgr"; }

    engine::Ref<GameController> gameController;  // set in the scene
    int32_t levelIndex = 0;
    float timePlay = 0.0f;
    float timeCurrent = 0.0f;  // may end slightly below 0
    int32_t scoreTotal = 0;
    std::optional<Level> currentLevel;
    MoveMode moveMode = MoveMode::Idle;
    LevelState levelState = LevelState::IsLock;
    bool isPlay = false;
    bool isCombo = false;  // set by the board at every pair; never set back
    // While set, the level's countdown waits though the level is in play and takes taps (the first
    // level's guide holds it); every level starts with it clear.
    bool clockHeld = false;

    void PlayGame();
    void PlayGameFromLevel();
    void ReplayGame();
    void NextLevel();
    void Reset();
    void UpdateScore(int score);
    void UpdateSwap();
    void PauseGame();
    // The level stops for something outside the game (the window loses the focus, as a call comes in on a
    // phone): the pause card comes at once, without the advertisement a player's own pause may bring.
    void PauseForInterruption();
    void ResumeGame();
    void OpenShopPage();
    float getComboCooldown() const { return comboCooldown; }
    void setComboCooldown(float value) { comboCooldown = value; }

    // The level's end (game_mgr_outcome.cpp). Each level ends once: a second end of the same level,
    // from any source, does nothing.
    void LeveFinish(int totalScore);
    LevelState GetLevelStateFromTime() const;
    engine::Routine OnWin();
    void LevelFailed(bool isTimesup);

    // True from a level's start until it is won or lost (paused levels included).
    bool levelInProgress() const { return levelInProgress_; }

    // The level's dialogs (game_mgr_dialogs.cpp). The board notes each box it opens for the level (an
    // offer, a note from the ad controller, a reward); when the level ends, its offer closes unanswered,
    // so no video starts for a level that is over, while a reward box still up pays what was earned.
    void NoteLevelDialog(bool pays);
    void CloseLevelDialogs();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    GameController* Board();
    GameController* BoardIfAny();  // the board, never made for the asking
    // Marks the level over and closes what it still had open.
    void EndLevel();
    // Shows an interstitial, then runs the continuation, unless another level has started meanwhile.
    void RunAfterInterstitial(std::function<void()> continuation);
    void ShowLevelCompleted(int totalScore, bool isBonusGold);
    void ShowLevelFailed(bool isTimesup);
    // The bus listener for UpdateScore: the same object and function on registration and removal.
    void OnUpdateScoreEvent(engine::Component* sender, const EventPayload& payload);

    float comboCooldown = 2.0f;
    bool levelInProgress_ = false;
    unsigned levelStarts_ = 0;  // counts started levels, so late continuations can tell theirs is over
    // The box the level opened last: its opening, and whether closing it pays a reward.
    unsigned levelDialog_ = 0;
    bool levelDialogPays_ = false;
    engine::RoutineHandle winRoutine_;
};
