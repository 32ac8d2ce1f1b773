// Judging the preference file before anything is written to it: on the file system first (a FIFO or a
// device would block or mislead SQLite), then through read-only connections, so that a damaged file
// (and its journal) is never changed by the check.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <tuple>
#include <vector>

#include "platform/desktop/sqlite_prefs.h"
#include "platform/desktop/store_files.h"
#include "platform/desktop/store_header.h"
#include "platform/desktop/store_sql.h"

namespace desktop {

using namespace store_files;
using namespace store_sql;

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

}  // namespace desktop
