// The SQLite preference store on real files: persistence, types, damaged files, failed writes, a
// damaged journal after a save, and a writer killed in the middle of its writes.
#include "platform/desktop/sqlite_prefs.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "desktop/store_fixture.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "support/headless_world.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using desktop::SqlitePrefs;
using engine::LogCapture;
using engine::LogLevel;
using engine::PrefValue;
using namespace store_fixture;

namespace {

// "k12" and the like, built without Numbered('k', i), which trips a false -Wrestrict in GCC 12 -O3.
std::string Numbered(char prefix, int i) {
    std::string out(1, prefix);
    out += std::to_string(i);
    return out;
}

// Each test gets a fresh fixture and so a folder of its own. The stores are locals of the test
// bodies, so they are closed before the fixture and its folder object go.
class SqlitePrefsTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test opens a store on an
    // empty path.
    void SetUp() override { ASSERT_FALSE(dir.empty()); }

    // This must stay the first member: dir is initialised from temp, and file from dir, in the
    // order of declaration.
    testing_support::TempDir temp{"pawlinko-prefs"};
    const fs::path dir = temp.path();
    const fs::path file = dir / SqlitePrefs::kFileName;
};

TEST_F(SqlitePrefsTest, ValuesSurviveCloseAndReopen) {
    // The quote in this key would end an SQL string literal, so the key comes back only if it
    // reaches SQLite as a value and not as part of the statement.
    const std::string awkwardKey = "x'); DROP TABLE prefs; --";
    // The explicit length brings in the zero byte, where a plain C string would stop: 15 bytes up
    // to the emoji, 4 for the emoji, 7 for " with a" and 1 for the zero make 27. The stored value
    // ends in that zero byte.
    const std::string text = std::string("snow \"leopard\" \xF0\x9F\x90\x86 with a\0nul", 27);
    {
        SqlitePrefs store(dir.string());
        ASSERT_TRUE(store.persistent());
        EXPECT_EQ(store.path(), file.string());
        store.Set("goldKEY", 250);
        store.Set("Music Volume", 0.35f);
        store.Set("Link", text);
        store.Set(awkwardKey, -7);
        // Both the key and the value are empty, yet this is a stored entry: reading it back must
        // give an empty string, while the key "missing" gives no value at all.
        store.Set("", std::string());
        store.Set("goldKEY", 300);  // the last write wins
    }
    SqlitePrefs store(dir.string());
    // The comparison covers the type as well as the number, because a PrefValue holding an int
    // never equals one holding a float.
    EXPECT_EQ(store.Get("goldKEY"), PrefValue(300));
    EXPECT_EQ(store.Get("Music Volume"), PrefValue(0.35f));
    EXPECT_EQ(store.Get("Link"), PrefValue(text));
    EXPECT_EQ(store.Get(awkwardKey), PrefValue(-7));
    EXPECT_EQ(store.Get(""), PrefValue(std::string()));
    EXPECT_FALSE(store.Get("missing").has_value());
}

TEST_F(SqlitePrefsTest, UsesWriteAheadJournal) {
    { SqlitePrefs store(dir.string()); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &s, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "wal");
    sqlite3_finalize(s);
    sqlite3_close(db);
}

// These are the edges of both number types: 1e-38f lies below the smallest normal float, and
// -3.4e38f close to the largest magnitude. A float fits a double exactly, so SQLite's 8-byte reals
// need not round any of them.
TEST_F(SqlitePrefsTest, ExtremeNumbersKeepTheirValue) {
    {
        SqlitePrefs store(dir.string());
        store.Set("min", INT32_MIN);
        store.Set("max", INT32_MAX);
        store.Set("tiny", 1e-38f);
        store.Set("huge", -3.4e38f);
        store.Set("inf", INFINITY);
        store.Set("nan", NAN);
    }
    SqlitePrefs store(dir.string());
    EXPECT_EQ(store.Get("min"), PrefValue(INT32_MIN));
    EXPECT_EQ(store.Get("max"), PrefValue(INT32_MAX));
    EXPECT_EQ(store.Get("tiny"), PrefValue(1e-38f));
    EXPECT_EQ(store.Get("huge"), PrefValue(-3.4e38f));
    EXPECT_EQ(store.Get("inf"), PrefValue(INFINITY));
    // SQLite turns a bound NaN into NULL, so this value shows that the store still brings it back
    // as a float. NaN is unequal even to itself, hence isnan in place of a comparison.
    auto nan = store.Get("nan");
    ASSERT_TRUE(nan && std::holds_alternative<float>(*nan));
    EXPECT_TRUE(std::isnan(std::get<float>(*nan)));
}

