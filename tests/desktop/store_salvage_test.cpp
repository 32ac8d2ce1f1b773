// What a damaged store still gives back: a journal that alone spoils a sound file goes aside without the
// file, and a store moved aside for damage hands every row that passes its check to the fresh store, so
// one bad byte outside the player's values costs none of them.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "desktop/store_fixture.h"
#include "engine/log.h"
#include "platform/desktop/sqlite_prefs.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using desktop::SqlitePrefs;
using engine::LogCapture;
using engine::LogLevel;
using engine::PrefValue;
using namespace store_fixture;

namespace {

constexpr size_t kPage = 4096;
constexpr size_t kWalHeader = 32;
constexpr size_t kWalFrame = 24 + kPage;

// A player six levels in, as the game keeps it.
const std::vector<std::pair<std::string, PrefValue>> kProgress = {
    {"00", 3},
    {"01", 3},
    {"02", 2},
    {"03", 3},
    {"04", 1},
    {"05", 3},
    {"mission1", 1},
    {"goldKEY", 410},
    {"HighScoreKEY", 2160},
    {"HintKEY", 2},
    {"Music Volume", 0.5f},
    {"AndroidLinkShare", std::string("https://example.org/pawlinko")}};

// Every value that does not read as it was written, as "key" lines.
std::vector<std::string> Lost(SqlitePrefs& store) {
    std::vector<std::string> lost;
    for (const auto& [key, value] : kProgress)
        if (store.Get(key) != std::optional<PrefValue>(value)) lost.push_back(key);
    return lost;
}

// What a raw read-only connection reads of the store in folder, journal and all: its integrity check's
// verdict and every row.
std::string ViewOf(const fs::path& folder) {
    sqlite3* db = nullptr;
    std::string view = "cannot be opened";
    if (sqlite3_open_v2((folder / "prefs.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        view.clear();
        for (const char* sql : {"PRAGMA integrity_check(1)", "SELECT key, quote(value) FROM prefs ORDER BY key"}) {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK)
                while (sqlite3_step(s) == SQLITE_ROW)
                    for (int i = 0; i < sqlite3_column_count(s); ++i) {
                        const unsigned char* t = sqlite3_column_text(s, i);
                        view += std::string(t ? reinterpret_cast<const char*>(t) : "") + (i ? "\n" : "=");
                    }
            sqlite3_finalize(s);
        }
    }
    sqlite3_close(db);
    return view;
}

// The page of the store in file that holds the root of the named table.
size_t RootPage(const fs::path& file, const std::string& table) {
    sqlite3* db = nullptr;
    size_t page = 0;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        const std::string sql = "SELECT rootpage FROM sqlite_schema WHERE name = '" + table + "'";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            page = static_cast<size_t>(sqlite3_column_int64(s, 0));
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return page;
}

class StoreSalvageTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir.empty()); }

    testing_support::TempDir temp{"pawlinko-salvage"};
    const fs::path dir = temp.path();
    const fs::path file = dir / SqlitePrefs::kFileName;
};

// ---- a damaged journal over a sound file ----------------------------------------------------------

