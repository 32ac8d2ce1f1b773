// The SQLite preference store: one table of (key, kind, value, check), a side table of damaged rows, WAL
// journal, one transaction per write.
// Keys only ever reach SQLite as bound parameters. A file is judged through read-only connections (and
// before that on the file system) and only a sound store of ours is ever opened for writing; a damaged
// or foreign file is renamed aside, never rewritten.
#include "platform/desktop/sqlite_prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <new>
#include <tuple>
#include <vector>

#include "engine/log.h"
#include "platform/desktop/row_check.h"
#include "platform/desktop/store_header.h"

namespace desktop {
namespace {
// Stored in PRAGMA user_version, so a file of another layout is recognised rather than misread.
// Layout 1 kept no check values; such a store is brought to layout 2 when it is first opened for writing.
constexpr int kSchemaVersion = 2;
constexpr int kLegacySchemaVersion = 1;
enum Kind : int { kInt = 0, kFloat = 1, kString = 2 };

// The tables as SQLite keeps their text in the schema: a store holds exactly these and the key index.
const char* const kLegacyTableSql = "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";
// ALTER TABLE ... ADD COLUMN leaves exactly this text, so a migrated store and a new one look alike.
const char* const kTableSql =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value, crc INTEGER)";
// Rows whose check failed, kept as they were found; never overwritten, so each damaged copy stays.
const char* const kSetAsideTableSql =
    "CREATE TABLE prefs_damaged (key TEXT NOT NULL, kind, value, crc, found TEXT NOT NULL)";
const std::string kSetVersion = "PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";";
const std::string kCreateSchema = std::string("BEGIN IMMEDIATE;") + kTableSql + ";" + kSetAsideTableSql + ";" +
                                  kSetVersion + "COMMIT;";
const std::string kMigrateSchema = std::string("BEGIN IMMEDIATE;ALTER TABLE prefs ADD COLUMN crc INTEGER;") +
                                   kSetAsideTableSql + ";" + kSetVersion + "COMMIT;";
const char* const kGetSql = "SELECT kind, value, crc FROM prefs WHERE key = ?1";
const char* const kSetSql =
    "INSERT INTO prefs (key, kind, value, crc) VALUES (?1, ?2, ?3, ?4) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value, crc = excluded.crc";
const char* const kStampSql = "UPDATE prefs SET crc = ?2 WHERE key = ?1 AND crc IS NULL";
const char* const kSetAsideSql =
    "INSERT INTO prefs_damaged (key, kind, value, crc, found) "
    "SELECT key, kind, value, crc, strftime('%Y-%m-%d %H:%M:%S', 'now') FROM prefs WHERE key = ?1";
const char* const kDeleteSql = "DELETE FROM prefs WHERE key = ?1";
const char* const kDeleteAllSql = "DELETE FROM prefs";
const char* const kJournalSuffixes[] = {"-wal", "-shm", "-journal"};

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
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

bool IsRegular(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

long long SizeOf(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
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

// A file URI for SQLite: everything but plain characters percent-encoded.
std::string FileUri(const std::string& path) {
    static const char* const hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}

bool SyncPath(const std::string& path, int flags) {
    int fd = open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}

const char* TypeName(int type) {
    switch (type) {
        case SQLITE_INTEGER: return "a whole number";
        case SQLITE_FLOAT: return "a decimal number";
        case SQLITE_TEXT: return "text";
        case SQLITE_BLOB: return "binary data";
        default: return "no value";
    }
}

// A stored row as the game's value; why is set when it cannot be one.
std::optional<engine::PrefValue> Decode(sqlite3_stmt* s, int kindColumn, std::string& why) {
    const int valueColumn = kindColumn + 1;
    const int stored = sqlite3_column_type(s, valueColumn);
    if (sqlite3_column_type(s, kindColumn) != SQLITE_INTEGER) {
        why = "a value of an unknown kind";
        return std::nullopt;
    }
    const sqlite3_int64 kind = sqlite3_column_int64(s, kindColumn);
    switch (kind) {
        case kInt: {
            if (stored != SQLITE_INTEGER) break;
            sqlite3_int64 v = sqlite3_column_int64(s, valueColumn);
            if (v >= INT_MIN && v <= INT_MAX) return engine::PrefValue(static_cast<int>(v));
            why = "the whole number " + std::to_string(v) + ", too large for a 32-bit value";
            return std::nullopt;
        }
        case kFloat: {
            if (stored == SQLITE_NULL)  // SQLite keeps a NaN as NULL
                return engine::PrefValue(std::numeric_limits<float>::quiet_NaN());
            if (stored != SQLITE_FLOAT && stored != SQLITE_INTEGER) break;
            const double d = sqlite3_column_double(s, valueColumn);
            // Beyond a float's range the nearest float is an infinity; the cast alone would be undefined.
            if (d > FLT_MAX) return engine::PrefValue(std::numeric_limits<float>::infinity());
            if (d < -FLT_MAX) return engine::PrefValue(-std::numeric_limits<float>::infinity());
            return engine::PrefValue(static_cast<float>(d));
        }
        case kString:
            if (stored != SQLITE_TEXT) break;
            return engine::PrefValue(std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, valueColumn)),
                                                 static_cast<size_t>(sqlite3_column_bytes(s, valueColumn))));
        default: why = "a value of an unknown kind (" + std::to_string(kind) + ")"; return std::nullopt;
    }
    static const char* const kindNames[] = {"a whole number", "a decimal number", "text"};
    why = std::string(TypeName(stored)) + " where " + kindNames[kind] + " belongs";
    return std::nullopt;
}