// Through the game's facade: a read of another type than the stored one returns the default.
TEST_F(SqlitePrefsTest, ReadOfAnotherTypeReturnsTheDefault) {
    // The store is declared before the world that holds a pointer to it, so it is destroyed after
    // it.
    SqlitePrefs store(dir.string());
    testing_support::HeadlessWorld w(1, &store);
    engine::Prefs::SetInt("i", 3);
    engine::Prefs::SetFloat("f", 2.5f);
    engine::Prefs::SetString("s", "7");

    EXPECT_EQ(engine::Prefs::GetInt("i", -1), 3);
    // Even a number is not converted: the stored 3 does not come back as 3.0f, nor further down
    // the text "7" as the int 7.
    EXPECT_EQ(engine::Prefs::GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(engine::Prefs::GetString("i", "d"), "d");
    EXPECT_EQ(engine::Prefs::GetFloat("f", -1.0f), 2.5f);
    EXPECT_EQ(engine::Prefs::GetInt("f", -1), -1);
    EXPECT_EQ(engine::Prefs::GetString("s", "d"), "7");
    EXPECT_EQ(engine::Prefs::GetInt("s", -1), -1);
    EXPECT_TRUE(engine::Prefs::HasKey("s"));
    EXPECT_FALSE(engine::Prefs::HasKey("none"));

    engine::Prefs::SetString("i", "now text");  // a write changes the stored type with the value
    // The default shows that the old int is gone: had the text been stored beside it, this would
    // still read 3.
    EXPECT_EQ(engine::Prefs::GetInt("i", -1), -1);
    EXPECT_EQ(engine::Prefs::GetString("i"), "now text");
}

// Nothing is cached: a second store on the same file sees each write and delete of the first at once.
TEST_F(SqlitePrefsTest, EveryWriteIsVisibleToAnotherConnectionAtOnce) {
    SqlitePrefs writer(dir.string());
    SqlitePrefs reader(dir.string());
    writer.Set("HintKEY", 2);
    EXPECT_EQ(reader.Get("HintKEY"), PrefValue(2));
    writer.Set("HintKEY", 1);
    EXPECT_EQ(reader.Get("HintKEY"), PrefValue(1));
    reader.DeleteKey("HintKEY");
    EXPECT_FALSE(writer.Get("HintKEY").has_value());
    writer.Set("a", 1);
    writer.Set("b", 2);
    reader.DeleteAll();
    EXPECT_FALSE(writer.Get("a").has_value());
    EXPECT_FALSE(writer.Get("b").has_value());
}

TEST_F(SqlitePrefsTest, FailedWriteIsLoggedAsAnError) {
    // Without a busy timeout the blocked write below fails at once and does not wait for a lock
    // that this same thread holds.
    SqlitePrefs store(dir.string(), /*busyTimeoutMs=*/0);
    // This write succeeds before the lock is taken, and leaves the 1 that the failed write must
    // not disturb.
    store.Set("SwapKEY", 1);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);  // holds the write lock

    // The capture starts only now, so the failed write should be its single line. The count is
    // asserted first because lines()[0] is read right after it.
    LogCapture log;
    store.Set("SwapKEY", 5);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_NE(log.lines()[0].text.find("Could not write the preference 'SwapKEY' in " + file.string()),
              std::string::npos)
        << log.lines()[0].text;
    EXPECT_EQ(store.Get("SwapKEY"), PrefValue(1));  // readers are not blocked; the failed write left nothing
    EXPECT_EQ(store.unkeptWrites(), 1);             // and the player is to be told

    // The lock has to go before the next write, which then succeeds. The count of unkept writes
    // stays at 1: a later success neither raises nor clears it.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    store.Set("SwapKEY", 6);
    EXPECT_EQ(store.Get("SwapKEY"), PrefValue(6));
    EXPECT_EQ(store.unkeptWrites(), 1);
}

