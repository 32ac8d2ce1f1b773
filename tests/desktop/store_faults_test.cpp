// The preference store in a hostile environment: a healthy store that cannot be used now (full disk,
// read-only folder, a file this user may not read or not write, stray files beside it) is kept exactly
// as it is and played from memory; every cut-short copy of a real store is recognised and moved aside
// whole; no flipped byte of a real store gives a damaged value without a word; a first start killed at
// any moment leaves a store the next start accepts; stored values of the wrong type are named.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "desktop/store_fixture.h"
#include "engine/log.h"
#include "platform/desktop/sqlite_prefs.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using desktop::SqlitePrefs;
using engine::LogCapture;
using engine::LogLevel;
using engine::PrefValue;
using namespace store_fixture;

namespace {

class StoreFaultsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir.empty()); }

public:
    // A store of ours with four values, closed cleanly.
    void MakeStoreIn(const fs::path& folder) {
        SqlitePrefs store(folder.string());
        ASSERT_TRUE(store.persistent());
        store.Set("goldKEY", 950);
        store.Set("Music Volume", 0.25f);
        store.Set("00", 4);
        store.Set("Link", std::string("https://example.org/a"));
    }

protected:
    testing_support::TempDir temp{"pawlinko-store"};
    const fs::path dir = temp.path();
    const fs::path file = dir / SqlitePrefs::kFileName;
};

// ---- healthy but unusable now ---------------------------------------------------------------------

struct UnusableCase {
    const char* name;
    // Makes the store unusable; returns a reason to skip when this machine cannot. Undone by the fixture.
    std::function<std::string(StoreFaultsTest& test, const fs::path& folder, std::vector<ScopedMount>& mounts)> spoil;
    const char* message;  // part of the error
    bool valuesRead;      // the run plays on the stored values (else on defaults)
};

std::string FillDisk(const fs::path& folder) {
    FILE* filler = std::fopen((folder / "filler").c_str(), "wb");
    if (!filler) return "cannot make the filler file";
    std::string block(4096, 'x');
    while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
    }
    std::fclose(filler);
    return "";
}

const UnusableCase kUnusable[] = {
    {"DiskFull",
     [](StoreFaultsTest& t, const fs::path& folder, std::vector<ScopedMount>& mounts) {
         mounts.push_back(ScopedMount::Tmpfs(folder, 256 * 1024));
         if (!mounts.back().ok()) return mounts.back().why();
         t.MakeStoreIn(folder);
         return FillDisk(folder);
     },
     "is full", true},
    {"DiskFullAtFirstStart",
     [](StoreFaultsTest&, const fs::path& folder, std::vector<ScopedMount>& mounts) {
         mounts.push_back(ScopedMount::Tmpfs(folder, 256 * 1024));
         if (!mounts.back().ok()) return mounts.back().why();
         return FillDisk(folder);
     },
     "a new preference file cannot be made", false},
    {"ReadOnlyFolder",
     [](StoreFaultsTest& t, const fs::path& folder, std::vector<ScopedMount>& mounts) {
         t.MakeStoreIn(folder);
         mounts.push_back(ScopedMount::ReadOnly(folder));
         return mounts.back().ok() ? std::string() : mounts.back().why();
     },
     "read-only file system", true},
    {"StrayRollbackJournal",
     [](StoreFaultsTest& t, const fs::path& folder, std::vector<ScopedMount>&) {
         t.MakeStoreIn(folder);
         WriteFile(folder / "prefs.sqlite-journal", std::string(3000, '\x5a'));
         return std::string();
     },
     "a stray rollback journal", true},
    {"DirectoryForTheJournal",
     [](StoreFaultsTest& t, const fs::path& folder, std::vector<ScopedMount>&) {
         t.MakeStoreIn(folder);
         fs::create_directory(folder / "prefs.sqlite-wal");
         return std::string();
     },
     "prefs.sqlite-wal is a directory", true},
};

