// Opening the SQLite preference store at start: the file is judged (sqlite_prefs_checks.cpp) and only a
// sound store of ours is ever opened for writing; a damaged or foreign file is renamed aside, never
// rewritten, and a fresh store is made whole under a temporary name; a store that cannot be used now is
// left as it is and the run plays on its values in memory.
#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/log.h"
#include "platform/desktop/row_check.h"
#include "platform/desktop/sqlite_prefs.h"
#include "platform/desktop/sqlite_prefs_statements.h"
#include "platform/desktop/store_files.h"
#include "platform/desktop/store_journal.h"
#include "platform/desktop/store_salvage.h"
#include "platform/desktop/store_sql.h"

namespace desktop {

using namespace store_files;
using namespace store_sql;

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
    // A journal whose frames the file already holds, damaged since, goes aside before SQLite replays it.
    // (A save cut short after copying the journal's frames into the file, before emptying it, leaves
    // such a journal; SQLite would replay the frames before the damage, older pages over newer ones.)
    if (IsRegular(path_) && IsRegular(path_ + "-wal") && JournalDamagedAfterItsCopy(path_, path_ + "-wal"))
        SetJournalAside("The journal of the preference file " + path_ +
                        " has a damaged frame, and the file already holds every page of it");
    Verdict verdict = Start();
    // Damage that only the journal brings: the file alone is sound, and only what came since the last
    // save is lost.
    if (verdict.trouble == Trouble::Damaged &&
        SetJournalAside("The preference file " + path_ + " is damaged with its journal (" + verdict.reason +
                        ") but sound without it"))
        verdict = Start();
    if (verdict.trouble == Trouble::Damaged) {
        // What still passes its check is read before the file goes, and written into the fresh store.
        const SalvagedRows salvaged = SalvageRows(path_);
        std::string kept;
        if (salvaged.readable && salvaged.sound.empty())
            kept = "; none of its values could be kept";
        else if (salvaged.readable)
            kept = "; " + std::to_string(salvaged.sound.size()) + " of its values " +
                   (salvaged.sound.size() == 1 ? "passes its check and is" : "pass their checks and are") +
                   " kept in it";
        carried_ = salvaged.sound;
        const bool moved = MoveAside(verdict.reason, kept);
        if (!moved) {
            carried_.clear();
            fallback_ = std::make_unique<engine::MemoryPrefs>();
            return;
        }
        verdict = Start();
        carried_.clear();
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
    // A store of the older layout gets its column of check values, and a check on every row, in the same
    // transaction; so does a store that an older build brought to this layout without checking every row.
    std::string layout;
    int code = SQLITE_OK;
    if (!QueryOne(db_, "PRAGMA user_version", layout, code)) return failed("it cannot be read", code);
    const bool legacy = layout == std::to_string(kLegacySchemaVersion);
    const bool unchecked = legacy || !EveryRowChecked(db_);
    rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && legacy) rc = sqlite3_exec(db_, kMigrateSchema.c_str(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && unchecked) rc = StampUncheckedRows(db_);
    if (rc == SQLITE_OK && unchecked) rc = sqlite3_exec(db_, kMarkEveryRowChecked.c_str(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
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

    rc = PrepareStatements();
    if (rc != SQLITE_OK) return failed("its statements cannot be prepared", rc);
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
    if (!carried_.empty()) {
        rc = CarryInto(db_, carried_);
        if (rc != SQLITE_OK) return failed("the values of the damaged one cannot be kept", rc);
    }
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

bool SqlitePrefs::MoveAside(const std::string& reason, const std::string& kept) {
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
                         " and started a fresh store" + kept);
    return true;
}

// Sets the write-ahead journal (and its index) aside when the file alone is sound, and the store plays
// on the file: what is said leads the warning.
bool SqlitePrefs::SetJournalAside(const std::string& said) {
    const std::string wal = path_ + "-wal";
    if (!IsRegular(wal) || SizeOf(wal) <= 0 || Check(true).trouble != Trouble::None) return false;
    const std::string aside = AsideName(path_);
    std::error_code ec;
    std::filesystem::rename(wal, aside + "-wal", ec);
    if (ec) return false;
    if (Exists(path_ + "-shm")) std::filesystem::rename(path_ + "-shm", aside + "-shm", ec);
    engine::Log::Warning(said + "; moved the journal to " + aside + "-wal, and the store goes on from the file alone");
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
            std::vector<std::pair<std::string, std::string>> damaged;  // key, why
            // In a store marked as checked throughout, a row without a check has been changed since.
            const bool everyRowChecked = EveryRowChecked(db);
            int rc;
            while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
                std::string why;
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
                if (!text) continue;
                std::string key(text, static_cast<size_t>(sqlite3_column_bytes(s, 0)));
                auto value = Decode(s, 1, why);
                const bool checked = sqlite3_column_type(s, 3) != SQLITE_NULL;
                if (value && (checked ? sqlite3_column_int64(s, 3) == RowCheck(key, *value) : !everyRowChecked))
                    values.emplace_back(std::move(key), *value);
                else if (checked)
                    damaged.emplace_back(std::move(key), "it does not match its check value");
                else if (value)
                    damaged.emplace_back(std::move(key), "it has no check value");
            }
            if (rc == SQLITE_DONE) {
                for (auto& [key, value] : values) memory.Set(key, value);
                count = static_cast<int>(values.size());
                for (const auto& [key, why] : damaged)
                    if (reportedDamage_.insert(key).second)
                        engine::Log::Error("The preference '" + key + "' in " + path_ + " is damaged (" + why +
                                           "); it reads as the default");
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

}  // namespace desktop