// What a game writes between two saves is all a damaged journal can take: a child saves after each
// "level", writes once more and dies without closing the store; a byte flipped inside the journal's
// frames then costs that last write only.
TEST_F(SqlitePrefsTest, ADamagedJournalCostsOnlyWhatCameAfterTheLastSave) {
    { SqlitePrefs store(dir.string()); }
    // The store above is closed before the fork because an SQLite connection must not be carried
    // into a child process; the child opens its own.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SqlitePrefs store(dir.string());
        for (int level = 0; level < 10; ++level) {
            store.Set(Numbered('L', level), 3);
            store.Save();
        }
        store.Set("in play", 1);
        // _exit runs no destructors. A normal close of the last connection would fold the journal
        // into the database and delete it, leaving nothing to damage.
        _exit(0);  // as a kill would: the store is never closed
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::string wal = ReadFile(dir / "prefs.sqlite-wal");
    // A journal starts with a 32-byte header, and each frame is a 24-byte header plus a 4096-byte
    // page, 4152 bytes for one frame. In a longer file the middle byte has an index of at least
    // 2076, so the flip falls among the frames and leaves the journal's header whole.
    ASSERT_GT(wal.size(), 32u + 24u + 4096u);  // the header, and the one frame written since the last save
    // XOR with 0xFF inverts all eight bits, so the byte is sure to change. SQLite checks each
    // frame against its checksum and stops replaying at the first that fails.
    wal[wal.size() / 2] = static_cast<char>(wal[wal.size() / 2] ^ 0xFF);
    WriteFile(dir / "prefs.sqlite-wal", wal);

    SqlitePrefs store(dir.string());
    // Only the ten saved levels are checked. "in play" came after the last save and may be lost.
    for (int level = 0; level < 10; ++level) EXPECT_EQ(store.Get(Numbered('L', level)), PrefValue(3)) << level;
}

// ---- damaged files ---------------------------------------------------------------------------------

struct DamageCase {
    // This becomes the ending of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    const char* reason;  // part of the warning
    // Gets the path where the store's file belongs, in a folder still empty, and leaves there
    // whatever the store is to find.
    std::function<void(const fs::path& file)> damage;
    int kept = 0;  // how many of its values pass their checks and come along into the fresh store
};

// Row i holds 200 copies of one letter, so k27 is all 'b' (27 % 26 = 1). The damage test works out
// the same values when it counts what was kept, so the two must change together. The store closes
// on return, which brings the rows from the journal into the file that the damage cases then edit.
void MakeStoreWithRows(const fs::path& file, int rows) {
    SqlitePrefs store(file.parent_path().string());
    for (int i = 0; i < rows; ++i) store.Set(Numbered('k', i), std::string(200, static_cast<char>('a' + i % 26)));
}

// Inverts the one byte at offset at. A write version of 2, as a write-ahead database has, becomes
// 253, and a schema format of 4 becomes 251: the numbers that the last two cases expect in the
// warning.
void MakeStoreWithByteFlipped(const fs::path& file, size_t at) {
    MakeStoreWithRows(file, 2);
    std::string bytes = ReadFile(file);
    bytes[at] = static_cast<char>(bytes[at] ^ 0xFF);
    WriteFile(file, bytes);
}

