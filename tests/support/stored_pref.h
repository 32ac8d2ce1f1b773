// Reads one integer preference straight from a game's prefs.sqlite, read-only, as a test looks at what a
// run of the real program left on disk.
#pragma once

#include <sqlite3.h>

#include <optional>
#include <string>

namespace testing_support {

inline std::optional<long long> StoredInt(const std::string& database, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<long long> value;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &statement, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(statement) == SQLITE_ROW) value = sqlite3_column_int64(statement, 0);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

}  // namespace testing_support
