// Mission and level progress over the preference store.
#include "progress/mission_manager.h"

#include <utility>

#include "engine/prefs.h"
#include "progress/rules/progress_rules.h"

// Each ID is the mission's position in origin, whatever ID origin holds, so finding a mission by
// index and finding it by ID agree.
std::vector<Mission> MissionManager::CreateMission(const std::vector<Mission>& origin) {
    std::vector<Mission> result;
    result.reserve(origin.size());
    for (size_t i = 0; i < origin.size(); ++i) {
        Mission mission;
        mission.ID = static_cast<int32_t>(i);
        mission.levels = rules::ExpandLevels(mission.ID, origin[i].levels);
        result.push_back(std::move(mission));
    }
    return result;
}

// The expansion reads MissionsOrigin because origin is empty-handed after the move. The current
// ids are left alone and may name no level of the new catalogue.
void MissionManager::SetCatalogue(std::vector<Mission> origin) {
    MissionsOrigin = std::move(origin);
    Missions = CreateMission(MissionsOrigin);
}

// Neither number is padded, so mission 1 level 12 and mission 11 level 2 would both give "112".
std::string MissionManager::LevelKey(int missionID, int levelID) {
    return std::to_string(missionID) + std::to_string(levelID);
}

std::string MissionManager::MissionKey(int missionID) { return missionKey + std::to_string(missionID); }

const std::vector<Level>* MissionManager::GetLevelFromCurrentMission() const {
    return GetLevelFromMissionByMissionID(MissionCurrentID);
}

const std::vector<Level>* MissionManager::GetLevelFromMissionByMissionID(int missionId) const {
    if (missionId < 0 || static_cast<size_t>(missionId) >= Missions.size()) return nullptr;
    return &Missions[static_cast<size_t>(missionId)].levels;
}

// Hands back a copy, which outlives a change of catalogue, unlike the pointers from the list
// getters.
std::optional<Level> MissionManager::GetCurrentLevelData() const {
    for (const Mission& mission : Missions) {
        if (mission.ID != MissionCurrentID) continue;
        for (const Level& level : mission.levels)
            if (level.ID == LevelCurrentID) return level;
        return std::nullopt;
    }
    return std::nullopt;
}

int MissionManager::CurrentLevelCount() const {
    const auto* levels = GetLevelFromCurrentMission();
    return levels ? static_cast<int>(levels->size()) : 0;
}

void MissionManager::FinishLevel() {
    // Without a current mission there is nothing to open; writing a key for it would only leave junk.
    if (!GetLevelFromCurrentMission()) return;
    // With 14 levels in mission 2, winning level 4 opens level 5, while winning level 13 opens
    // mission 3. Level 0 of that mission needs no key of its own, since it reads as open by
    // default.
    const rules::Opening opened = rules::OpenedByWin({MissionCurrentID, LevelCurrentID}, CurrentLevelCount());
    if (opened.opensMission)
        SaveMissionState(opened.place.missionId, MissionState::IsOpen);
    else
        SaveLevelState(opened.place.levelId, opened.place.missionId, LevelState::IsOpen);
}

void MissionManager::SaveLevelState(int levelID, int missionID, LevelState state) {
    // Replaying a level keeps the next one's stars: IsTwoStar (3) is above IsOpen (1), so nothing
    // is written. An equal state is written again.
    if (GetLevelState(levelID, missionID) > state) return;
    engine::Prefs::SetInt(LevelKey(missionID, levelID), static_cast<int>(state));
}

// Unlike SaveLevelState this compares nothing: the last state written stands.
void MissionManager::SaveMissionState(int MissionID, MissionState state) {
    engine::Prefs::SetInt(MissionKey(MissionID), static_cast<int>(state));
}

LevelState MissionManager::GetLevelState(int levelID, int missionID) const {
    LevelState fallback = levelID == 0 ? LevelState::IsOpen : LevelState::IsLock;
    // The stored number is cast unchecked, so a value outside the enumeration reaches the callers;
    // StarsOf counts it as 0 stars.
    return static_cast<LevelState>(engine::Prefs::GetInt(LevelKey(missionID, levelID), static_cast<int>(fallback)));
}

MissionState MissionManager::GetMissionState(int MissionID) const {
    if (MissionID == 0 || MissionID == 1) return MissionState::IsOpen;
    // A value stored under another type reads as the default, which is how a failed read counts as locked.
    return static_cast<MissionState>(
        engine::Prefs::GetInt(MissionKey(MissionID), static_cast<int>(MissionState::IsLock)));
}

std::string MissionManager::GetStarMission(int missionID) const {
    const auto* levels = GetLevelFromMissionByMissionID(missionID);
    if (!levels) return "";
    int stars = 0;
    // Seven levels graded three stars and two stars, with the rest open or locked, give 3 + 2 = 5
    // and "5/21".
    for (const Level& level : *levels) stars += rules::StarsOf(GetLevelState(level.ID, missionID));
    return std::to_string(stars) + "/" + std::to_string(3 * static_cast<int>(levels->size()));
}

// Moves only the ids in memory and stores nothing. Ask isWin before this call: past the last
// mission it returns false.
void MissionManager::NextLevel() {
    const rules::Place next = rules::NextLevel({MissionCurrentID, LevelCurrentID}, CurrentLevelCount());
    MissionCurrentID = next.missionId;
    LevelCurrentID = next.levelId;
}

bool MissionManager::isWin() const {
    const auto* levels = GetLevelFromCurrentMission();
    // Without this exit a mission id past the end, passed on with a level count of 0, would
    // satisfy IsLastLevel.
    if (!levels) return false;
    return rules::IsLastLevel({MissionCurrentID, LevelCurrentID}, static_cast<int>(Missions.size()),
                              static_cast<int>(levels->size()));
}