// Each case gives its name, a piece of the expected warning, the damage, and the number of rows
// kept where that is not 0. Several of these files are sound databases that are just not laid out
// as the store's own, and they must go aside like the broken ones.
const DamageCase kDamageCases[] = {
    {"NotADatabase", "it is not an SQLite database",
     [](const fs::path& f) { WriteFile(f, "these are not the bytes of a database, just some text\n"); }},
    {"TruncatedHeader", "its header is cut short",
     [](const fs::path& f) { WriteFile(f, std::string("SQLite format 3\0\x10", 18)); }},
    {"ForeignDatabase", "not a preference file",
     [](const fs::path& f) {
         RawExec(f, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);");
     }},
    {"WrongColumns", "wrong layout",
     [](const fs::path& f) { RawExec(f, "CREATE TABLE prefs (k TEXT, v TEXT); PRAGMA user_version = 1;"); }},
    {"NewerLayout", "layout 7",
     [](const fs::path& f) {
         // The row is written while the file still has its proper layout number; only then is the
         // number raised. The row itself is intact, so it is kept.
         MakeStoreWithRows(f, 1);
         RawExec(f, "PRAGMA user_version = 7;");
     },
     1},
    {"CorruptPage", "integrity check failed",
     [](const fs::path& f) {
         // The expected 21 survivors follow from how these rows fill the pages and which bytes are
         // overwritten, so a change to the row count, the row size or the pattern can shift that
         // number.
         MakeStoreWithRows(f, 200);
         std::string bytes = ReadFile(f);
         // More than six pages means at least seven, so the loop, which skips the first two,
         // spoils five or more. In each it sets every third byte from offset 8 to 197.
         ASSERT_GT(bytes.size(), 4096u * 6);
         // Scribble over the interior of the table's pages, leaving the file header intact.
         for (size_t page = 2; page * 4096 + 4096 <= bytes.size(); ++page)
             for (size_t i = 0; i < 64; ++i) bytes[page * 4096 + 8 + i * 3] = static_cast<char>(0xA5);
         WriteFile(f, bytes);
     },
     21},
    {"DirectoryInTheWay", "it is a directory", [](const fs::path& f) { fs::create_directories(f / "inside"); }},
    {"RandomBytes", "it is not an SQLite database",
     [](const fs::path& f) {
         std::string bytes(8192, '\0');
         unsigned seed = 12345;
         // A fixed seed gives the same noise on every run. The unsigned arithmetic wraps by
         // definition, and the shift takes the middle bits of each step.
         for (char& c : bytes) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
         WriteFile(f, bytes);
     }},
    {"EmptyFile", "it is empty", [](const fs::path& f) { WriteFile(f, ""); }},
    {"OneByteShort", "it is cut short",
     [](const fs::path& f) {
         MakeStoreWithRows(f, 3);
         std::string bytes = ReadFile(f);
         // The length is now no whole number of pages, which is enough to have the file moved
         // aside, though all three rows can still be read.
         WriteFile(f, bytes.substr(0, bytes.size() - 1));
     },
     3},
    {"WholePagesMissing", "malformed",
     [](const fs::path& f) {
         MakeStoreWithRows(f, 60);
         std::string bytes = ReadFile(f);
         // Taking off exactly one 4096-byte page leaves a length that is still a whole number of
         // pages, so the warning here is "malformed" and not "cut short" as in the case before.
         WriteFile(f, bytes.substr(0, bytes.size() - 4096));
     }},
    {"EmptyForeignDatabase", "not a preference file",
     [](const fs::path& f) { RawExec(f, "CREATE TABLE other (a); DROP TABLE other;"); }},
    {"OurTableBesideAForeignOne", "the table 'scores'",
     [](const fs::path& f) {
         RawExec(f,
                 "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
                 "CREATE TABLE scores (name TEXT); PRAGMA user_version = 1;");
     }},
    {"PlantedTrigger", "the trigger 'forever'",
     [](const fs::path& f) {
         // The row has to go in before the trigger exists: the trigger counts a recursion without
         // end, so any insert after it would never return. For the same reason the store must
         // notice the trigger before it writes to the file.
         MakeStoreWithRows(f, 1);
         RawExec(f,
                 "CREATE TRIGGER forever AFTER INSERT ON prefs BEGIN "
                 "SELECT count(*) FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM "
                 "c); END;");
     },
     1},
    {"PlantedView", "the view 'everything'",
     [](const fs::path& f) {
         // A view changes no data, so the row is kept, but the file still goes aside for holding
         // something besides the preference table.
         MakeStoreWithRows(f, 1);
         RawExec(f, "CREATE VIEW everything AS SELECT * FROM prefs;");
     },
     1},
    {"Fifo", "it is not a regular file", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }},
    // SQLite takes an unknown write version for a file it may only read, and refuses an unknown schema
    // format as "unsupported": both would pass for trouble of the moment.
    {"WriteVersionDamaged", "its header is damaged (file format version 253 at byte 18)",
     [](const fs::path& f) { MakeStoreWithByteFlipped(f, 18); }, 2},
    {"SchemaFormatDamaged", "its header is damaged (schema format 251)",
     [](const fs::path& f) { MakeStoreWithByteFlipped(f, 47); }},
};

class DamagedPrefsTest : public SqlitePrefsTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedPrefsTest, IsMovedAsideWithAWarningAndAFreshStoreStarts) {
    GetParam().damage(file);
    // An ASSERT inside a damage function leaves only that function, so the test has to stop itself
    // here.
    if (HasFatalFailure()) return;
    // The type is read without opening the file. Reading the fifo would block until something
    // wrote to it, so the contents are taken only from a regular file.
    const fs::file_type type = fs::symlink_status(file).type();
    const bool wasFile = type == fs::file_type::regular;
    const std::string before = wasFile ? ReadFile(file) : "";