// Runs one statement that yields a single text or number; false when it fails.
bool QueryOne(sqlite3* db, const char* sql, std::string& out, int& code) {
    sqlite3_stmt* s = nullptr;
    code = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    if (code == SQLITE_OK && (code = sqlite3_step(s)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(s, 0);
        out = text ? reinterpret_cast<const char*>(text) : "";
        code = SQLITE_OK;
    } else if (code == SQLITE_DONE) {
        out.clear();
        code = SQLITE_OK;
    }
    sqlite3_finalize(s);
    return code == SQLITE_OK;
}
}  // namespace

SqlitePrefs::Verdict SqlitePrefs::Damaged(const std::string& reason) {
    Verdict v;
    v.trouble = Trouble::Damaged;
    v.reason = reason;
    return v;
}

SqlitePrefs::Verdict SqlitePrefs::Unusable(const std::string& reason, const std::string& advice, bool readValues,
                                           bool immutable) {
    Verdict v;
    v.trouble = Trouble::Unusable;
    v.reason = reason;
    v.advice = advice;
    v.readValues = readValues;
    v.immutable = immutable;
    return v;
}

struct SqlitePrefs::Statements {
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* stamp = nullptr;
    sqlite3_stmt* setAside = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    ~Statements() {
        for (sqlite3_stmt* s : {get, set, stamp, setAside, remove, removeAll}) sqlite3_finalize(s);
    }
};

