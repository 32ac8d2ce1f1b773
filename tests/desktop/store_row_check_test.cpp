// Damage inside a stored row: each row carries a check value, a row whose check fails reads as its
// default, is named once and kept aside in prefs_damaged; a store of the older layout gains the check
// column without losing a value, and every row gets its check as it migrates; a row without one is damage.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop/store_fixture.h"
#include "engine/log.h"
#include "platform/desktop/row_check.h"
#include "platform/desktop/sqlite_prefs.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using desktop::RowCheck;
using desktop::SqlitePrefs;
using engine::LogCapture;
using engine::LogLevel;
using engine::PrefValue;
using namespace store_fixture;

namespace {

// The rows of one table as text, one "key|kind|value|crc" a row, in the order they were written.
std::vector<std::string> Rows(const fs::path& file, const std::string& table) {
    sqlite3* db = nullptr;
    std::vector<std::string> out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        const std::string sql = "SELECT key, kind, quote(value), coalesce(crc, 'none') FROM " + table +
                                " ORDER BY rowid";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK)
            while (sqlite3_step(s) == SQLITE_ROW) {
                std::string row;
                for (int i = 0; i < 4; ++i) {
                    const unsigned char* t = sqlite3_column_text(s, i);
                    row += (i ? "|" : "") + std::string(t ? reinterpret_cast<const char*>(t) : "");
                }
                out.push_back(row);
            }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return out;
}

void Fill(SqlitePrefs& store) {
    store.Set("goldKEY", 950);
    store.Set("mission1", 1);
    store.Set("Music Volume", 0.25f);
    store.Set("Link", std::string("https://example.org/a"));
}

class StoreRowCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.empty());
        SqlitePrefs store(dir.string());
        ASSERT_TRUE(store.persistent());
        Fill(store);
    }

    testing_support::TempDir temp{"pawlinko-rowcheck"};
    const fs::path dir = temp.path();
    const fs::path file = dir / SqlitePrefs::kFileName;
};

