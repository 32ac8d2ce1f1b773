// Progress, wallet and audio settings kept in the desktop's SQLite preference file: what one run of the
// game stores is what the next run reads, after the store has been closed and opened again.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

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
        char pattern[] = "/tmp/pawlinko-progress-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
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