class UnusableStoreTest : public StoreFaultsTest, public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableStoreTest, IsLeftAsItIsAndTheRunPlaysFromMemory) {
    const fs::path folder = dir / "data";
    fs::create_directory(folder);
    std::vector<ScopedMount> mounts;
    const std::string skip = GetParam().spoil(*this, folder, mounts);
    if (HasFatalFailure()) return;
    if (!skip.empty()) GTEST_SKIP() << skip;
    const auto before = Snapshot(folder);

    LogCapture log;
    {
        SqlitePrefs store(folder.string());
        EXPECT_FALSE(store.persistent());
        if (GetParam().valuesRead) {
            EXPECT_EQ(store.Get("goldKEY"), PrefValue(950));
            EXPECT_EQ(store.Get("00"), PrefValue(4));
        } else {
            EXPECT_FALSE(store.Get("goldKEY").has_value());
        }
        if (GetParam().valuesRead) store.Set("00", 4);  // what the file holds already: nothing is lost
        EXPECT_EQ(store.unkeptWrites(), 0);
        store.Set("goldKEY", 1);  // this run's changes stay in memory, and the store says they are not kept
        EXPECT_EQ(store.Get("goldKEY"), PrefValue(1));
        EXPECT_EQ(store.unkeptWrites(), 1);
        store.DeleteKey("goldKEY");
        EXPECT_EQ(store.unkeptWrites(), 2);
    }
    EXPECT_EQ(Snapshot(folder), before);  // not moved, not rewritten, and no junk left behind
    EXPECT_TRUE(AsideFiles(folder).empty());
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    const std::string& error = log.lines()[0].text;
    EXPECT_NE(error.find("The preference file " + (folder / "prefs.sqlite").string() + " cannot be used now: "),
              std::string::npos)
        << error;
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
    EXPECT_NE(error.find("It is left as it is"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().valuesRead ? "plays on the 4 values read from it" : "plays on defaults"),
              std::string::npos)
        << error;

    // Once the trouble is gone the store is used again, with every stored value intact.
    mounts.clear();
    fs::remove(folder / "filler");
    fs::remove(folder / "prefs.sqlite-journal");
    fs::remove(folder / "prefs.sqlite-wal");
    if (std::string(GetParam().name).rfind("DiskFull", 0) == 0) return;  // the tmpfs went with its mount
    SqlitePrefs again(folder.string());
    EXPECT_TRUE(again.persistent());
    EXPECT_EQ(again.Get("goldKEY"), PrefValue(950));
    EXPECT_EQ(again.Get("Link"), PrefValue(std::string("https://example.org/a")));
}

INSTANTIATE_TEST_SUITE_P(Cases, UnusableStoreTest, ::testing::ValuesIn(kUnusable),
                         [](const auto& param) { return std::string(param.param.name); });

// What a run on the store said and did: in memory or not, the gold it read, what it logged.
std::string RunOnStore(const fs::path& folder) {
    LogCapture log;
    std::string report;
    {
        SqlitePrefs store(folder.string());
        report += store.persistent() ? "persistent\n" : "in memory\n";
        auto gold = store.Get("goldKEY");
        report += gold ? "gold " + std::to_string(std::get<int>(*gold)) + "\n" : "no gold\n";
        store.Set("goldKEY", 1);
        store.Set("HintKEY", 2);
    }
    for (const auto& line : log.lines()) report += line.text + "\n";
    return report;
}

struct PermissionCase {
    const char* name;
    fs::perms file;
    const char* gold;  // what the run read
    const char* said;  // after "cannot be used now: "
};

const PermissionCase kPermissionCases[] = {
    {"Unreadable", fs::perms::owner_read | fs::perms::owner_write, "no gold",
     "it cannot be read by this user: Permission denied. It is left as it is; give this user read and write "
     "access to it and its folder, and start the game again. This run plays on defaults and keeps its changes in "
     "memory only"},
    {"ReadableOnly", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read,
     "gold 950",
     "this user may not write it (Permission denied). It is left as it is; give this user write access to it and "
     "start the game again. This run plays on the 4 values read from it and keeps its changes in memory only"},
};

