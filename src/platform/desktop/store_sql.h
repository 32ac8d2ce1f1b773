// The SQL of the preference store: its layout as SQLite keeps it, the statements of the key-value work,
// and reading a stored row back as the game's value.
#pragma once

#include <sqlite3.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/backends.h"

namespace desktop::store_sql {

// Stored in PRAGMA user_version, so a file of another layout is recognised rather than misread.
// Layout 1 kept no check values; such a store is brought to layout 2 when it is first opened for writing.
inline constexpr int kSchemaVersion = 2;
inline constexpr int kLegacySchemaVersion = 1;
enum Kind : int { kInt = 0, kFloat = 1, kString = 2 };

// The tables as SQLite keeps their text in the schema: a store holds exactly these and the key index.
inline constexpr const char* kLegacyTableSql =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";
// ALTER TABLE ... ADD COLUMN leaves exactly this text, so a migrated store and a new one look alike.
inline constexpr const char* kTableSql =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value, crc INTEGER)";
// Rows whose check failed, kept as they were found; never overwritten, so each damaged copy stays.
inline constexpr const char* kSetAsideTableSql =
    "CREATE TABLE prefs_damaged (key TEXT NOT NULL, kind, value, crc, found TEXT NOT NULL)";
inline const std::string kSetVersion = "PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";";
// Set in the header's application id once every row of the store carries its check value: from then on
// a row without one is damage. Builds before it leave the id at 0 and never write a row without a check,
// but a store of the older layout they brought to this one may hold rows they had not read yet; those
// are stamped when the store is next opened for writing.
inline constexpr int kEveryRowCheckedId = 0x50574B32;
inline const std::string kMarkEveryRowChecked = "PRAGMA application_id = " + std::to_string(kEveryRowCheckedId) + ";";
inline const std::string kCreateSchema = std::string("BEGIN IMMEDIATE;") + kTableSql + ";" + kSetAsideTableSql + ";" +
                                         kSetVersion + kMarkEveryRowChecked + "COMMIT;";
// Run inside the transaction that also stamps every row (StampUncheckedRows) and marks the store.
inline const std::string kMigrateSchema = std::string("ALTER TABLE prefs ADD COLUMN crc INTEGER;") + kSetAsideTableSql +
                                          ";" + kSetVersion;
inline constexpr const char* kGetSql = "SELECT kind, value, crc FROM prefs WHERE key = ?1";
inline constexpr const char* kSetSql =
    "INSERT INTO prefs (key, kind, value, crc) VALUES (?1, ?2, ?3, ?4) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value, crc = excluded.crc";
inline constexpr const char* kSetAsideSql =
    "INSERT INTO prefs_damaged (key, kind, value, crc, found) "
    "SELECT key, kind, value, crc, strftime('%Y-%m-%d %H:%M:%S', 'now') FROM prefs WHERE key = ?1";
inline constexpr const char* kDeleteSql = "DELETE FROM prefs WHERE key = ?1";
inline constexpr const char* kDeleteAllSql = "DELETE FROM prefs";

// Resets a statement when the call is over, so no statement keeps a read transaction open.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* s) : s_(s) {}
    ~StatementUse() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* s_;
};

// A stored row as the game's value: its kind in kindColumn, its value in the column after; why is set
// when it cannot be one.
std::optional<engine::PrefValue> Decode(sqlite3_stmt* s, int kindColumn, std::string& why);

// Binds a row to kSetSql's parameters: key, kind, value and its check value.
void BindRow(sqlite3_stmt* s, const std::string& key, const engine::PrefValue& value);

// Gives every row without a check value its check, as the row stands (a row that cannot be read as a
// value keeps none); to be run inside a write transaction. An SQLite result code.
int StampUncheckedRows(sqlite3* db);

// Writes the rows, each with its check value, in one transaction. An SQLite result code.
int CarryInto(sqlite3* db, const std::vector<std::pair<std::string, engine::PrefValue>>& rows);

// Whether the store on this connection is marked as having a check value on every row.
bool EveryRowChecked(sqlite3* db);

// Runs one statement that yields a single text or number; false when it fails.
bool QueryOne(sqlite3* db, const char* sql, std::string& out, int& code);

}  // namespace desktop::store_sql
