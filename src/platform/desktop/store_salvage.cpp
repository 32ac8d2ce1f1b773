// Reading the rows that can still be trusted out of a damaged store.
#include "platform/desktop/store_salvage.h"

#include <sqlite3.h>

#include <set>

#include "platform/desktop/row_check.h"
#include "platform/desktop/store_files.h"
#include "platform/desktop/store_sql.h"

namespace desktop {
namespace {
// SQLite's virtual machine steps allowed, in thousands: a store of this game is read in a few hundred.
constexpr int kWorkBudget = 20000;

int Abort(void* budget) { return --*static_cast<int*>(budget) < 0; }

// Takes the row a statement stands on (key, kind, value, crc, rowid) when it passes its check.
void Take(sqlite3_stmt* s, SalvagedRows& out, std::set<std::string>& keys) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    if (!text || sqlite3_column_type(s, 3) != SQLITE_INTEGER) return;
    std::string key(text, static_cast<size_t>(sqlite3_column_bytes(s, 0)));
    std::string why;
    auto value = store_sql::Decode(s, 1, why);
    if (!value || sqlite3_column_int64(s, 3) != RowCheck(key, *value)) return;
    if (keys.insert(key).second) out.sound.emplace_back(std::move(key), std::move(*value));
}

// The rows of the table as far as a scan reads them; when a damaged cell stops the scan, the rows past
// it are looked up one by one (by their row numbers, which SQLite hands out from 1 upwards).
void ReadRows(sqlite3* db, SalvagedRows& out) {
    constexpr sqlite3_int64 kBeyond = 512;  // row numbers tried past the largest one read
    std::set<std::string> keys;
    std::set<sqlite3_int64> rows;
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value, crc, rowid FROM prefs", -1, &s, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        rows.insert(sqlite3_column_int64(s, 4));
        Take(s, out, keys);
    }
    sqlite3_finalize(s);
    if (rc == SQLITE_DONE) return;
    s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, value, crc, rowid FROM prefs WHERE rowid = ?1", -1, &s, nullptr) ==
        SQLITE_OK) {
        const sqlite3_int64 last = (rows.empty() ? 0 : *rows.rbegin()) + kBeyond;
        for (sqlite3_int64 row = 1; row <= last; ++row) {
            if (rows.count(row)) continue;
            sqlite3_bind_int64(s, 1, row);
            if (sqlite3_step(s) == SQLITE_ROW) Take(s, out, keys);
            sqlite3_reset(s);
        }
    }
    sqlite3_finalize(s);
}
}  // namespace

SalvagedRows SalvageRows(const std::string& path) {
    SalvagedRows out;
    if (!store_files::IsRegular(path)) return out;  // a FIFO or a device would block or mislead SQLite
    sqlite3* db = nullptr;
    const std::string name = store_files::FileUri(path) + "?immutable=1";
    if (sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        int budget = kWorkBudget;
        sqlite3_progress_handler(db, 1000, Abort, &budget);
        // Only our own table is read: a view or a trigger of that name would run someone else's SQL.
        std::string sql;
        int code = SQLITE_OK;
        if (store_sql::QueryOne(db, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", sql,
                                code) &&
            sql == store_sql::kTableSql) {
            out.readable = true;
            ReadRows(db, out);
        }
    }
    sqlite3_close_v2(db);
    return out;
}

}  // namespace desktop