class PermissionTest : public StoreFaultsTest, public ::testing::WithParamInterface<PermissionCase> {};

// The player's folder with a store of another owner: the run plays from memory and says so once, with
// no failed write after it.
TEST_P(PermissionTest, AStoreThisUserMayNotChangeIsLeftAlone) {
    const fs::path folder = dir / "data";
    fs::create_directory(folder);
    MakeStoreIn(folder);
    if (HasFatalFailure()) return;
    fs::permissions(dir, fs::perms::all);
    fs::permissions(folder, fs::perms::all);
    fs::permissions(folder / "prefs.sqlite", GetParam().file);
    const auto before = Snapshot(folder);
    const std::string report = ReportAsNobody([&] { return RunOnStore(folder); });
    if (report.empty()) GTEST_SKIP() << "cannot become an unprivileged user here";
    EXPECT_EQ(report, "in memory\n" + std::string(GetParam().gold) + "\nThe preference file " +
                          (folder / "prefs.sqlite").string() + " cannot be used now: " + GetParam().said + "\n");
    EXPECT_EQ(Snapshot(folder), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, PermissionTest, ::testing::ValuesIn(kPermissionCases),
                         [](const auto& param) { return std::string(param.param.name); });

// ---- damaged copies -------------------------------------------------------------------------------

// Every length a real store can be cut to is recognised: the copy is moved aside byte for byte, the game
// gets a fresh store (holding only values that pass their checks), and the warning says the file is damaged.
TEST_F(StoreFaultsTest, EveryTruncationOfARealStoreIsMovedAsideWhole) {
    const fs::path original = dir / "original";
    fs::create_directory(original);
    {
        SqlitePrefs store(original.string());
        for (int i = 0; i < 8; ++i) store.Set("key " + std::to_string(i), std::string(40, static_cast<char>('a' + i)));
    }
    const std::string whole = ReadFile(original / "prefs.sqlite");
    ASSERT_EQ(whole.size(), 4u * 4096);  // the schema, the table, its key index and the table of damaged rows
    // Thousands of fresh stores each sync to the disk; on a tmpfs that costs nothing. Without one, every
    // 13th length and those around the page boundaries are tried.
    const fs::path folder = dir / "data";
    fs::create_directory(folder);
    ScopedMount ram = ScopedMount::Tmpfs(folder, 4 << 20);
    if (!ram.ok()) std::printf("Trying a sample of the cut lengths: %s\n", ram.why().c_str());
    std::vector<size_t> accepted;
    for (size_t length = 0; length < whole.size(); ++length) {
        const size_t inPage = length % 4096;
        if (!ram.ok() && length % 13 != 0 && inPage > 101 && inPage < 4095) continue;
        for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
        const std::string cut = whole.substr(0, length);
        WriteFile(folder / "prefs.sqlite", cut);
        LogCapture log;
        {
            SqlitePrefs store(folder.string());
            // A value comes along into the fresh store only as it was written.
            const auto kept = store.Get("key 0");
            if (!store.persistent() || (kept && *kept != engine::PrefValue(std::string(40, 'a'))))
                accepted.push_back(length);
        }
        auto aside = AsideFiles(folder);
        if (aside.size() != 1 || ReadFile(aside[0]) != cut || log.Count(LogLevel::Warning) != 1 ||
            log.lines()[0].text.find("is damaged (") == std::string::npos)
            accepted.push_back(length);
    }
    EXPECT_TRUE(accepted.empty()) << accepted.size() << " cut lengths were not handled, the first " << accepted[0];
}

// Every single-byte flip of a small real store either leaves every value as it was or is said: the file
// moved aside or left unused, or the value's key named. What is counted is a value the game would use
// changed without a word. The test run flips every byte that holds something (the header, each page's
// header, every non-zero byte) and every 16th of the empty rest, all its bits at once;
// PAWLINKO_FULL_SWEEP=1 flips every byte, all its bits and each bit alone, nine files a byte.
TEST_F(StoreFaultsTest, NoSingleByteFlipOfARealStoreGivesADamagedValueSilently) {
    const fs::path original = dir / "original";
    fs::create_directory(original);
    const std::vector<std::pair<std::string, PrefValue>> values = {
        {"goldKEY", 950},
        {"HintKEY", 3},
        {"00", 4},
        {"mission0", 1},
        {"Music Volume", 0.25f},
        {"SFX Volume", 1.0f},
        {"AndroidLinkShare", std::string("https://example.org/pawlinko")}};
    {
        SqlitePrefs store(original.string());
        for (const auto& [key, value] : values) store.Set(key, value);
    }
    const std::string whole = ReadFile(original / "prefs.sqlite");
    const fs::path folder = dir / "data";
    fs::create_directory(folder);
    ScopedMount ram = ScopedMount::Tmpfs(folder, 4 << 20);  // thousands of fresh stores each sync
    if (!ram.ok()) std::printf("Sweeping on the disk: %s\n", ram.why().c_str());
    const char* fullSweep = std::getenv("PAWLINKO_FULL_SWEEP");
    const bool full = fullSweep && std::string(fullSweep) == "1";
    std::vector<unsigned> masks = {0xFF};
    if (full)
        for (unsigned bit = 0; bit < 8; ++bit) masks.push_back(1u << bit);

    std::vector<std::string> silent;
    int files = 0, said = 0;
    for (size_t at = 0; at < whole.size(); ++at) {
        if (!full && whole[at] == 0 && at >= 100 && at % 4096 >= 12 && at % 16 != 0) continue;
        for (unsigned mask : masks) {
            for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
            std::string bytes = whole;
            bytes[at] = static_cast<char>(bytes[at] ^ mask);
            WriteFile(folder / "prefs.sqlite", bytes);
            LogCapture log;
            bool fileSaid = false;
            SqlitePrefs store(folder.string());
            for (const auto& line : log.lines())
                fileSaid = fileSaid || line.text.find(" is damaged (") != std::string::npos ||
                           line.text.find(" cannot be used now: ") != std::string::npos;
            bool anySaid = fileSaid;
            for (const auto& [key, value] : values) {
                const auto read = store.Get(key);
                bool keySaid = fileSaid;
                for (const auto& line : log.lines())
                    keySaid = keySaid || line.text.find("'" + key + "'") != std::string::npos;
                anySaid = anySaid || keySaid;
                if (read != std::optional<PrefValue>(value) && !keySaid)
                    silent.push_back("byte " + std::to_string(at) + " ^ " + std::to_string(mask) + ": " + key);
            }
            ++files;
            said += anySaid ? 1 : 0;
        }
    }
    std::printf("%d damaged copies, %d of them reported, %zu damaged values used silently\n", files, said,
                silent.size());
    EXPECT_TRUE(silent.empty()) << silent.size() << " damaged values read without a word, the first " << silent[0];
}

// ---- a first start killed -------------------------------------------------------------------------

TEST_F(StoreFaultsTest, AFirstStartKilledAtAnyMomentLeavesAStoreTheNextStartAccepts) {
    const fs::path folder = dir / "data";
    std::vector<std::string> refused;
    for (int attempt = 0; attempt < 300; ++attempt) {
        fs::remove_all(folder);
        fs::create_directory(folder);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SqlitePrefs store(folder.string());
            store.Set("goldKEY", 5);
            _exit(0);
        }
        usleep(static_cast<useconds_t>(attempt * 7));  // from at once to well after the store is made
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);

        LogCapture log;
        SqlitePrefs store(folder.string());
        if (!store.persistent() || !log.lines().empty() || !AsideFiles(folder).empty())
            refused.push_back(std::to_string(attempt) + ": " + (log.lines().empty() ? "" : log.lines()[0].text));
    }
    EXPECT_TRUE(refused.empty()) << refused.size() << " starts refused the store, first " << refused[0];
}

