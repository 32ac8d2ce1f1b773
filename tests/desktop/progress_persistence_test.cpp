// Progress, wallet and audio settings kept in the desktop's SQLite preference file: what one run of the
// game stores is what the next run reads, after the store has been closed and opened again.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "engine/game_object.h"
#include "platform/desktop/sqlite_prefs.h"
#include "progress/catalogue_loader.h"
#include "progress/game_data_mgr.h"
#include "progress/mission_manager.h"
#include "support/headless_world.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The keys in the file, read through a connection of its own as another program would.
std::vector<std::string> StoredKeys(const fs::path& file) {
    std::vector<std::string> keys;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key FROM prefs ORDER BY key", -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW)
                keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return keys;
}

// One run of the game: a world over the store, with the progress store on the shipped catalogue and
// the audio manager created the way the scene creates it.
class GameRun {
public:
    explicit GameRun(engine::PrefsStore& store) : world_(7, &store) {
        missions = engine::GameObject::Create("MissionManager")->AddComponent<MissionManager>();
        CatalogueResult catalogue = CatalogueLoader::Load(std::string(PAWLINKO_SOURCE_DIR) + "/data/missions.json");
        if (catalogue.ok()) missions->SetCatalogue(std::move(catalogue.missions));
        audio = engine::GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    }
    float LastVolume(const engine::AudioSource* source) {
        float volume = -1.0f;
        for (const auto& e : world_.audio().events())
            if (e.kind == headless::AudioEvent::Kind::Volume && e.source == source->id()) volume = e.volume;
        return volume;
    }
    MissionManager* missions = nullptr;
    AudioManager* audio = nullptr;

private:
    testing_support::HeadlessWorld world_;
};

class ProgressPersistenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temp.path().empty());
        dir = temp.path();
    }
    testing_support::TempDir temp{"pawlinko-progress"};
    fs::path dir;
};

TEST_F(ProgressPersistenceTest, EverythingStoredInOneRunIsReadInTheNext) {
    {
        desktop::SqlitePrefs store(dir.string());
        ASSERT_TRUE(store.persistent());
        GameRun run(store);
        ASSERT_GE(run.missions->Missions.size(), 3u);
        // Starting the game stores the two volumes and nothing else.
        EXPECT_EQ(StoredKeys(dir / desktop::SqlitePrefs::kFileName),
                  (std::vector<std::string>{"Music Volume", "SFX Volume"}));

        MissionManager& m = *run.missions;
        m.SaveLevelState(0, 0, LevelState::IsThreeStar);
        m.LevelCurrentID = 0;
        m.FinishLevel();  // opens level 1 of mission 0
        const int last = static_cast<int>(m.Missions[1].levels.size()) - 1;
        m.MissionCurrentID = 1;
        m.LevelCurrentID = last;
        m.SaveLevelState(last, 1, LevelState::IsTwoStar);
        m.FinishLevel();  // opens mission 2

        GameDataMgr::SetGold(GameDataMgr::Gold() - 120);
        GameDataMgr::SetHint(0);
        GameDataMgr::SetSwap(GameDataMgr::Swap() + 3);
        GameDataMgr::SetHighScore(640);

        run.audio->MuteMusic(true);
        run.audio->ChangeSFXVolume(0.25f);
    }

    desktop::SqlitePrefs store(dir.string());
    ASSERT_TRUE(store.persistent());
    GameRun run(store);
    MissionManager& m = *run.missions;
    EXPECT_EQ(m.MissionCurrentID, 0);  // where the player was is not kept, only what was won
    EXPECT_EQ(m.LevelCurrentID, 0);
    EXPECT_EQ(m.GetLevelState(0, 0), LevelState::IsThreeStar);
    EXPECT_EQ(m.GetLevelState(1, 0), LevelState::IsOpen);
    EXPECT_EQ(m.GetLevelState(2, 0), LevelState::IsLock);
    const int last = static_cast<int>(m.Missions[1].levels.size()) - 1;
    EXPECT_EQ(m.GetLevelState(last, 1), LevelState::IsTwoStar);
    EXPECT_EQ(m.GetMissionState(2), MissionState::IsOpen);
    EXPECT_EQ(m.GetMissionState(3), MissionState::IsLock);
    EXPECT_EQ(m.GetStarMission(0), "3/" + std::to_string(3 * m.Missions[0].levels.size()));

    EXPECT_EQ(GameDataMgr::Gold(), 80);
    EXPECT_EQ(GameDataMgr::Hint(), 0);  // a stored 0 is not the default 15
    EXPECT_EQ(GameDataMgr::Swap(), 28);
    EXPECT_EQ(GameDataMgr::HighScore(), 640);

    // The stored volumes are applied to the sources when the manager is created.
    EXPECT_TRUE(run.audio->IsMuteMusic());
    EXPECT_FALSE(run.audio->IsMute());
    EXPECT_EQ(run.audio->sfxVolume(), 0.25f);
    EXPECT_EQ(run.LastVolume(run.audio->music.get()), 0.0f);
    EXPECT_EQ(run.LastVolume(run.audio->sfx.get()), 0.25f);
}

}  // namespace

