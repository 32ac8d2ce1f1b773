// The progress store: the catalogue of missions and levels, the current mission and level, and the
// stored grade of every level and state of every mission. Everything stored is read and written straight
// through the preference store; nothing is cached.
//
// Stored keys (part of the saved-game format, never change them):
//   level   : mission id then level id as decimal text with nothing between ("012" = mission 0, level 12)
//             holding a LevelState; absent means IsOpen for level 0 and IsLock for every other level
//   mission : "mission" then the mission id ("mission2") holding a MissionState; absent means IsLock.
//             Missions 0 and 1 are always open and never read.
// Level keys stay distinct only while mission ids have one digit, hence at most 10 missions.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/singleton_component.h"
#include "progress/level.h"
#include "progress/level_state.h"
#include "progress/mission.h"
#include "progress/mission_state.h"

class MissionManager : public SingletonComponent<MissionManager> {
public:
    static const char* TypeName() { return "MissionManager"; }
    static constexpr const char* missionKey = "mission";

    std::vector<Mission> Missions;        // the catalogue as played
    std::vector<Mission> MissionsOrigin;  // the compact catalogue: one Level (width, height) per board size
    int32_t MissionCurrentID = 0;
    int32_t LevelCurrentID = 0;

    // Expands a compact catalogue: every board size becomes seven levels, one per move mode in enum
    // order, with ID = 7 x size index + mode. Names and flags are not copied.
    static std::vector<Mission> CreateMission(const std::vector<Mission>& origin);
    // Installs a compact catalogue (as CatalogueLoader reads it) and its expansion as Missions.
    void SetCatalogue(std::vector<Mission> origin);

    // The level lists point into Missions and stay valid until the catalogue is replaced.
    // None (nullptr) when the current mission id is outside the catalogue.
    const std::vector<Level>* GetLevelFromCurrentMission() const;
    // None when missionId is at or past the end of the catalogue (or negative).
    const std::vector<Level>* GetLevelFromMissionByMissionID(int missionId) const;
    // None when no level matches the current ids (after NextLevel from the last level of the game).
    std::optional<Level> GetCurrentLevelData() const;

    // Opens the level after the current one, or after a mission's last level the next mission.
    void FinishLevel();
    // Stores state unless the level already holds a better one. Note: level id first, mission id second.
    void SaveLevelState(int levelID, int missionID, LevelState state);
    void SaveMissionState(int MissionID, MissionState state);
    LevelState GetLevelState(int levelID, int missionID) const;
    MissionState GetMissionState(int MissionID) const;
    // "stars/maximum" for the mission page, e.g. "5/21"; "" for a mission outside the catalogue.
    std::string GetStarMission(int missionID) const;
    // Advances to the next level, or to level 0 of the next mission after a mission's last level.
    void NextLevel();
    // True when the current level is the last level of the last mission.
    bool isWin() const;

    static std::string LevelKey(int missionID, int levelID);
    static std::string MissionKey(int missionID);

protected:
    // Replaces the singleton's duplicate check: the manager relies on the accessor alone, and nothing
    // happens at creation (the catalogue comes with the scene).
    void Awake() override {}

private:
    int CurrentLevelCount() const;
};
