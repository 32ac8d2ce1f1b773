// Level and mission progress: stored keys, defaults, grades that only rise, the unlock chain.
#include <gtest/gtest.h>

#include "engine/prefs.h"
#include "progress_fixture.h"

using progress_testing::Origin;
using progress_testing::ProgressWorld;

namespace {

// Checks how progress moves through a MissionManager working against an in-memory preference
// store. The tests set MissionCurrentID and LevelCurrentID, or let NextLevel move them, and
// FinishLevel then acts on those ids to open what follows. Results are read back through the
// manager's getters or straight from the store, so both the rules and the stored keys are pinned
// down. In a play-through the order is to save the grade, call FinishLevel, then NextLevel,
// because FinishLevel leaves the current ids where they are. The fixture loads missions of 7, 21
// and 14 levels, with ids counted from 0.
class MissionManagerTest : public ::testing::Test {
protected:
    void SetUp() override { w.UseThreeMissions(); }
    ProgressWorld w;
    // Bound from w.manager, so w must stay declared above it: members are initialised in
    // declaration order.
    MissionManager& m = *w.manager;
};

// LevelKey takes the mission first, while GetLevelState and SaveLevelState take the level first.
// These strings address saved progress, so changing their form would leave existing entries
// unread.
TEST(MissionKeys, MissionDigitThenLevelDigitsWithNothingBetween) {
    EXPECT_EQ(MissionManager::LevelKey(0, 12), "012");
    EXPECT_EQ(MissionManager::LevelKey(2, 5), "25");
    EXPECT_EQ(MissionManager::LevelKey(1, 0), "10");
    EXPECT_EQ(MissionManager::MissionKey(2), "mission2");
    EXPECT_EQ(MissionManager::MissionKey(-1), "mission-1");
}

TEST_F(MissionManagerTest, FreshStoreOpensFirstLevelsAndFirstTwoMissionsWithoutWriting) {
    for (int mission = 0; mission < 3; ++mission) {
        EXPECT_EQ(m.GetLevelState(0, mission), LevelState::IsOpen);
        // Runs to 21 for all three missions, although mission 0 has 7 levels and mission 2 has 14.
        // A level id past the end of its mission's list therefore reads as locked.
        for (int level = 1; level < 21; ++level) EXPECT_EQ(m.GetLevelState(level, mission), LevelState::IsLock);
    }
    EXPECT_EQ(m.GetMissionState(0), MissionState::IsOpen);
    EXPECT_EQ(m.GetMissionState(1), MissionState::IsOpen);
    EXPECT_EQ(m.GetMissionState(2), MissionState::IsLock);
    EXPECT_EQ(m.GetMissionState(9), MissionState::IsLock);
    // 21 levels at three stars each give the 63.
    EXPECT_EQ(m.GetStarMission(1), "0/63");
    // Defaults are computed on reading; asking for a state must not store it.
    EXPECT_EQ(w.memoryPrefs().writes(), 0);
}

TEST_F(MissionManagerTest, StoredLevelStateOnlyRises) {
    struct Case {
        LevelState stored;
        LevelState saved;
        LevelState expected;
    };
    const Case cases[] = {
        {LevelState::IsThreeStar, LevelState::IsTwoStar, LevelState::IsThreeStar},
        {LevelState::IsOneStar, LevelState::IsTwoStar, LevelState::IsTwoStar},
        {LevelState::IsTwoStar, LevelState::IsTwoStar, LevelState::IsTwoStar},
        {LevelState::IsTwoStar, LevelState::IsOpen, LevelState::IsTwoStar},
        {LevelState::IsLock, LevelState::IsOpen, LevelState::IsOpen},
    };
    for (const Case& c : cases) {
        // Writes to the store directly, because SaveLevelState would refuse to lower the state
        // left by the previous case. Key "03" is mission 0, level 3.
        engine::Prefs::SetInt("03", static_cast<int>(c.stored));
        m.SaveLevelState(3, 0, c.saved);
        EXPECT_EQ(m.GetLevelState(3, 0), c.expected)
            << "stored " << LevelStateName(c.stored) << ", saved " << LevelStateName(c.saved);
    }
}

TEST_F(MissionManagerTest, LevelStateIsWrittenUnderMissionThenLevelKey) {
    m.SaveLevelState(12, 1, LevelState::IsTwoStar);
    // The fallback of -1 tells a missing key apart from a stored state.
    EXPECT_EQ(engine::Prefs::GetInt("112", -1), static_cast<int>(LevelState::IsTwoStar));
    // "121" is what level 12 of mission 1 would give if the two parts were swapped.
    EXPECT_FALSE(engine::Prefs::HasKey("121"));
}

TEST_F(MissionManagerTest, FinishingALevelOpensTheNextAndKeepsItsStars) {
    m.MissionCurrentID = 1;
    m.LevelCurrentID = 4;
    m.FinishLevel();
    EXPECT_EQ(m.GetLevelState(5, 1), LevelState::IsOpen);

    // Level 6 gets its grade before level 5 is finished, so opening it again must go through the
    // rule that a state only rises.
    m.SaveLevelState(6, 1, LevelState::IsTwoStar);
    m.LevelCurrentID = 5;
    m.FinishLevel();
    EXPECT_EQ(m.GetLevelState(6, 1), LevelState::IsTwoStar);
    // Level 5 is not the last of mission 1's 21 levels, so the next mission is left alone.
    EXPECT_FALSE(engine::Prefs::HasKey("mission2"));
}

TEST_F(MissionManagerTest, FinishingAMissionsLastLevelOpensTheNextMission) {
    m.MissionCurrentID = 1;
    m.LevelCurrentID = 20;
    m.FinishLevel();
    EXPECT_EQ(engine::Prefs::GetInt("mission2", -1), 1);
    EXPECT_EQ(m.GetMissionState(2), MissionState::IsOpen);
    EXPECT_EQ(m.GetLevelState(0, 2), LevelState::IsOpen);  // its first level is open by default
    // Here "121" would be mission 1, level 21, one past the last id of 20: the step to a new
    // mission must not also open a level that does not exist.
    EXPECT_FALSE(engine::Prefs::HasKey("121"));
}

TEST_F(MissionManagerTest, FirstTwoMissionsIgnoreTheStore) {
    // Stored values are planted for both missions to show that they are not consulted.
    engine::Prefs::SetInt("mission1", 0);
    engine::Prefs::SetInt("mission0", 0);
    EXPECT_EQ(m.GetMissionState(1), MissionState::IsOpen);
    EXPECT_EQ(m.GetMissionState(0), MissionState::IsOpen);
}

TEST_F(MissionManagerTest, MissionStateStoredWithAnotherTypeCountsAsLocked) {
    // The integer state is read from a key holding a string. Mission 3 is outside the catalogue of
    // 0 to 2, yet its state can still be saved and read.
    engine::Prefs::SetString("mission3", "open");
    EXPECT_EQ(m.GetMissionState(3), MissionState::IsLock);
    m.SaveMissionState(3, MissionState::IsOpen);
    EXPECT_EQ(m.GetMissionState(3), MissionState::IsOpen);
    m.SaveMissionState(3, MissionState::IsLock);  // a mission write replaces whatever was there
    EXPECT_EQ(m.GetMissionState(3), MissionState::IsLock);
}

TEST_F(MissionManagerTest, StarTextSumsGradedLevels) {
    m.SaveLevelState(0, 1, LevelState::IsThreeStar);
    m.SaveLevelState(1, 1, LevelState::IsOneStar);
    m.SaveLevelState(2, 1, LevelState::IsTwoStar);
    m.SaveLevelState(3, 1, LevelState::IsOpen);  // open, not graded: adds nothing
    // 3 + 1 + 2 = 6 stars out of 21 * 3 = 63.
    EXPECT_EQ(m.GetStarMission(1), "6/63");
    EXPECT_EQ(m.GetStarMission(0), "0/21");  // another mission's grades do not leak in
    EXPECT_EQ(m.GetStarMission(3), "");
    EXPECT_EQ(m.GetStarMission(-1), "");
}

TEST_F(MissionManagerTest, LevelListsByMission) {
    ASSERT_NE(m.GetLevelFromMissionByMissionID(2), nullptr);
    EXPECT_EQ(m.GetLevelFromMissionByMissionID(2)->size(), 14u);
    // Ids 3 and -1 sit just outside the valid range of 0 to 2 and give null rather than an empty
    // list.
    EXPECT_EQ(m.GetLevelFromMissionByMissionID(3), nullptr);
    EXPECT_EQ(m.GetLevelFromMissionByMissionID(-1), nullptr);
    m.MissionCurrentID = 1;
    ASSERT_NE(m.GetLevelFromCurrentMission(), nullptr);
    EXPECT_EQ(m.GetLevelFromCurrentMission()->size(), 21u);
}

TEST_F(MissionManagerTest, NextLevelWalksTheWholeCatalogue) {
    std::vector<std::pair<int, int>> visited;
    // NextLevel runs before the level is fetched again, so the loop ends once the ids point past
    // the catalogue.
    for (auto level = m.GetCurrentLevelData(); level; m.NextLevel(), level = m.GetCurrentLevelData()) {
        EXPECT_EQ(level->MissionID, m.MissionCurrentID);
        EXPECT_EQ(level->ID, m.LevelCurrentID);
        visited.emplace_back(level->MissionID, level->ID);
    }
    ASSERT_EQ(visited.size(), 7u + 21u + 14u);
    EXPECT_EQ(visited[6], std::make_pair(0, 6));
    // Mission 0 ends at index 6, so the next step moves to mission 1 and resets the level to 0.
    EXPECT_EQ(visited[7], std::make_pair(1, 0));
    EXPECT_EQ(visited.back(), std::make_pair(2, 13));
    // Past the last level there is no current level and nothing to finish.
    EXPECT_EQ(m.MissionCurrentID, 3);
    EXPECT_EQ(m.LevelCurrentID, 0);
    EXPECT_FALSE(m.isWin());
    m.FinishLevel();
    EXPECT_EQ(w.memoryPrefs().writes(), 0);
}

TEST_F(MissionManagerTest, PlayingThroughOpensEveryLevelAndMissionInTurn) {
    // On a fresh store, each level is open when it comes up, and winning it opens exactly what follows.
    int played = 0;
    for (auto level = m.GetCurrentLevelData(); level; m.NextLevel(), level = m.GetCurrentLevelData()) {
        const int mission = m.MissionCurrentID;
        const int id = m.LevelCurrentID;
        ASSERT_EQ(m.GetMissionState(mission), MissionState::IsOpen) << "mission " << mission;
        ASSERT_EQ(m.GetLevelState(id, mission), LevelState::IsOpen) << "mission " << mission << " level " << id;
        const int last = static_cast<int>(m.Missions[static_cast<size_t>(mission)].levels.size()) - 1;
        if (id < last) {
            // Must be checked before FinishLevel below, which opens this level.
            EXPECT_EQ(m.GetLevelState(id + 1, mission), LevelState::IsLock);
        } else if (mission + 1 >= 2) {
            EXPECT_EQ(m.GetMissionState(mission + 1), MissionState::IsLock) << "mission " << mission + 1;
        }
        m.SaveLevelState(id, mission, LevelState::IsOneStar);
        // Winning means standing on the last level of the last mission, here mission 2, level 13;
        // the last levels of missions 0 and 1 do not count.
        EXPECT_EQ(m.isWin(), mission == 2 && id == last);
        m.FinishLevel();
        ++played;
    }
    EXPECT_EQ(played, 7 + 21 + 14);
    // One star on each of 21 levels; opening later levels has not lowered or added to the grades.
    EXPECT_EQ(m.GetStarMission(1), "21/63");
}

TEST(MissionManagerEmpty, NoCatalogueMeansNoLevelAndNoWin) {
    // UseThreeMissions is not called, so the manager has no missions and the calls below must cope
    // with current ids that match nothing.
    ProgressWorld w;
    EXPECT_FALSE(w.manager->GetCurrentLevelData());
    EXPECT_EQ(w.manager->GetLevelFromCurrentMission(), nullptr);
    EXPECT_FALSE(w.manager->isWin());
    w.manager->FinishLevel();
    w.manager->NextLevel();
    EXPECT_EQ(w.memoryPrefs().writes(), 0);
}

TEST(MissionManagerSingleton, AccessorFindsTheSceneComponent) {
    ProgressWorld w;
    EXPECT_EQ(MissionManager::Instance(), w.manager);
}

TEST(CreateMission, MissionIdsFollowCatalogueOrder) {
    // Each mission's sizes become its levels by the rules' expansion; the mission's label is not copied.
    auto origin = Origin({{{4, 4}}, {{6, 4}, {8, 6}}, {{8, 4}}});
    origin[1].missionName = "Meadow";
    auto missions = MissionManager::CreateMission(origin);
    ASSERT_EQ(missions.size(), 3u);
    EXPECT_EQ(missions[1].missionName, "");
    EXPECT_EQ(missions[1].levels.size(), 14u);
    // Two sizes give 2 * 7 = 14 levels; index 13 is the last one and comes from the second size, 8
    // by 6.
    EXPECT_EQ(missions[1].levels[13].width, 8);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(missions[static_cast<size_t>(i)].ID, i);
        for (const Level& level : missions[static_cast<size_t>(i)].levels) EXPECT_EQ(level.MissionID, i);
    }
    EXPECT_TRUE(MissionManager::CreateMission({}).empty());
}

TEST(ProgressPersistence, GradesAndUnlocksSurviveARestart) {
    // Declared outside the inner block so that it outlives the first world, which is destroyed
    // before the second is built.
    engine::MemoryPrefs store;  // stands for the device's store across two runs of the game
    {
        ProgressWorld first(&store);
        first.UseThreeMissions();
        first.manager->MissionCurrentID = 1;
        first.manager->LevelCurrentID = 20;
        first.manager->SaveLevelState(20, 1, LevelState::IsThreeStar);
        first.manager->FinishLevel();
    }
    ProgressWorld second(&store);
    second.UseThreeMissions();
    EXPECT_EQ(second.manager->MissionCurrentID, 0);  // the current ids are not stored
    EXPECT_EQ(second.manager->GetLevelState(20, 1), LevelState::IsThreeStar);
    // Open because level 20, the last of mission 1, was finished in the first run.
    EXPECT_EQ(second.manager->GetMissionState(2), MissionState::IsOpen);
}

}  // namespace