SqlitePrefs::SqlitePrefs(const std::string& dataFolder, int busyTimeoutMs, const std::string& noWriteReason)
    : folder_(dataFolder), busyTimeoutMs_(busyTimeoutMs) {
    if (dataFolder.empty()) {
        engine::Log::Error("No data folder is known, so preferences are kept in memory for this run");
        fallback_ = std::make_unique<engine::MemoryPrefs>();
        return;
    }
    path_ = (std::filesystem::path(dataFolder) / kFileName).string();
    if (!noWriteReason.empty()) {
        RunWithoutWriting(noWriteReason);
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(dataFolder, ec);  // a failure shows up as a file that cannot be made

    bool had[3];
    for (int i = 0; i < 3; ++i) had[i] = Exists(path_ + kJournalSuffixes[i]);
    Verdict verdict = Start();
    if (verdict.trouble == Trouble::Damaged) {
        if (!MoveAside(verdict.reason)) {
            fallback_ = std::make_unique<engine::MemoryPrefs>();
            return;
        }
        verdict = Start();
        if (verdict.trouble == Trouble::Damaged) {  // a second damaged file in its place: give up for this run
            engine::Log::Error("A fresh preference file " + path_ + " could not be made (" + verdict.reason +
                               "); preferences are kept in memory for this run");
            fallback_ = std::make_unique<engine::MemoryPrefs>();
            return;
        }
    }
    switch (verdict.trouble) {
        case Trouble::None: return;
        case Trouble::Busy:
            // Another process holds the file: it is not damaged, so leave it alone.
            engine::Log::Error("The preference file " + path_ + " is locked by another process (" + verdict.reason +
                               "); preferences are kept in memory for this run");
            fallback_ = std::make_unique<engine::MemoryPrefs>();
            return;
        default:
            RunInMemory(verdict);
            // The journal files SQLite made on the way (on a full disk, empty ones) are not left behind.
            // Only empty ones: a journal with frames holds writes, whoever made it.
            for (int i = 0; i < 2; ++i) {
                const std::string name = path_ + kJournalSuffixes[i];
                if (!had[i] && IsRegular(name) && (i == 1 || SizeOf(name) == 0) && SizeOf(path_ + "-wal") <= 0)
                    unlink(name.c_str());
            }
            return;
    }
}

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

SqlitePrefs::Verdict SqlitePrefs::Start() {
    struct stat st;
    if (lstat(path_.c_str(), &st) != 0) {
        if (errno != ENOENT)
            return Unusable(std::string("it cannot be looked at: ") + std::strerror(errno), FolderAdvice(), false);
        // Journals without their store belong to no store of ours: SQLite would replay them into a new one.
        std::vector<std::string> orphans;
        for (const char* suffix : kJournalSuffixes)
            if (Exists(path_ + suffix)) orphans.push_back(suffix);
        if (!orphans.empty()) {
            const std::string aside = AsideName(path_);
            for (const std::string& suffix : orphans) {
                std::error_code ec;
                std::filesystem::rename(path_ + suffix, aside + suffix, ec);
                if (ec)
                    return Unusable("the journal " + path_ + suffix +
                                        " stands where no store is and cannot be moved: " + ec.message(),
                                    "move it out of the folder and start the game again", false);
            }
            engine::Log::Warning("Journal files of a missing preference file stood in " + folder_ + "; moved them to " +
                                 aside + "-*");
        }
        Verdict made = CreateFresh();
        if (made.trouble != Trouble::None) return made;
    }
    Verdict verdict = Inspect();
    if (verdict.trouble != Trouble::None) return verdict;
    verdict = StrayFiles();
    if (verdict.trouble != Trouble::None) return verdict;
    verdict = Check(false);
    if (verdict.trouble != Trouble::None) return verdict;
    return OpenForWriting();
}

// Judges the file on the file system, before SQLite sees it: a FIFO or a device would block or mislead it.
SqlitePrefs::Verdict SqlitePrefs::Inspect() {
    struct stat st;
    if (stat(path_.c_str(), &st) != 0) return Damaged("it is a link to nothing");
    if (S_ISDIR(st.st_mode)) return Damaged("it is a directory, not a file");
    if (!S_ISREG(st.st_mode)) return Damaged("it is not a regular file");

    int fd = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == EACCES || error == EPERM)
            return Unusable(std::string("it cannot be read by this user: ") + std::strerror(error),
                            "give this user read and write access to it and its folder, and start the game again",
                            false);
        return Unusable(std::string("it cannot be opened: ") + std::strerror(error), FolderAdvice(), false);
    }
    unsigned char header[kSqliteHeaderSize];
    ssize_t got = 0;
    while (got < static_cast<ssize_t>(sizeof header)) {
        ssize_t n = read(fd, header + got, sizeof header - static_cast<size_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            close(fd);
            return Unusable(std::string("it cannot be read: ") + std::strerror(error), FolderAdvice(), false);
        }
        if (n == 0) break;
        got += n;
    }
    const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    close(fd);
    if (!regular) return Damaged("it is not a regular file");
    const std::string damage = SqliteHeaderDamage(header, static_cast<size_t>(got), st.st_size);
    if (!damage.empty()) return Damaged(damage);
    return {};
}