// ---- stored values ---------------------------------------------------------------------------------

TEST_F(StoreFaultsTest, AValueOfTheWrongTypeIsNamedForWhatItIs) {
    MakeStoreIn(dir);
    RawExec(file,
            "INSERT INTO prefs (key, kind, value) VALUES ('text as int', 0, 'five'), ('blob as float', 1, x'00ff'),"
            "('number as text', 2, 12), ('odd kind', 7, 1), ('huge int', 0, 9000000000);");
    SqlitePrefs store(dir.string());
    struct Case {
        const char* key;
        const char* said;
    } cases[] = {
        {"text as int", "holds text where a whole number belongs"},
        {"blob as float", "holds binary data where a decimal number belongs"},
        {"number as text", "holds a whole number where text belongs"},
        {"odd kind", "holds a value of an unknown kind (7)"},
        {"huge int", "holds the whole number 9000000000, too large for a 32-bit value"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(store.Get(c.key).has_value()) << c.key;
        ASSERT_EQ(log.Count(LogLevel::Error), 1) << c.key;
        EXPECT_EQ(log.lines()[0].text, "The preference '" + std::string(c.key) + "' in " + file.string() + " " +
                                           c.said + "; it reads as the default");
    }
}

// ---- the real game's start ------------------------------------------------------------------------

using GameRun = testing_support::ProgramRun;

GameRun RunGame(const fs::path& data) {
    return testing_support::RunCommand("timeout 30 " + std::string(PAWLINKO_BINARY) +
                                       " --headless --frames 10 --data-dir '" + data.string() + "' 2>&1");
}

// The game starts (no hang, no crash) beside whatever stands where its store belongs, and says why it
// did what it did with the file.
TEST_F(StoreFaultsTest, TheGameStartsWhateverStandsWhereItsStoreBelongs) {
    const fs::path data = dir / "data";
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* said;
        bool keptInPlace;  // a healthy store that cannot be used now stays where it is
    };
    std::vector<ScopedMount> mounts;
    std::string skipped;
    const Case cases[] = {
        {"FIFO", [&] { ASSERT_EQ(mkfifo((data / "prefs.sqlite").c_str(), 0600), 0); }, "it is not a regular file",
         false},
        {"Trigger",
         [&] {
             MakeStoreIn(data);
             RawExec(data / "prefs.sqlite",
                     "CREATE TRIGGER forever BEFORE UPDATE ON prefs BEGIN SELECT count(*) FROM (WITH RECURSIVE "
                     "c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c); END;");
         },
         "the trigger 'forever'", false},
        {"ReadOnlyFolder",
         [&] {
             MakeStoreIn(data);
             mounts.push_back(ScopedMount::ReadOnly(data));
             if (!mounts.back().ok()) skipped += mounts.back().why() + "; ";
         },
         "read-only file system", true},
    };
    for (const Case& c : cases) {
        mounts.clear();
        fs::remove_all(data);
        fs::create_directory(data);
        c.make();
        if (HasFatalFailure()) return;
        if (!skipped.empty()) continue;
        const auto before = Snapshot(data);
        GameRun run = RunGame(data);
        EXPECT_EQ(run.exitCode, 0) << c.name << ": " << run.output;
        EXPECT_NE(run.output.find(c.said), std::string::npos) << c.name << ": " << run.output;
        EXPECT_NE(run.output.find("Ran 10 frames headless."), std::string::npos) << c.name << ": " << run.output;
        if (c.keptInPlace)
            EXPECT_EQ(Snapshot(data), before) << c.name;
        else
            EXPECT_EQ(AsideFiles(data).size(), 1u) << c.name;
    }
    if (!skipped.empty()) std::printf("Skipped a case: %s\n", skipped.c_str());
}

}  // namespace
