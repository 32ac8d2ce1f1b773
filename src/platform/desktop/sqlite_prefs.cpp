// The SQLite preference store: one table of (key, kind, value), WAL journal, one transaction per write.
// Keys only ever reach SQLite as bound parameters. A damaged file is renamed aside, never rewritten.
#include "platform/desktop/sqlite_prefs.h"

#include <sqlite3.h>

#include <climits>
#include <ctime>
#include <filesystem>
#include <limits>
#include <vector>

#include "engine/log.h"

namespace desktop {
namespace {
// Stored in PRAGMA user_version, so a file of another layout is recognised rather than misread.
constexpr int kSchemaVersion = 1;
// In a failure: the file answered, but the answer is wrong (so SQLite has no error message to add).
constexpr int kNoCall = -1;
enum Kind : int { kInt = 0, kFloat = 1, kString = 2 };

const char* const kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
    "PRAGMA user_version = 1;"
    "COMMIT;";
const char* const kGetSql = "SELECT kind, value FROM prefs WHERE key = ?1";
const char* const kSetSql =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
const char* const kDeleteSql = "DELETE FROM prefs WHERE key = ?1";
const char* const kDeleteAllSql = "DELETE FROM prefs";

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

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found && !ec;
}

// The first free name for the damaged copy (and its journal files): never overwrite an earlier one.
std::string AsideName(const std::string& path) {
    const std::string base = path + ".damaged-" + Timestamp();
    for (int n = 1;; ++n) {
        std::string candidate = n == 1 ? base : base + "-" + std::to_string(n);
        if (!Exists(candidate) && !Exists(candidate + "-wal") && !Exists(candidate + "-shm") &&
            !Exists(candidate + "-journal"))
            return candidate;
    }
}
}  // namespace

struct SqlitePrefs::Statements {
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    ~Statements() {
        for (sqlite3_stmt* s : {get, set, remove, removeAll}) sqlite3_finalize(s);
    }
};

SqlitePrefs::SqlitePrefs(const std::string& dataFolder, int busyTimeoutMs)
    : path_((std::filesystem::path(dataFolder) / kFileName).string()), busyTimeoutMs_(busyTimeoutMs) {
    std::error_code ec;
    std::filesystem::create_directories(dataFolder, ec);  // a failure shows up as a file that cannot be opened

    OpenResult first = Open();
    if (first.ok) return;
    if (first.busy) {
        // Another process holds the file: it is not damaged, so leave it alone.
        engine::Log::Error("The preference file " + path_ + " is locked by another process (" + first.reason +
                           "); preferences are kept in memory for this run");
        fallback_ = std::make_unique<engine::MemoryPrefs>();
        return;
    }
    if (MoveAside(first.reason)) {
        OpenResult fresh = Open();
        if (fresh.ok) return;
        engine::Log::Error("A fresh preference file " + path_ + " could not be made (" + fresh.reason +
                           "); preferences are kept in memory for this run");
    }
    fallback_ = std::make_unique<engine::MemoryPrefs>();
}

SqlitePrefs::~SqlitePrefs() { Close(); }

void SqlitePrefs::Close() {
    statements_.reset();
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

SqlitePrefs::OpenResult SqlitePrefs::Fail(const std::string& what, int code) {
    OpenResult r;
    r.reason = what;
    if (db_ && code != kNoCall) r.reason += std::string(": ") + sqlite3_errmsg(db_);
    r.busy = code == SQLITE_BUSY || code == SQLITE_LOCKED;
    Close();
    return r;
}

// Reads the layout: user_version and the number of schema entries (both 0 in a new, empty file).
bool SqlitePrefs::ReadLayout(int& version, int& entries, int& code) {
    sqlite3_stmt* s = nullptr;
    version = entries = -1;
    code = sqlite3_prepare_v2(db_, "SELECT (SELECT user_version FROM pragma_user_version), (SELECT count(*) FROM sqlite_schema)",
                              -1, &s, nullptr);
    if (code == SQLITE_OK && (code = sqlite3_step(s)) == SQLITE_ROW) {
        version = sqlite3_column_int(s, 0);
        entries = sqlite3_column_int(s, 1);
    }
    sqlite3_finalize(s);
    return version >= 0;
}

// Checks an existing file through a read-only connection, so that a damaged file (and its journal) is
// never changed by the check: a read-write connection could replay or checkpoint into it.
SqlitePrefs::OpenResult SqlitePrefs::Check() {
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) return Fail("it cannot be opened", rc);
    sqlite3_extended_result_codes(db_, 0);
    sqlite3_busy_timeout(db_, busyTimeoutMs_);

    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &check, nullptr);
    if (rc != SQLITE_OK) return Fail("it cannot be read", rc);
    rc = sqlite3_step(check);
    std::string verdict = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : "";
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return Fail("it cannot be read", rc);
    if (verdict != "ok") return Fail("its integrity check failed: " + verdict, kNoCall);

    int version = 0, entries = 0;
    if (!ReadLayout(version, entries, rc)) return Fail("its layout cannot be read", rc);
    if (version == 0 && entries == 0) {
        Close();  // an empty file: the read-write open makes the table
        return OpenResult{true, false, ""};
    }
    if (version != kSchemaVersion)
        return Fail("it is not a preference file of this game (layout " + std::to_string(version) + ")", kNoCall);
    std::vector<std::string> columns;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", -1, &s, nullptr) == SQLITE_OK) {
        while (sqlite3_step(s) == SQLITE_ROW) columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    }
    sqlite3_finalize(s);
    if (columns != std::vector<std::string>{"key", "kind", "value"})
        return Fail("its preference table has the wrong layout", kNoCall);
    Close();
    return OpenResult{true, false, ""};
}