namespace {

// Runs the real program headless with the demo player over the data folder; returns its output.
std::string RunProgram(const fs::path& dataDir, int frames, int seed) {
    const std::string command = std::string(PAWLINKO_BINARY) + " --headless --demo --frames " + std::to_string(frames) +
                                " --seed " + std::to_string(seed) + " --data-dir " + dataDir.string() + " 2>/dev/null";
    return testing_support::RunCommand(command).output;
}

// How far the player got: the levels of the first mission that are won or open, in order.
struct Progress {
    std::vector<LevelState> levels;
    int gold = 0;
    int highScore = 0;
    int won() const {
        int n = 0;
        for (LevelState s : levels) n += s >= LevelState::IsOneStar ? 1 : 0;
        return n;
    }
};

Progress ReadProgress(const fs::path& dataDir) {
    desktop::SqlitePrefs store(dataDir.string());
    GameRun run(store);
    Progress p;
    for (int l = 0; l < static_cast<int>(run.missions->Missions[0].levels.size()); ++l)
        p.levels.push_back(run.missions->GetLevelState(l, 0));
    p.gold = GameDataMgr::Gold();
    p.highScore = GameDataMgr::HighScore();
    return p;
}

TEST_F(ProgressPersistenceTest, WhatThePlayerWinsSurvivesARestartOfTheProgram) {
    // Half a minute of play wins a few of the first levels, each graded, opened and paid for once.
    const std::string first = RunProgram(dir, 60 * 30, 11);
    ASSERT_NE(first.find("levels won"), std::string::npos) << first;
    const Progress after1 = ReadProgress(dir);
    ASSERT_GE(after1.won(), 2) << first;
    for (int l = 0; l < after1.won(); ++l) EXPECT_GE(after1.levels[static_cast<size_t>(l)], LevelState::IsOneStar);
    EXPECT_EQ(after1.levels[static_cast<size_t>(after1.won())], LevelState::IsOpen) << "the next level is open";
    EXPECT_GT(after1.gold, 200) << "the first completions paid bonus gold";
    EXPECT_GT(after1.highScore, 0);

    // A run without play changes nothing that was stored.
    RunProgram(dir, 30, 12);
    const Progress idle = ReadProgress(dir);
    EXPECT_EQ(idle.levels, after1.levels);
    EXPECT_EQ(idle.gold, after1.gold);
    EXPECT_EQ(idle.highScore, after1.highScore);

    // The next run takes up where the last one stopped: it wins further levels, not the first ones again.
    RunProgram(dir, 60 * 20, 13);
    const Progress after2 = ReadProgress(dir);
    EXPECT_GT(after2.won(), after1.won());
    for (size_t l = 0; l < after1.levels.size(); ++l) EXPECT_GE(after2.levels[l], after1.levels[l]) << "level " << l;
    EXPECT_GT(after2.gold, after1.gold);
    EXPECT_GT(after2.highScore, after1.highScore);
}

}  // namespace