    LogCapture log;
    {
        SqlitePrefs store(dir.string());
        ASSERT_TRUE(store.persistent());
        // The rows of ours that still pass their checks come along into the fresh store, as they were.
        int kept = 0;
        // 200 is the largest number of rows a case writes; with fewer the remaining keys are
        // simply missing and are skipped.
        for (int i = 0; i < 200; ++i) {
            const auto value = store.Get(Numbered('k', i));
            if (!value) continue;
            ++kept;
            EXPECT_EQ(*value, PrefValue(std::string(200, static_cast<char>('a' + i % 26)))) << i;
        }
        EXPECT_EQ(kept, GetParam().kept);
        store.Set("goldKEY", 42);
    }

    auto aside = AsideFiles(dir);
    ASSERT_EQ(aside.size(), 1u);
    // A directory or a fifo must still be one after the move.
    EXPECT_EQ(fs::symlink_status(aside[0]).type(), type);
    if (wasFile) {
        EXPECT_EQ(ReadFile(aside[0]), before);  // moved whole, not rewritten
    }
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    const std::string& warning = log.lines()[0].text;
    EXPECT_NE(warning.find("The preference file " + file.string() + " is damaged ("), std::string::npos) << warning;
    EXPECT_NE(warning.find(GetParam().reason), std::string::npos) << warning;
    EXPECT_NE(warning.find("moved it to " + aside[0].string() + " and started a fresh store"), std::string::npos)
        << warning;
    // The warning's wording follows the number: "1 of its values passes its check and is kept in
    // it", but "3 of its values pass their checks and are kept in it". With 0 it must not speak of
    // kept values at all.
    const std::string n = std::to_string(GetParam().kept);
    if (GetParam().kept > 0)
        EXPECT_NE(
            warning.find("; " + n + " of its values " +
                         (n == "1" ? "passes its check and is kept in it" : "pass their checks and are kept in it")),
            std::string::npos)
            << warning;
    else
        EXPECT_EQ(warning.find(" kept in it"), std::string::npos) << warning;

    // A second opening must find a sound store: the value is there and not a line is logged, so
    // the warning comes once and not at each start.
    log.Clear();
    SqlitePrefs reopened(dir.string());
    EXPECT_EQ(reopened.Get("goldKEY"), PrefValue(42));
    EXPECT_EQ(log.lines().size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedPrefsTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(SqlitePrefsTest, JournalOfADamagedFileGoesAsideWithIt) {
    WriteFile(file, "not a database");
    // SQLite finds a journal by its database's name, so one left behind would be paired with the
    // fresh store. It moves under the damaged file's new name plus "-wal", which keeps the two
    // together.
    WriteFile(dir / "prefs.sqlite-wal", "a journal that belongs to the damaged file");
    { SqlitePrefs store(dir.string()); }
    auto aside = AsideFiles(dir);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0].string() + "-wal"), "a journal that belongs to the damaged file");
}

// A journal whose store is gone would be replayed into the new store: it goes aside whole first.
TEST_F(SqlitePrefsTest, AJournalWithoutItsStoreGoesAsideBeforeAFreshStoreStarts) {
    WriteFile(dir / "prefs.sqlite-wal", "a journal of a store that is gone");
    LogCapture log;
    {
        SqlitePrefs store(dir.string());
        ASSERT_TRUE(store.persistent());
        store.Set("goldKEY", 3);
    }
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_NE(log.lines()[0].text.find("Journal files of a missing preference file stood in " + dir.string()),
              std::string::npos)
        << log.lines()[0].text;
    int moved = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 can match only at the start, so this asks for names that begin
        // with the aside prefix and end in "-wal".
        if (name.rfind("prefs.sqlite.damaged-", 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == "-wal") {
            EXPECT_EQ(ReadFile(entry.path()), "a journal of a store that is gone");
            ++moved;
        }
    }
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(SqlitePrefs(dir.string()).Get("goldKEY"), PrefValue(3));
}

TEST_F(SqlitePrefsTest, ASecondDamageNeverOverwritesTheFirstCopy) {
    WriteFile(file, "first damaged file");
    { SqlitePrefs store(dir.string()); }
    // The file removed here is the fresh store that the first opening made; its place is needed
    // for the second damaged file.
    fs::remove(file);
    WriteFile(file, "second damaged file");
    { SqlitePrefs store(dir.string()); }  // most likely within the same second
    auto aside = AsideFiles(dir);
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents{ReadFile(aside[0]), ReadFile(aside[1])};
    // Sorting the contents makes the check independent of the order in which the two copies are
    // listed.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first damaged file", "second damaged file"}));
}