SqlitePrefs::OpenResult SqlitePrefs::Open() {
    if (Exists(path_)) {
        OpenResult checked = Check();
        if (!checked.ok) return checked;
    }
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Fail("it cannot be opened", rc);
    sqlite3_extended_result_codes(db_, 0);
    sqlite3_busy_timeout(db_, busyTimeoutMs_);

    int version = 0, entries = 0;
    if (!ReadLayout(version, entries, rc)) return Fail("its layout cannot be read", rc);
    if (version == 0 && entries == 0 && sqlite3_exec(db_, kCreateSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        return Fail("the table cannot be made", sqlite3_errcode(db_));
    }

    // WAL keeps a committed write safe when the process dies; FULL also syncs it to the disk.
    {
        sqlite3_stmt* s = nullptr;
        std::string mode;
        if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode = WAL", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            mode = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
        if (mode != "wal")
            engine::Log::Warning("The preference file " + path_ + " could not use a write-ahead journal; it uses '" +
                                 mode + "'");
    }
    sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);

    auto statements = std::make_unique<Statements>();
    struct {
        const char* sql;
        sqlite3_stmt** into;
    } wanted[] = {{kGetSql, &statements->get},
                  {kSetSql, &statements->set},
                  {kDeleteSql, &statements->remove},
                  {kDeleteAllSql, &statements->removeAll}};
    for (auto& w : wanted) {
        rc = sqlite3_prepare_v3(db_, w.sql, -1, SQLITE_PREPARE_PERSISTENT, w.into, nullptr);
        if (rc != SQLITE_OK) return Fail("its statements cannot be prepared", rc);
    }
    statements_ = std::move(statements);
    return OpenResult{true, false, ""};
}

bool SqlitePrefs::MoveAside(const std::string& reason) {
    if (!Exists(path_)) return true;  // nothing there to keep: a fresh store is all it takes
    const std::string aside = AsideName(path_);
    std::error_code ec;
    std::filesystem::rename(path_, aside, ec);
    if (ec) {
        engine::Log::Error("The preference file " + path_ + " is damaged (" + reason + ") and could not be moved to " +
                           aside + ": " + ec.message() + "; preferences are kept in memory for this run");
        return false;
    }
    // Journals belong to the damaged file: left in place, SQLite would replay them into the fresh one.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::string from = path_ + suffix;
        if (!Exists(from)) continue;
        std::filesystem::rename(from, aside + suffix, ec);
        if (ec) {
            engine::Log::Error("The journal " + from + " of the damaged preference file could not be moved to " +
                               aside + suffix + ": " + ec.message() + "; preferences are kept in memory for this run");
            return false;
        }
    }
    engine::Log::Warning("The preference file " + path_ + " is damaged (" + reason + "); moved it to " + aside +
                         " and started a fresh store");
    return true;
}

void SqlitePrefs::ReportFailure(const std::string& operation, const std::string& key) {
    engine::Log::Error("Could not " + operation + " the preference '" + key + "' in " + path_ + ": " +
                       sqlite3_errmsg(db_));
}

std::optional<engine::PrefValue> SqlitePrefs::Get(const std::string& key) {
    if (!db_) return fallback_->Get(key);
    sqlite3_stmt* s = statements_->get;
    StatementUse use(s);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) {
        ReportFailure("read", key);
        return std::nullopt;
    }
    const int kind = sqlite3_column_int(s, 0);
    const int stored = sqlite3_column_type(s, 1);
    switch (kind) {
        case kInt: {
            sqlite3_int64 v = sqlite3_column_int64(s, 1);
            if (stored == SQLITE_INTEGER && v >= INT_MIN && v <= INT_MAX) return engine::PrefValue(static_cast<int>(v));
            break;
        }
        case kFloat:
            if (stored == SQLITE_FLOAT || stored == SQLITE_INTEGER)
                return engine::PrefValue(static_cast<float>(sqlite3_column_double(s, 1)));
            if (stored == SQLITE_NULL)  // SQLite keeps a NaN as NULL
                return engine::PrefValue(std::numeric_limits<float>::quiet_NaN());
            break;
        case kString:
            if (stored == SQLITE_TEXT) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
                return engine::PrefValue(std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, 1))));
            }
            break;
        default: break;
    }
    engine::Log::Error("The preference '" + key + "' in " + path_ + " holds a value of an unknown kind; it reads as the default");
    return std::nullopt;
}

void SqlitePrefs::Set(const std::string& key, const engine::PrefValue& value) {
    if (!db_) return fallback_->Set(key, value);
    sqlite3_stmt* s = statements_->set;
    StatementUse use(s);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(s, 2, kInt);
        sqlite3_bind_int(s, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_int(s, 2, kFloat);
        sqlite3_bind_double(s, 3, static_cast<double>(*f));
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_int(s, 2, kString);
        sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    // Outside an explicit transaction the statement is its own transaction, committed when step returns.
    if (sqlite3_step(s) != SQLITE_DONE) ReportFailure("write", key);
}

void SqlitePrefs::DeleteKey(const std::string& key) {
    if (!db_) return fallback_->DeleteKey(key);
    sqlite3_stmt* s = statements_->remove;
    StatementUse use(s);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(s) != SQLITE_DONE) ReportFailure("delete", key);
}

void SqlitePrefs::DeleteAll() {
    if (!db_) return fallback_->DeleteAll();
    sqlite3_stmt* s = statements_->removeAll;
    StatementUse use(s);
    if (sqlite3_step(s) != SQLITE_DONE)
        engine::Log::Error("Could not delete every preference in " + path_ + ": " + sqlite3_errmsg(db_));
}

}  // namespace desktop
