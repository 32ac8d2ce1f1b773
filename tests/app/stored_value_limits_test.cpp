// Stored numbers that are of the right type but impossible (a negative count, a volume of NaN or far
// beyond 1, a level state that is no state) never reach the game: it reads the nearest sound value or
// its default, and the log says once what was out of range. Nothing is written back.
#include "app/stored_value_limits.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "audio/audio_manager.h"
#include "engine/limited_prefs.h"
#include "engine/prefs.h"
#include "platform/desktop/sqlite_prefs.h"
#include "progress/game_data_mgr.h"
#include "support/headless_world.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

using engine::PrefValue;

namespace {

struct LimitCase {
    const char* key;
    PrefValue stored;
    PrefValue read;  // what the game reads with the default given below
    bool reported;
};

// Defaults as the game gives them: 25 swaps, 200 gold, full volume, a level locked, a mission locked.
PrefValue ReadAsTheGame(const std::string& key, const PrefValue& stored) {
    if (std::holds_alternative<float>(stored)) return engine::Prefs::GetFloat(key, 1.0f);
    return engine::Prefs::GetInt(key, key == std::string("SwapKEY") ? 25 : key == std::string("goldKEY") ? 200 : 0);
}

const LimitCase kCases[] = {
    {"SwapKEY", -5, 0, true},
    {"goldKEY", INT_MIN, 0, true},
    {"goldKEY", 1250, 1250, false},
    {"HintKEY", 0, 0, false},
    {"HighScoreKEY", -1, 0, true},
    {"Music Volume", NAN, 1.0f, true},
    {"Music Volume", INFINITY, 1.0f, true},  // what 1e300 stored as a float reads as
    {"SFX Volume", -5.0f, 0.0f, true},
    {"SFX Volume", 0.4f, 0.4f, false},
    {"00", 99, 0, true},
    {"012", -1, 0, true},
    {"14", 4, 4, false},
    {"mission3", 3, 0, true},
    {"mission0", 2, 2, false},
    {"Unlimited", -77, -77, false},
};

TEST(StoredValueLimits, ReadsThatReachTheGameAreInRange) {
    for (const LimitCase& c : kCases) {
        engine::MemoryPrefs memory;
        engine::LimitedPrefs limited(memory, app::StoredValueLimit);
        testing_support::HeadlessWorld w(1, &limited);
        memory.Set(c.key, c.stored);
        EXPECT_EQ(ReadAsTheGame(c.key, c.stored), c.read) << c.key;
        EXPECT_EQ(ReadAsTheGame(c.key, c.stored), c.read) << c.key << " (again)";
        EXPECT_EQ(w.log().Count(engine::LogLevel::Warning), c.reported ? 1 : 0) << c.key;  // said once
        EXPECT_EQ(memory.writes(), 1) << c.key;                                            // nothing written back
    }
}

TEST(StoredValueLimits, TheWarningSaysWhatWasOutOfRange) {
    engine::MemoryPrefs memory;
    engine::LimitedPrefs limited(memory, app::StoredValueLimit);
    testing_support::HeadlessWorld w(1, &limited);
    memory.Set("SwapKEY", -5);
    memory.Set("00", 99);
    memory.Set("Music Volume", NAN);
    EXPECT_EQ(GameDataMgr::Swap(), 0);
    EXPECT_EQ(engine::Prefs::GetInt("00", 1), 1);
    EXPECT_EQ(engine::Prefs::GetFloat("Music Volume", 1.0f), 1.0f);
    ASSERT_EQ(w.log().lines().size(), 3u);
    EXPECT_EQ(w.log().lines()[0].text, "The preference 'SwapKEY' holds -5, outside 0 to 2147483647; it reads as 0");
    EXPECT_EQ(w.log().lines()[1].text, "The preference '00' holds 99, outside 0 to 4; it reads as the default");
    EXPECT_EQ(w.log().lines()[2].text,
              "The preference 'Music Volume' holds nan, outside 0 to 1; it reads as the default");
}

// The real game on a store of impossible values: it starts, says what was wrong, and rewrites nothing.
TEST(StoredValueLimits, TheGameStartsOnAStoreOfImpossibleValues) {
    testing_support::TempDir temp("pawlinko-limits");
    ASSERT_FALSE(temp.path().empty());
    const std::filesystem::path data = temp.path() / "data";
    {
        desktop::SqlitePrefs store(data.string());
        store.Set("SwapKEY", -5);
        store.Set("goldKEY", INT_MIN);
        store.Set("SFX Volume", -5.0f);
        store.Set("00", 99);
    }
    const testing_support::ProgramRun run = testing_support::RunBinary("--headless --frames 30 --data-dir " +
                                                                       data.string());
    const std::string& out = run.output;
    EXPECT_EQ(run.exitCode, 0) << out;
    EXPECT_NE(out.find("The preference 'SFX Volume' holds -5, outside 0 to 1; it reads as 0"), std::string::npos)
        << out;

    desktop::SqlitePrefs store(data.string());
    EXPECT_EQ(store.Get("goldKEY"), PrefValue(INT_MIN));
    EXPECT_EQ(store.Get("00"), PrefValue(99));
}

}  // namespace