TEST_F(SqlitePrefsTest, LockedFileIsNotTakenForDamaged) {
    {
        SqlitePrefs store(dir.string());
        store.Set("goldKEY", 9);
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // In write-ahead mode an ordinary write lock still lets readers in. The exclusive locking mode
    // shuts out other connections altogether, so the store below cannot even read the file.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET value = 10;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);

    LogCapture log;
    {
        SqlitePrefs store(dir.string(), /*busyTimeoutMs=*/0);
        EXPECT_FALSE(store.persistent());
        store.Set("goldKEY", 1);  // kept in memory for this run
        EXPECT_EQ(store.Get("goldKEY"), PrefValue(1));
    }
    // A file moved aside would give a warning; a locked one gives a single error and stays where
    // it is.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(AsideFiles(dir).empty());

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    SqlitePrefs store(dir.string());
    // 9 is the value committed before the lock: the other connection's 10 was rolled back, and the
    // 1 lived only in the memory of the store that could not open the file.
    EXPECT_EQ(store.Get("goldKEY"), PrefValue(9));
}

TEST_F(SqlitePrefsTest, UnusableFolderFallsBackToMemoryWithAnError) {
    // A folder cannot be made below a plain file, whatever rights the user has, so this fails for
    // root too.
    WriteFile(dir / "plain-file", "a file where the data folder should be");
    LogCapture log;
    SqlitePrefs store((dir / "plain-file" / "pawlinko").string());
    EXPECT_FALSE(store.persistent());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    store.Set("k", 1);
    EXPECT_EQ(store.Get("k"), PrefValue(1));
}

// ---- a writer killed mid-write ----------------------------------------------------------------------

// The child writes in a loop and reports each write through the pipe after the call returned; the parent
// kills it with SIGKILL mid-loop. Every reported write must be in the store, which must open cleanly.
TEST_F(SqlitePrefsTest, KilledWriterLeavesEveryReturnedWrite) {
    { SqlitePrefs store(dir.string()); }
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        SqlitePrefs store(dir.string());
        for (int i = 0; i < 200000; ++i) {
            // The kinds of value take turns: k0 is the int 0, k1 the float 1.5, k2 the text "v2".
            // The check at the end picks its expectation by the same i % 3.
            switch (i % 3) {
                case 0: store.Set(Numbered('k', i), i); break;
                case 1: store.Set(Numbered('k', i), static_cast<float>(i) + 0.5f); break;
                default: store.Set(Numbered('k', i), Numbered('v', i)); break;
            }
            // Both writes come before the report, so a reported i vouches for its own key and for
            // a "last" of at least i.
            store.Set("last", i);
            if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
        }
        _exit(2);  // should never get here: the parent kills it long before
    }
    // The parent must give up its own copy of the writing end, or the pipe would never end once
    // the child is dead.
    close(fds[1]);

    std::vector<int> reported;
    bool killed = false;
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 30000) <= 0) break;  // the child hung: the checks below fail
        int i = 0;
        ssize_t got = read(fds[0], &i, sizeof i);
        if (got != static_cast<ssize_t>(sizeof i)) break;  // end of pipe: the child is gone
        reported.push_back(i);
        // The loop goes on after the kill to take in the reports still waiting in the pipe, so
        // there may be more than 150. Those writes had returned too and must be found as well.
        if (!killed && reported.size() == 150) {
            kill(child, SIGKILL);
            killed = true;
        }
    }
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The child's own exits, 2 after its whole loop and 3 when a report fails, are not deaths by
    // signal and fail here.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child was not killed mid-loop";
    ASSERT_GE(reported.size(), 150u);

    LogCapture log;
    SqlitePrefs store(dir.string());
    ASSERT_TRUE(store.persistent());
    EXPECT_EQ(log.lines().size(), 0u) << log.lines()[0].text;
    for (int i : reported) {
        auto value = store.Get(Numbered('k', i));
        switch (i % 3) {
            case 0: EXPECT_EQ(value, PrefValue(i)) << i; break;
            case 1: EXPECT_EQ(value, PrefValue(static_cast<float>(i) + 0.5f)) << i; break;
            default: EXPECT_EQ(value, PrefValue(Numbered('v', i))) << i; break;
        }
    }
    auto last = store.Get("last");
    ASSERT_TRUE(last && std::holds_alternative<int>(*last));
    // The child may have stored one more number without reporting it: with 149 as the last report,
    // "last" can already be 150. It can never be behind the reports.
    EXPECT_GE(std::get<int>(*last), reported.back());
}

}  // namespace
