// The wallet over the preference store.
#include "progress/game_data_mgr.h"

#include "common/saturating.h"
#include "engine/prefs.h"

namespace {
// Each default stands in only while its key is absent. As reads never store it, changing one here
// also changes the count of a player whose key has not been written yet.
constexpr int kDefaultHighScore = 0;
constexpr int kDefaultHint = 15;
constexpr int kDefaultSwap = 25;
constexpr int kDefaultGold = 200;
}  // namespace

int GameDataMgr::HighScore() { return engine::Prefs::GetInt(HighScorekey, kDefaultHighScore); }

void GameDataMgr::SetHighScore(int value) {
    // With nothing stored the comparison is against 0, so a first score of 0 or less leaves the
    // key absent.
    if (HighScore() < value) engine::Prefs::SetInt(HighScorekey, value);
}

int GameDataMgr::Hint() { return engine::Prefs::GetInt(Hintkey, kDefaultHint); }
void GameDataMgr::SetHint(int value) { engine::Prefs::SetInt(Hintkey, value); }
int GameDataMgr::Swap() { return engine::Prefs::GetInt(Swapkey, kDefaultSwap); }
void GameDataMgr::SetSwap(int value) { engine::Prefs::SetInt(Swapkey, value); }
int GameDataMgr::Gold() { return engine::Prefs::GetInt(Goldkey, kDefaultGold); }
void GameDataMgr::SetGold(int value) { engine::Prefs::SetInt(Goldkey, value); }

// A zero or negative gain gives a sum no higher than the record, so SetHighScore drops it.
void GameDataMgr::AddHighScore(int gain) { SetHighScore(saturating::Add(HighScore(), gain)); }
void GameDataMgr::AddHint(int delta) { SetHint(saturating::Add(Hint(), delta)); }
void GameDataMgr::AddSwap(int delta) { SetSwap(saturating::Add(Swap(), delta)); }
// On an empty store, AddGold(10) reads the default 200 and writes 210.
void GameDataMgr::AddGold(int delta) { SetGold(saturating::Add(Gold(), delta)); }