// The save at a level's end copies every journal frame into the file and then empties the journal; a
// kill between the two, and a bit flipped in the journal afterwards, makes SQLite replay the older
// frames before the damage over newer pages. The file alone holds everything.
TEST_F(StoreSalvageTest, AJournalThatAloneSpoilsASoundFileGoesAsideAndEveryValueStays) {
    { SqlitePrefs store(dir.string()); }
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SqlitePrefs store(dir.string());
        // Level by level, as the game writes them: the stars, then the gold and the high score.
        for (int level = 0; level < 6; ++level) {
            store.Set(kProgress[static_cast<size_t>(level)].first, kProgress[static_cast<size_t>(level)].second);
            store.Set("goldKEY", 410 - (5 - level) * 50);
            store.Set("HighScoreKEY", 2160 - (5 - level) * 300);
        }
        for (const auto& [key, value] : kProgress) store.Set(key, value);
        // The save's first half: every frame copied into the file, the journal left as it is.
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db, "SELECT count(*) FROM prefs", nullptr, nullptr, nullptr);
        int frames = -1, copied = -2;
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &copied);
        _exit(frames > 0 && frames == copied ? 0 : 1);  // killed: neither connection is closed
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the journal was not copied into the file";
    const std::string wal = ReadFile(dir / "prefs.sqlite-wal");
    ASSERT_GT(wal.size(), kWalHeader + 3 * kWalFrame);

    // One bit flipped in the first frame (from the second on) where it makes SQLite alone replay the
    // frames before it over the newer pages of the file, and read something else than the file holds.
    const fs::path trial = dir / "trial";
    fs::create_directory(trial);
    fs::copy_file(file, trial / "prefs.sqlite");
    const std::string fileAlone = ViewOf(trial);
    std::string damaged;
    for (size_t frame = 1; damaged.empty() && kWalHeader + (frame + 1) * kWalFrame <= wal.size(); ++frame) {
        std::string bytes = wal;
        bytes[kWalHeader + frame * kWalFrame + 24 + 100] ^= 1;
        WriteFile(trial / "prefs.sqlite-wal", bytes);
        if (ViewOf(trial) != fileAlone) damaged = bytes;
        fs::remove(trial / "prefs.sqlite-shm");
    }
    fs::remove_all(trial);
    ASSERT_FALSE(damaged.empty()) << "no flipped frame misleads SQLite: the fixture no longer shows the fault";
    WriteFile(dir / "prefs.sqlite-wal", damaged);

    LogCapture log;
    {
        SqlitePrefs store(dir.string());
        ASSERT_TRUE(store.persistent());
        EXPECT_EQ(Lost(store), std::vector<std::string>{});
        ASSERT_EQ(log.Count(LogLevel::Warning), 1) << (log.lines().empty() ? "" : log.lines()[0].text);
        const std::string& warning = log.lines()[0].text;
        EXPECT_NE(warning.find("The journal of the preference file " + file.string() +
                               " has a damaged frame, and the file already holds every page of it; moved the "
                               "journal to " +
                               file.string() + ".damaged-"),
                  std::string::npos)
            << warning;
        store.Set("06", 3);
    }
    EXPECT_TRUE(AsideFiles(dir).empty());  // the file itself stayed
    std::vector<fs::path> journals;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("prefs.sqlite.damaged-", 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == "-wal")
            journals.push_back(entry.path());
    }
    ASSERT_EQ(journals.size(), 1u);
    EXPECT_EQ(ReadFile(journals[0]), damaged);  // kept as it was found

    log.Clear();
    SqlitePrefs again(dir.string());
    EXPECT_EQ(Lost(again), std::vector<std::string>{});
    EXPECT_EQ(again.Get("06"), PrefValue(3));
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0].text;
}

// A journal that does not fit the file beside it (its frames are sound, but the file moved on: here a
// value written since on a copy of the store) fails the whole check; the file alone is sound and goes on,
// and only what the journal held since the last save is lost.
TEST_F(StoreSalvageTest, AJournalThatDoesNotFitASoundFileGoesAsideWithoutIt) {
    {
        SqlitePrefs store(dir.string());
        for (const auto& [key, value] : kProgress) store.Set(key, value);
    }
    const fs::path copy = dir / "copy";
    fs::create_directory(copy);
    fs::copy_file(file, copy / "prefs.sqlite");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SqlitePrefs store(dir.string());
        store.Set("goldKEY", 440);  // a value changed in place: the journal holds the table's page alone
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const std::string journal = ReadFile(dir / "prefs.sqlite-wal");
    {
        SqlitePrefs store(copy.string());
        store.Set("06", 2);  // a new key: the table's page and the key index both change
    }
    fs::copy_file(copy / "prefs.sqlite", file, fs::copy_options::overwrite_existing);
    fs::remove(dir / "prefs.sqlite-shm");
    fs::remove_all(copy);
    const fs::path trial = dir / "trial";
    fs::create_directory(trial);
    fs::copy_file(file, trial / "prefs.sqlite");
    WriteFile(trial / "prefs.sqlite-wal", journal);
    ASSERT_EQ(ViewOf(trial).rfind("ok", 0), std::string::npos) << "the fixture no longer shows the fault";
    fs::remove_all(trial);

    LogCapture log;
    SqlitePrefs store(dir.string());
    ASSERT_TRUE(store.persistent());
    EXPECT_EQ(Lost(store), std::vector<std::string>{});
    EXPECT_EQ(store.Get("06"), PrefValue(2));
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_NE(log.lines()[0].text.find("The preference file " + file.string() +
                                       " is damaged with its journal (its integrity check failed"),
              std::string::npos)
        << log.lines()[0].text;
    EXPECT_NE(log.lines()[0].text.find("but sound without it; moved the journal to " + file.string() + ".damaged-"),
              std::string::npos)
        << log.lines()[0].text;
    EXPECT_TRUE(AsideFiles(dir).empty());
}

// A damaged file is not rescued by setting its journal aside: it goes aside whole, journal and all.
TEST_F(StoreSalvageTest, AJournalBesideADamagedFileGoesAsideWithIt) {
    {
        SqlitePrefs store(dir.string());
        for (const auto& [key, value] : kProgress) store.Set(key, value);
    }
    RawExec(file, "PRAGMA user_version = 9");
    WriteFile(dir / "prefs.sqlite-wal", std::string(kWalHeader + kWalFrame, '\x11'));
    LogCapture log;
    SqlitePrefs store(dir.string());
    ASSERT_EQ(AsideFiles(dir).size(), 1u);
    EXPECT_TRUE(fs::exists(AsideFiles(dir)[0].string() + "-wal"));
    EXPECT_EQ(Lost(store), std::vector<std::string>{});  // every row passes its check and came along
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_NE(log.lines()[0].text.find("12 of its values pass their checks and are kept in it"), std::string::npos)
        << log.lines()[0].text;
}

