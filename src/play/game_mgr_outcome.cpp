// The end of a level, as far as playing a level needs it: the level stops, its sound plays and the
// result page comes up. Grading, unlocking, bonus gold and the result panels land with the outcome work.
#include <string>

#include "audio/audio_manager.h"
#include "engine/log.h"
#include "play/game_mgr.h"
#include "ui/ui_manager.h"

void GameMgr::LeveFinish(int totalScore) {
    isPlay = false;
    AudioManager::Instance()->Shot("completed");
    UIManager::Instance()->ShowPage("LevelCompleted");
    engine::Log::Info(std::to_string(totalScore));  // the level-complete panel logs the score it shows
}

void GameMgr::LevelFailed(bool /*isTimesup*/) {
    isPlay = false;
    AudioManager::Instance()->Shot("failed");
    UIManager::Instance()->ShowPage("LevelFailed");
}
