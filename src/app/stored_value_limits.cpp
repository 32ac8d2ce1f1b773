// The limits of the game's stored numbers, by key.
#include "app/stored_value_limits.h"

#include <climits>

#include "audio/audio_manager.h"
#include "progress/game_data_mgr.h"
#include "progress/level_state.h"
#include "progress/mission_manager.h"
#include "progress/mission_state.h"

namespace app {
namespace {
bool AllDigits(const std::string& text, size_t from) {
    if (text.size() <= from) return false;
    for (size_t i = from; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}
}  // namespace

std::optional<engine::PrefLimit> StoredValueLimit(const std::string& key) {
    for (const char* count :
         {GameDataMgr::Goldkey, GameDataMgr::Hintkey, GameDataMgr::Swapkey, GameDataMgr::HighScorekey})
        if (key == count) return engine::PrefLimit{0, INT_MAX, true};
    if (key == AudioManager::MusicVolumeKey || key == AudioManager::SFXVolumeKey) return engine::PrefLimit{0, 1, true};
    // A level's key is its mission's and its own number; a mission's is "mission" and its number.
    if (AllDigits(key, 0))
        return engine::PrefLimit{static_cast<double>(LevelState::IsLock), static_cast<double>(LevelState::IsThreeStar),
                                 false};
    const std::string mission = MissionManager::missionKey;
    if (key.rfind(mission, 0) == 0 && AllDigits(key, mission.size()))
        return engine::PrefLimit{static_cast<double>(MissionState::IsLock), static_cast<double>(MissionState::IsClear),
                                 false};
    return std::nullopt;
}

}  // namespace app