// Each change is what a flipped byte inside a record does: the structure stays sound, the row says
// something else.
TEST_F(StoreRowCheckTest, ADamagedRowReadsAsTheDefaultIsNamedOnceAndKeptAside) {
    struct Case {
        const char* key;
        const char* damage;  // SQL that changes the row behind the store's back
        const char* said;
    } cases[] = {
        {"mission1", "UPDATE prefs SET value = 0 WHERE key = 'mission1'", "it does not match its check value"},
        {"goldKEY", "UPDATE prefs SET kind = 1, value = 950.0 WHERE key = 'goldKEY'",
         "it does not match its check value"},
        {"Music Volume", "UPDATE prefs SET kind = 0 WHERE key = 'Music Volume'",
         "it holds a decimal number where a whole number belongs"},
        {"Link", "UPDATE prefs SET value = 'https://example.org/b' WHERE key = 'Link'",
         "it does not match its check value"},
        {"goldKEY", "UPDATE prefs SET crc = crc + 1 WHERE key = 'goldKEY'", "it does not match its check value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        const std::vector<std::string> before = Rows(file, "prefs");
        RawExec(file, c.damage);
        std::string damagedRow;
        for (const std::string& row : Rows(file, "prefs"))
            if (row.rfind(std::string(c.key) + "|", 0) == 0) damagedRow = row;

        LogCapture log;
        {
            SqlitePrefs store(dir.string());
            EXPECT_FALSE(store.Get(c.key).has_value());
            EXPECT_FALSE(store.Get(c.key).has_value());  // named once only
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
            EXPECT_EQ(log.lines()[0].text, "The preference '" + std::string(c.key) + "' in " + file.string() +
                                               " is damaged (" + c.said +
                                               "); it reads as the default, and the damaged row is kept in the "
                                               "table prefs_damaged");
            store.Set(c.key, 7);  // the key is written anew, with a check of its own
        }
        const std::vector<std::string> aside = Rows(file, "prefs_damaged");
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(aside.back().substr(0, damagedRow.size()), damagedRow);

        log.Clear();
        SqlitePrefs again(dir.string());
        EXPECT_EQ(again.Get(c.key), PrefValue(7));
        EXPECT_TRUE(log.lines().empty());
        RawExec(file, "DELETE FROM prefs");  // the next case starts from the same rows
        Fill(again);
        EXPECT_EQ(Rows(file, "prefs"), before);
    }
    EXPECT_EQ(Rows(file, "prefs_damaged").size(), std::size(cases));  // a second damage never replaces the first
}

// A store that is only read this run (here: a stray journal beside it) still leaves a damaged row out.
TEST_F(StoreRowCheckTest, ADamagedRowIsLeftOutOfARunFromMemory) {
    RawExec(file, "UPDATE prefs SET value = 0 WHERE key = 'mission1'");
    WriteFile(dir / "prefs.sqlite-journal", std::string(3000, '\x5a'));
    LogCapture log;
    SqlitePrefs store(dir.string());
    EXPECT_FALSE(store.persistent());
    EXPECT_FALSE(store.Get("mission1").has_value());
    EXPECT_EQ(store.Get("goldKEY"), PrefValue(950));
    ASSERT_EQ(log.Count(LogLevel::Error), 2) << log.lines()[0].text;
    EXPECT_EQ(log.lines()[0].text, "The preference 'mission1' in " + file.string() +
                                       " is damaged (it does not match its check value); it reads as the default");
    EXPECT_NE(log.lines()[1].text.find("plays on the 3 values read from it"), std::string::npos) << log.lines()[1].text;
}

// A store written by a game without check values: exactly the older table, layout 1. Its first opening
// gives every row its check, read or not, in the same transaction as the new column.
TEST_F(StoreRowCheckTest, AStoreOfTheOlderLayoutKeepsEveryValueAndEveryRowGainsItsCheckAsItMigrates) {
    fs::remove(file);
    RawExec(file,
            "PRAGMA journal_mode = WAL;"
            "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
            "PRAGMA user_version = 1;"
            "INSERT INTO prefs VALUES ('goldKEY', 0, 950), ('Music Volume', 1, 0.25), ('Link', 2, 'x'),"
            "('nan', 1, NULL), ('01', 0, 3);");
    LogCapture log;
    {
        SqlitePrefs store(dir.string());
        ASSERT_TRUE(store.persistent());
        EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0) << log.lines()[0].text;
        EXPECT_EQ(store.Get("goldKEY"), PrefValue(950));
        EXPECT_EQ(store.Get("Music Volume"), PrefValue(0.25f));
        auto nan = store.Get("nan");
        ASSERT_TRUE(nan && std::holds_alternative<float>(*nan));
        EXPECT_TRUE(std::isnan(std::get<float>(*nan)));
    }
    const auto check = [](const std::string& key, const PrefValue& value) {
        return std::to_string(RowCheck(key, value));
    };
    EXPECT_EQ(Rows(file, "prefs"),
              (std::vector<std::string>{"goldKEY|0|950|" + check("goldKEY", 950),
                                        "Music Volume|1|0.25|" + check("Music Volume", 0.25f),
                                        "Link|2|'x'|" + check("Link", std::string("x")),
                                        "nan|1|NULL|" + check("nan", std::nanf("")), "01|0|3|" + check("01", 3)}));

    // From now on every row is checked like any other, those never read before included: level 01's
    // 3 stars damaged into 2, and a value whose check was taken away.
    RawExec(file,
            "UPDATE prefs SET value = 2 WHERE key = '01'; UPDATE prefs SET value = 'y' WHERE key = 'Link';"
            "UPDATE prefs SET value = 999999, crc = NULL WHERE key = 'goldKEY'");
    log.Clear();
    SqlitePrefs store(dir.string());
    EXPECT_FALSE(store.Get("01").has_value());
    EXPECT_FALSE(store.Get("Link").has_value());
    EXPECT_FALSE(store.Get("goldKEY").has_value());
    ASSERT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_NE(log.lines()[2].text.find("'goldKEY' in " + file.string() + " is damaged (it has no check value)"),
              std::string::npos)
        << log.lines()[2].text;
    EXPECT_TRUE(AsideFiles(dir).empty());
}

// A row of a store this build made, its value changed and its check taken away, is damage too.
TEST_F(StoreRowCheckTest, ARowWithoutItsCheckIsDamage) {
    RawExec(file, "UPDATE prefs SET value = 999999, crc = NULL WHERE key = 'goldKEY'");
    LogCapture log;
    SqlitePrefs store(dir.string());
    EXPECT_FALSE(store.Get("goldKEY").has_value());
    EXPECT_EQ(store.Get("mission1"), PrefValue(1));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, "The preference 'goldKEY' in " + file.string() +
                                       " is damaged (it has no check value); it reads as the default, and the damaged "
                                       "row is kept in the table prefs_damaged");
}

// An older build brought stores of layout 1 to layout 2 and gave a row its check only when it read it:
// such a store, unmarked, still holds rows without one. They are taken as they stand once, checked on
// the way, and from then on a row without its check is damage there too.
TEST_F(StoreRowCheckTest, AStoreAnOlderBuildMigratedKeepsTheRowsItHadNotReadYet) {
    RawExec(file, "PRAGMA application_id = 0; UPDATE prefs SET crc = NULL WHERE key IN ('mission1', 'Link')");
    LogCapture log;
    {
        SqlitePrefs store(dir.string());
        EXPECT_EQ(store.Get("mission1"), PrefValue(1));
        EXPECT_EQ(store.Get("Link"), PrefValue(std::string("https://example.org/a")));
        EXPECT_TRUE(log.lines().empty()) << log.lines()[0].text;
    }
    RawExec(file, "UPDATE prefs SET crc = NULL WHERE key = 'mission1'");
    SqlitePrefs store(dir.string());
    EXPECT_FALSE(store.Get("mission1").has_value());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

}  // namespace