// Files beside the store that SQLite would use: a rollback journal never belongs to our WAL store, and a
// journal that is not a regular file cannot be one. Either would be replayed or fail on a write.
SqlitePrefs::Verdict SqlitePrefs::StrayFiles() {
    std::string stray;
    for (const char* suffix : kJournalSuffixes) {
        const std::string name = path_ + suffix;
        if (!Exists(name)) continue;
        if (std::string(suffix) == "-journal") {
            stray = "a stray rollback journal " + name + " stands beside it";
        } else if (!IsRegular(name)) {
            stray = "its journal " + name +
                    (std::filesystem::is_directory(name) ? " is a directory" : " is not a regular file");
        }
        if (!stray.empty()) break;
    }
    if (stray.empty()) return {};
    Verdict alone = Check(true);  // the main file alone: a damaged one goes aside with what stands beside it
    if (alone.trouble == Trouble::Damaged) return alone;
    return Unusable(stray, "if no copy of the game is running, move it out of the folder and start the game again",
                    alone.trouble == Trouble::None, true);
}

SqlitePrefs::Verdict SqlitePrefs::SqliteTrouble(const std::string& what, int code) {
    Verdict v;
    v.reason = what + (db_ ? std::string(": ") + sqlite3_errmsg(db_) : std::string(": ") + sqlite3_errstr(code));
    switch (code & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_RANGE: v.trouble = Trouble::Damaged; break;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: v.trouble = Trouble::Busy; break;
        default:
            v.trouble = Trouble::Unusable;
            v.advice = FolderAdvice();
            break;
    }
    Close();
    return v;
}

// A sound store that SQLite would only read: on a read-only file system, or a file this user may not write.
SqlitePrefs::Verdict SqlitePrefs::ReadOnly() {
    if (access(path_.c_str(), W_OK) != 0 && errno != EROFS)
        return Unusable(std::string("this user may not write it (") + std::strerror(errno) + ")",
                        "give this user write access to it and start the game again");
    return Unusable("it can be read but not written", FolderAdvice());
}

// Checks the file through a read-only connection, so that a damaged file (and its journal) is never
// changed by the check. immutable: the main file alone, without locks or the journals beside it.
SqlitePrefs::Verdict SqlitePrefs::Check(bool immutable) {
    const int flags = SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0);
    const std::string name = immutable ? FileUri(path_) + "?immutable=1" : path_;
    int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) return SqliteTrouble("it cannot be opened", rc);
    sqlite3_extended_result_codes(db_, 0);
    sqlite3_busy_timeout(db_, busyTimeoutMs_);
    Verdict verdict = CheckOpened();
    if (verdict.trouble == Trouble::None) {
        const long long walSize = SizeOf(path_ + "-wal");
        std::string pages, pageSize;
        int code = SQLITE_OK;
        if (!QueryOne(db_, "PRAGMA page_count", pages, code) || !QueryOne(db_, "PRAGMA page_size", pageSize, code))
            return SqliteTrouble("its size cannot be read", code);
        // Without journal frames the file holds every page: a shorter or longer one lost or gained bytes.
        const long long expected = std::stoll(pages) * std::stoll(pageSize);
        const long long actual = SizeOf(path_);
        if ((immutable || walSize <= 0) && actual != expected)
            verdict = Damaged("its length of " + std::to_string(actual) + " bytes does not match its " + pages +
                              " pages of " + pageSize + " bytes");
    }
    Close();
    return verdict;
}

