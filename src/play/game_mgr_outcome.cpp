// The end of a level: the grade from the share of time left, the stored grade and unlocking, the
// result pages (now and then after an interstitial), and the win page after the game's last level.
#include <string>

#include "audio/audio_manager.h"
#include "board/game_controller.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/time.h"
#include "play/game_mgr.h"
#include "play/level_complete_panel.h"
#include "play/level_failed_panel.h"
#include "play/rules/grade.h"
#include "progress/mission_manager.h"
#include "ui/page_names.h"
#include "ui/ui_manager.h"

namespace {
constexpr float kWinPageDelay = 2.0f;  // seconds of game time between the last completion and "WinPage"
}  // namespace

LevelState GameMgr::GetLevelStateFromTime() const { return rules::GradeFromTime(timeCurrent, timePlay); }

GameController* GameMgr::BoardIfAny() {
    if (gameController) return gameController.get();
    return GameController::HasInstance() ? GameController::Instance() : nullptr;
}

void GameMgr::EndLevel() {
    levelInProgress_ = false;
    isPlay = false;
    // The level's offers go with it: nothing answered later can start a video or spend for it.
    CloseLevelDialogs();
}

void GameMgr::LeveFinish(int totalScore) {
    if (!levelInProgress_ || !currentLevel) return;
    EndLevel();
    AudioManager::Instance()->Shot("completed");
    levelState = GetLevelStateFromTime();

    MissionManager* missions = MissionManager::Instance();
    const LevelState before = missions->GetLevelState(currentLevel->ID, currentLevel->MissionID);
    engine::Log::Info(LevelStateName(before));
    const bool isBonusGold = before == LevelState::IsOpen;
    // Stored before any ad: an ad that never closes loses no progress.
    missions->FinishLevel();
    missions->SaveLevelState(currentLevel->ID, currentLevel->MissionID, levelState);
    engine::Prefs::Save();  // the grade is safe from here on, whatever becomes of the ad or the card

    const int r = engine::Random::Range(0, 100);
    if (r <= 90) {
        ShowLevelCompleted(totalScore, isBonusGold);
    } else {
        RunAfterInterstitial([this, totalScore, isBonusGold] { ShowLevelCompleted(totalScore, isBonusGold); });
    }
    if (missions->isWin()) winRoutine_ = StartRoutine(OnWin());
}

void GameMgr::ShowLevelCompleted(int totalScore, bool isBonusGold) {
    UIManager::Instance()->ShowPage(pages::kCompleted);
    const std::string label = currentLevel ? std::to_string(currentLevel->ID + 1) : std::string();
    LevelCompletePanel::Instance()->SetData(label, totalScore, levelState, isBonusGold);
    engine::Prefs::Save();  // and so is the payout the card has just made
}

engine::Routine GameMgr::OnWin() {
    isPlay = false;
    co_await engine::Seconds(kWinPageDelay);
    winRoutine_ = {};
    UIManager::Instance()->ShowPage(pages::kWin);
}

void GameMgr::LevelFailed(bool isTimesup) {
    if (!levelInProgress_ || !currentLevel) return;
    EndLevel();
    // The last scores floating over the board do not drift on under the failed card.
    if (GameController* board = BoardIfAny()) board->ClearFloatingTexts();
    AudioManager::Instance()->Shot("failed");
    engine::Prefs::Save();  // what the level spent (hints, swaps, a purchase) is settled with it
    const int r = engine::Random::Range(0, 100);
    if (r >= 80) {
        ShowLevelFailed(isTimesup);
    } else {
        RunAfterInterstitial([this, isTimesup] { ShowLevelFailed(isTimesup); });
    }
}

void GameMgr::ShowLevelFailed(bool isTimesup) {
    UIManager::Instance()->ShowPage(pages::kFailed);
    const std::string label = currentLevel ? std::to_string(currentLevel->ID + 1) : std::string();
    LevelFailedPanel* panel = LevelFailedPanel::Instance();
    panel->SetData(label, scoreTotal, isTimesup);
    if (currentLevel) {
        const int pairs = currentLevel->width * currentLevel->height / 2;
        const GameController* board = BoardIfAny();
        const int left = board ? static_cast<int>(board->cellItems.size()) / 2 : pairs;
        panel->SetProgress(pairs - left, pairs);
    }
}
