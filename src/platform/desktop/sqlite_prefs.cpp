// The SQLite preference store's key-value work: one table of (key, kind, value, check), a side table of
// damaged rows, WAL journal, one transaction per write. Keys only ever reach SQLite as bound parameters.
// How the file is judged and opened at start is in sqlite_prefs_open.cpp and sqlite_prefs_checks.cpp.
#include "platform/desktop/sqlite_prefs.h"

#include <sqlite3.h>

#include <new>

#include "engine/log.h"
#include "platform/desktop/row_check.h"
#include "platform/desktop/sqlite_prefs_statements.h"
#include "platform/desktop/store_sql.h"

namespace desktop {

using namespace store_sql;

SqlitePrefs::~SqlitePrefs() {
    // Close's warning allocates; out of memory, a second exception leaving a destructor ends the program.
    try {
        Close();
    } catch (const std::bad_alloc&) {
        statements_.reset();
        if (db_) sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

void SqlitePrefs::Close() {
    Save();
    statements_.reset();
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// The statements of the key-value work, prepared once for the life of the connection.
int SqlitePrefs::PrepareStatements() {
    auto statements = std::make_unique<Statements>();
    struct {
        const char* sql;
        sqlite3_stmt** into;
    } wanted[] = {{kGetSql, &statements->get},
                  {kSetSql, &statements->set},
                  {kSetAsideSql, &statements->setAside},
                  {kDeleteSql, &statements->remove},
                  {kDeleteAllSql, &statements->removeAll}};
    for (auto& w : wanted) {
        const int rc = sqlite3_prepare_v3(db_, w.sql, -1, SQLITE_PREPARE_PERSISTENT, w.into, nullptr);
        if (rc != SQLITE_OK) return rc;
    }
    statements_ = std::move(statements);
    return SQLITE_OK;
}

void SqlitePrefs::ReportFailure(const std::string& operation, const std::string& key) {
    engine::Log::Error("Could not " + operation + " the preference '" + key + "' in " + path_ + ": " +
                       sqlite3_errmsg(db_));
}

std::optional<engine::PrefValue> SqlitePrefs::Get(const std::string& key) {
    if (!db_) return fallback_->Get(key);
    std::optional<engine::PrefValue> value;
    std::optional<sqlite3_int64> check;
    std::string why;
    {
        sqlite3_stmt* s = statements_->get;
        StatementUse use(s);
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_DONE) return std::nullopt;
        if (rc != SQLITE_ROW) {
            ReportFailure("read", key);
            return std::nullopt;
        }
        value = Decode(s, 0, why);
        if (sqlite3_column_type(s, 2) != SQLITE_NULL) check = sqlite3_column_int64(s, 2);
    }
    if (!check && !value) {
        engine::Log::Error("The preference '" + key + "' in " + path_ + " holds " + why + "; it reads as the default");
        return std::nullopt;
    }
    // Every row of a store opened for writing has its check (the opening stamps the rows of older
    // layouts), and every write gives one: a row without one has been changed since.
    if (!check) {
        SetAside(key, "it has no check value");
        return std::nullopt;
    }
    if (value && *check == RowCheck(key, *value)) return value;
    SetAside(key, value ? "it does not match its check value" : "it holds " + why);
    return std::nullopt;
}

// A row whose check fails moves to prefs_damaged as it was found, in one transaction, so the key reads
// as its default from now on and the damaged bytes stay for whoever looks into it.
void SqlitePrefs::SetAside(const std::string& key, const std::string& why) {
    bool moved = sqlite3_exec(db_, "SAVEPOINT set_aside", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (moved) {
        for (sqlite3_stmt* s : {statements_->setAside, statements_->remove}) {
            StatementUse use(s);
            sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            moved = moved && sqlite3_step(s) == SQLITE_DONE;
        }
        if (!moved) sqlite3_exec(db_, "ROLLBACK TO set_aside", nullptr, nullptr, nullptr);
        moved = sqlite3_exec(db_, "RELEASE set_aside", nullptr, nullptr, nullptr) == SQLITE_OK && moved;
    }
    if (!reportedDamage_.insert(key).second) return;
    engine::Log::Error("The preference '" + key + "' in " + path_ + " is damaged (" + why +
                       "); it reads as the default" +
                       (moved ? std::string(", and the damaged row is kept in the table prefs_damaged")
                              : std::string(" (the damaged row could not be set aside: ") + sqlite3_errmsg(db_) + ")"));
}

void SqlitePrefs::Set(const std::string& key, const engine::PrefValue& value) {
    if (!db_) {
        // The file holds what the memory was read from: writing that again loses nothing.
        if (fallback_->Get(key) != value) ++unkeptWrites_;
        return fallback_->Set(key, value);
    }
    sqlite3_stmt* s = statements_->set;
    StatementUse use(s);
    BindRow(s, key, value);
    // Outside an explicit transaction the statement is its own transaction, committed when step returns.
    if (sqlite3_step(s) != SQLITE_DONE) {
        ReportFailure("write", key);
        ++unkeptWrites_;
    }
}

// A reader holding an old snapshot keeps the journal from being emptied: the busy timeout waits for it,
// and a checkpoint that still cannot finish is tried again at the next one.
void SqlitePrefs::Save() {
    if (!statements_) return;
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        engine::Log::Warning("Could not fold the journal of " + path_ + " into it: " + sqlite3_errmsg(db_));
}

void SqlitePrefs::DeleteKey(const std::string& key) {
    if (!db_) {
        if (fallback_->Get(key)) ++unkeptWrites_;
        return fallback_->DeleteKey(key);
    }
    sqlite3_stmt* s = statements_->remove;
    StatementUse use(s);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(s) != SQLITE_DONE) {
        ReportFailure("delete", key);
        ++unkeptWrites_;
    }
}

void SqlitePrefs::DeleteAll() {
    if (!db_) {
        ++unkeptWrites_;
        return fallback_->DeleteAll();
    }
    sqlite3_stmt* s = statements_->removeAll;
    StatementUse use(s);
    if (sqlite3_step(s) != SQLITE_DONE) {
        engine::Log::Error("Could not delete every preference in " + path_ + ": " + sqlite3_errmsg(db_));
        ++unkeptWrites_;
    }
}

}  // namespace desktop