SqlitePrefs::Verdict SqlitePrefs::CheckOpened() {
    std::string text;
    int code = SQLITE_OK;
    if (!QueryOne(db_, "PRAGMA user_version", text, code)) return SqliteTrouble("it cannot be read", code);
    const bool legacy = text == std::to_string(kLegacySchemaVersion);
    if (!legacy && text != std::to_string(kSchemaVersion))
        return Damaged("it is not a preference file of this game (layout " + text + ")");

    // Exactly our tables and the key index: any other object (a trigger, a view, an index on an
    // expression) runs code of someone else's on our reads and writes.
    using Entry = std::tuple<std::string, std::string, std::string, std::string>;
    std::vector<Entry> entries;
    sqlite3_stmt* s = nullptr;
    code = sqlite3_prepare_v2(db_, "SELECT type, name, tbl_name, coalesce(sql, '') FROM sqlite_schema ORDER BY rowid",
                              -1, &s, nullptr);
    while (code == SQLITE_OK && (code = sqlite3_step(s)) == SQLITE_ROW) {
        auto column = [&](int i) {
            const unsigned char* t = sqlite3_column_text(s, i);
            return std::string(t ? reinterpret_cast<const char*>(t) : "");
        };
        entries.emplace_back(column(0), column(1), column(2), column(3));
        code = SQLITE_OK;
    }
    sqlite3_finalize(s);
    if (code != SQLITE_DONE) return SqliteTrouble("its layout cannot be read", code);
    bool table = false, index = false, setAside = false;
    for (const Entry& e : entries) {
        const auto& [type, name, owner, sql] = e;
        if (type == "table" && name == "prefs" && !table) {
            if (sql != (legacy ? kLegacyTableSql : kTableSql))
                return Damaged("its preference table has the wrong layout");
            table = true;
        } else if (type == "index" && name == "sqlite_autoindex_prefs_1" && owner == "prefs" && sql.empty() && !index) {
            index = true;
        } else if (type == "table" && name == "prefs_damaged" && !legacy && !setAside) {
            if (sql != kSetAsideTableSql) return Damaged("its table of damaged values has the wrong layout");
            setAside = true;
        } else {
            return Damaged("it holds the " + type + " '" + name.substr(0, 60) +
                           "', which is not part of a preference file");
        }
    }
    if (!table || !index) return Damaged("its preference table is missing");
    if (!legacy && !setAside) return Damaged("its table of damaged values is missing");

    // The whole check, not the quick one: a store that is written into must be sound in every page.
    s = nullptr;
    code = sqlite3_prepare_v2(db_, "PRAGMA integrity_check(5)", -1, &s, nullptr);
    std::string verdict;
    while (code == SQLITE_OK && (code = sqlite3_step(s)) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(s, 0);
        if (!verdict.empty()) verdict += "; ";
        for (const char* c = t ? reinterpret_cast<const char*>(t) : ""; *c; ++c) verdict += *c == '\n' ? ' ' : *c;
        code = SQLITE_OK;
    }
    sqlite3_finalize(s);
    if (code != SQLITE_DONE) return SqliteTrouble("it cannot be read", code);
    if (verdict != "ok") return Damaged("its integrity check failed: " + verdict.substr(0, 300));
    return {};
}

SqlitePrefs::Verdict SqlitePrefs::OpenForWriting() {
    auto failed = [&](const std::string& what, int code) { return SqliteTrouble(what, code); };

    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) return failed("it cannot be opened for writing", rc);
    sqlite3_extended_result_codes(db_, 0);
    sqlite3_busy_timeout(db_, busyTimeoutMs_);
    // SQLite opens a file this user may not write read-only, without a word; every write would then fail.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        Close();
        return ReadOnly();
    }
    // Takes the write lock once, so a store that cannot be written now says so here and not on a later write.
    // A store of the older layout gets its column of check values in the same step.
    std::string layout;
    int code = SQLITE_OK;
    if (!QueryOne(db_, "PRAGMA user_version", layout, code)) return failed("it cannot be read", code);
    const bool legacy = layout == std::to_string(kLegacySchemaVersion);
    rc = sqlite3_exec(db_, legacy ? kMigrateSchema.c_str() : "BEGIN IMMEDIATE; COMMIT;", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return failed("it cannot be written", rc);
    }
    if (legacy) engine::Log::Info("The preference file " + path_ + " now keeps a check value with each value");

    // WAL keeps a committed write safe when the process dies; FULL also syncs it to the disk. Stores made
    // by this game are in WAL mode from the start; one from an older version is switched now.
    std::string mode;
    if (!QueryOne(db_, "PRAGMA journal_mode = WAL", mode, code)) return failed("its journal cannot be set up", code);
    if (mode != "wal")
        engine::Log::Warning("The preference file " + path_ + " could not use a write-ahead journal; it uses '" + mode +
                             "'");
    sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);

    auto statements = std::make_unique<Statements>();
    struct {
        const char* sql;
        sqlite3_stmt** into;
    } wanted[] = {{kGetSql, &statements->get},       {kSetSql, &statements->set},
                  {kStampSql, &statements->stamp},   {kSetAsideSql, &statements->setAside},
                  {kDeleteSql, &statements->remove}, {kDeleteAllSql, &statements->removeAll}};
    for (auto& w : wanted) {
        rc = sqlite3_prepare_v3(db_, w.sql, -1, SQLITE_PREPARE_PERSISTENT, w.into, nullptr);
        if (rc != SQLITE_OK) {
            statements.reset();
            return failed("its statements cannot be prepared", rc);
        }
    }
    statements_ = std::move(statements);
    return {};
}