// ---- one bad bit outside the values ---------------------------------------------------------------

// A bit flipped in a page of the store, for every bit of the page that holds something (its header and
// its cells) and a sample of the empty rest: what the store then reads of the player's values.
struct Sweep {
    int flips = 0;
    int movedAside = 0;
    std::vector<std::string> wrong;  // a value read as something else than was written, without a word
    std::vector<int> lostPerFlip;
};

Sweep FlipEveryBitOf(const fs::path& dir, const std::string& table) {
    Sweep sweep;
    const fs::path original = dir / "original";
    fs::create_directory(original);
    {
        SqlitePrefs store(original.string());
        for (const auto& [key, value] : kProgress) store.Set(key, value);
        // A row set aside earlier, so the table of damaged rows holds something.
        store.Set("HintKEY", 9);
    }
    RawExec(original / "prefs.sqlite", "UPDATE prefs SET value = 7 WHERE key = 'HintKEY'");
    {
        SqlitePrefs store(original.string());
        store.Get("HintKEY");
        store.Set("HintKEY", 2);
    }
    const std::string whole = ReadFile(original / "prefs.sqlite");
    const size_t page = RootPage(original / "prefs.sqlite", table);
    EXPECT_GT(page, 1u);
    const fs::path folder = dir / "data";
    fs::create_directory(folder);
    ScopedMount ram = ScopedMount::Tmpfs(folder, 4 << 20);  // hundreds of fresh stores each sync
    for (size_t at = (page - 1) * kPage; at < page * kPage && at < whole.size(); ++at) {
        if (whole[at] == 0 && at % kPage >= 12 && at % 64 != 0) continue;
        for (unsigned bit = 0; bit < 8; ++bit) {
            for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
            std::string bytes = whole;
            bytes[at] = static_cast<char>(bytes[at] ^ (1u << bit));
            WriteFile(folder / "prefs.sqlite", bytes);
            LogCapture log;
            SqlitePrefs store(folder.string());
            int lost = 0;
            for (const auto& [key, value] : kProgress) {
                const auto read = store.Get(key);
                if (read == std::optional<PrefValue>(value)) continue;
                ++lost;
                bool said = false;
                for (const auto& line : log.lines())
                    said = said || line.text.find(" is damaged (") != std::string::npos;
                if (read || !said)
                    sweep.wrong.push_back("byte " + std::to_string(at) + " bit " + std::to_string(bit) + ": " + key);
            }
            sweep.lostPerFlip.push_back(lost);
            ++sweep.flips;
            sweep.movedAside += AsideFiles(folder).empty() ? 0 : 1;
        }
    }
    return sweep;
}

// The game never reads the table of damaged rows: no flip in its page costs a value.
TEST_F(StoreSalvageTest, NoBitFlippedInTheTableOfDamagedRowsCostsAValue) {
    const Sweep sweep = FlipEveryBitOf(dir, "prefs_damaged");
    int costly = 0;
    for (int lost : sweep.lostPerFlip) costly += lost > 0 ? 1 : 0;
    std::printf("%d flips in the table of damaged rows, %d moved the store aside, %d cost a value\n", sweep.flips,
                sweep.movedAside, costly);
    EXPECT_GT(sweep.movedAside, 0);  // the sweep reaches damage the store must move aside
    EXPECT_EQ(costly, 0);
    EXPECT_TRUE(sweep.wrong.empty()) << sweep.wrong[0];
}

// A flip in the page of the values never gives a wrong value; a store moved aside for it keeps every value
// that still passes its check, looked up past a damaged cell. (A flip in the page's own header still
// costs every value on the page.)
TEST_F(StoreSalvageTest, ABitFlippedInThePageOfTheValuesNeverGivesAWrongValueAndMostCostNoneButTheirOwn) {
    const Sweep sweep = FlipEveryBitOf(dir, "prefs");
    int costly = 0, worst = 0;
    for (int lost : sweep.lostPerFlip) {
        costly += lost > 1 ? 1 : 0;
        worst = std::max(worst, lost);
    }
    std::printf(
        "%d flips in the page of the values, %d moved the store aside, %d cost more than one value "
        "(at worst %d)\n",
        sweep.flips, sweep.movedAside, costly, worst);
    EXPECT_GT(sweep.movedAside, 0);
    EXPECT_LT(costly * 10, sweep.movedAside);  // without the salvage, every flip that moves it aside costs all
    EXPECT_TRUE(sweep.wrong.empty()) << sweep.wrong.size() << " values read wrong, the first " << sweep.wrong[0];
}

}  // namespace