// Makes a whole new store under a temporary name and renames it into place: a start killed at any
// moment leaves no store or a complete one, never a half-made file with a hot journal.
SqlitePrefs::Verdict SqlitePrefs::CreateFresh() {
    const std::string temp = path_ + ".new";
    auto removeTemp = [&] {
        unlink(temp.c_str());
        for (const char* suffix : kJournalSuffixes) unlink((temp + suffix).c_str());
    };
    removeTemp();  // what a start stopped midway left: it never held a value
    auto failed = [&](const std::string& what, int code) {
        Verdict v = SqliteTrouble("a new preference file cannot be made (" + what + ")", code);
        v.trouble = Trouble::Unusable;
        v.readValues = false;
        removeTemp();
        return v;
    };
    int rc = sqlite3_open_v2(temp.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return failed("it cannot be created", rc);
    sqlite3_extended_result_codes(db_, 0);
    rc = sqlite3_exec(db_, kCreateSchema.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failed("the table cannot be made", rc);
    std::string mode;
    int code = SQLITE_OK;
    if (!QueryOne(db_, "PRAGMA journal_mode = WAL", mode, code)) return failed("its journal cannot be set up", code);
    Close();
    if (Exists(temp + "-wal") || Exists(temp + "-journal")) {
        removeTemp();
        return Unusable("a new preference file cannot be made (its journal was not completed)", FolderAdvice(), false);
    }
    if (!SyncPath(temp, O_RDONLY)) {
        const std::string why = std::strerror(errno);
        removeTemp();
        return Unusable("a new preference file cannot be made (" + why + ")", FolderAdvice(), false);
    }
    // Never over a file that appeared meanwhile: that one is judged like any other.
    if (renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path_.c_str(), RENAME_NOREPLACE) != 0) {
        const int error = errno;
        if (error == EINVAL || error == ENOSYS) {  // a file system without no-replace renames
            const bool linked = link(temp.c_str(), path_.c_str()) == 0;
            const int linkError = errno;
            removeTemp();
            if (!linked && linkError != EEXIST)
                return Unusable(std::string("a new preference file cannot be made (") + std::strerror(linkError) + ")",
                                FolderAdvice(), false);
        } else {
            removeTemp();
            if (error != EEXIST)
                return Unusable(std::string("a new preference file cannot be made (") + std::strerror(error) + ")",
                                FolderAdvice(), false);
        }
    }
    SyncPath(folder_, O_RDONLY | O_DIRECTORY);
    return {};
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
    for (const char* suffix : kJournalSuffixes) {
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

void SqlitePrefs::RunInMemory(const Verdict& verdict) {
    fallback_ = std::make_unique<engine::MemoryPrefs>();
    int read = -1;
    if (verdict.readValues) {
        if (!verdict.immutable) read = ReadValuesInto(*fallback_, false);
        if (read < 0 && Check(true).trouble == Trouble::None) read = ReadValuesInto(*fallback_, true);
    }
    std::string message = "The preference file " + path_ + " cannot be used now: " + verdict.reason +
                          ". It is left as it is; " + verdict.advice + ". This run plays on ";
    message += read >= 0 ? "the " + std::to_string(read) + (read == 1 ? " value" : " values") + " read from it"
                         : std::string("defaults");
    message += " and keeps its changes in memory only";
    engine::Log::Error(message);
}

// Judged on the file system only: whatever the file is, it is neither moved nor written this run.
void SqlitePrefs::RunWithoutWriting(const std::string& reason) {
    const bool readable = Exists(path_) && Inspect().trouble == Trouble::None;
    RunInMemory(
        Unusable(reason, "give this user read and write access to " + folder_ + " and start the game again", readable));
}

int SqlitePrefs::ReadValuesInto(engine::MemoryPrefs& memory, bool immutable) {
    const int flags = SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0);
    const std::string name = immutable ? FileUri(path_) + "?immutable=1" : path_;
    sqlite3* db = nullptr;
    int count = -1;
    if (sqlite3_open_v2(name.c_str(), &db, flags, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, busyTimeoutMs_);
        sqlite3_stmt* s = nullptr;
        // A store of the older layout has no check values to compare.
        if (sqlite3_prepare_v2(db, "SELECT key, kind, value, crc FROM prefs", -1, &s, nullptr) != SQLITE_OK)
            sqlite3_prepare_v2(db, "SELECT key, kind, value, NULL FROM prefs", -1, &s, nullptr);
        if (s) {
            std::vector<std::pair<std::string, engine::PrefValue>> values;
            std::vector<std::string> damaged;
            int rc;
            while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
                std::string why;
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
                if (!text) continue;
                std::string key(text, static_cast<size_t>(sqlite3_column_bytes(s, 0)));
                auto value = Decode(s, 1, why);
                const bool checked = sqlite3_column_type(s, 3) != SQLITE_NULL;
                if (value && (!checked || sqlite3_column_int64(s, 3) == RowCheck(key, *value)))
                    values.emplace_back(std::move(key), *value);
                else if (checked)
                    damaged.push_back(std::move(key));
            }
            if (rc == SQLITE_DONE) {
                for (auto& [key, value] : values) memory.Set(key, value);
                count = static_cast<int>(values.size());
                for (const std::string& key : damaged)
                    if (reportedDamage_.insert(key).second)
                        engine::Log::Error("The preference '" + key + "' in " + path_ +
                                           " is damaged (it does not match its check value); it reads as the default");
            }
        }
        sqlite3_finalize(s);
    }
    sqlite3_close_v2(db);
    return count;
}

// What the player can do about a folder that will not take the store now.
std::string SqlitePrefs::FolderAdvice() const {
    struct statvfs fs;
    if (statvfs(folder_.c_str(), &fs) == 0) {
        if (fs.f_flag & ST_RDONLY)
            return "its folder " + folder_ +
                   " is on a read-only file system; make it writable (or choose another folder with --data-dir) "
                   "and start the game again";
        if (static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize < 1024ull * 1024)
            return "the disk holding " + folder_ + " is full; free some space and start the game again";
    }
    if (access(folder_.c_str(), W_OK) != 0)
        return "this user may not write in " + folder_ + "; give it write access and start the game again";
    return "check that the disk has free space and that this user may read and write " + folder_ +
           ", then start the game again";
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
    if (!check) {  // written before rows had check values
        if (!value) {
            engine::Log::Error("The preference '" + key + "' in " + path_ + " holds " + why +
                               "; it reads as the default");
            return std::nullopt;
        }
        Stamp(key, *value);
        return value;
    }
    if (value && *check == RowCheck(key, *value)) return value;
    SetAside(key, value ? "it does not match its check value" : "it holds " + why);
    return std::nullopt;
}

// The row read as it stands is taken for sound (no check could say otherwise) and gets its check now.
// A failed stamp loses nothing: the row is checked again at its next read.
void SqlitePrefs::Stamp(const std::string& key, const engine::PrefValue& value) {
    sqlite3_stmt* s = statements_->stamp;
    StatementUse use(s);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(s, 2, RowCheck(key, value));
    sqlite3_step(s);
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
    sqlite3_bind_int64(s, 4, RowCheck(key, value));
    // Outside an explicit transaction the statement is its own transaction, committed when step returns.
    if (sqlite3_step(s) != SQLITE_DONE) ReportFailure("write", key);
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
