// The preference store on a desktop: typed values in the SQLite file prefs.sqlite in the data folder.
// Every write is its own committed transaction before the call returns; nothing is cached. Save (at the
// end of each level, and on closing) folds the write-ahead journal into the file, so a damaged journal
// frame can cost only what was written since.
//
// Each row carries a check value (row_check.h). A row whose check fails (or that has none) reads as its
// default, is named once in the log and moves to the table prefs_damaged as it was found; a store written
// before check values existed gets one on every row as it is first opened for writing.
//
// At start the file is judged before anything is written to it:
// - ours and sound (a regular file, a header SQLite reads and writes, exactly our tables, a thorough
//   integrity check): it is used;
// - damaged or foreign (anything else that is not a preference file of this game): it is moved aside
//   whole, with its journals, and a fresh store starts with every row of it that still passes its check;
//   but when the main file alone is sound and only its write-ahead journal spoils it (a journal that
//   does not fit the file, or one damaged after a save had copied it into the file and was cut short
//   before emptying it), only the journal is set aside and the store goes on from the file;
// - sound but unusable now (a full disk, a read-only folder, a file this user may read but not write, a
//   stray journal beside it, another process holding it): it is left exactly as it is, the log says what
//   is wrong and what to do, and this run plays on the values read from it (or on defaults) in memory only.
// A new store is made complete under a temporary name and renamed into place, so a first start killed
// at any moment leaves either no store or a whole one.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/backends.h"
#include "engine/prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace desktop {

class SqlitePrefs : public engine::PrefsStore {
public:
    static constexpr const char* kFileName = "prefs.sqlite";
    static constexpr int kBusyTimeoutMs = 2000;  // how long a write waits for another connection's lock

    // noWriteReason: when set, this run may not write the store (say, its folder could not be locked
    // against a second copy): the file is only read, never changed or moved, and the run plays on its
    // values in memory; the log says so once, with this reason.
    explicit SqlitePrefs(const std::string& dataFolder, int busyTimeoutMs = kBusyTimeoutMs,
                         const std::string& noWriteReason = "");
    ~SqlitePrefs() override;
    SqlitePrefs(const SqlitePrefs&) = delete;
    SqlitePrefs& operator=(const SqlitePrefs&) = delete;

    std::optional<engine::PrefValue> Get(const std::string& key) override;
    void Set(const std::string& key, const engine::PrefValue& value) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    // Folds the journal into the main file and empties it (also done when the store is closed).
    void Save() override;

    const std::string& path() const { return path_; }
    // False when this run keeps its values in memory because the file could not be used.
    bool persistent() const { return db_ != nullptr; }
    // Writes this run could not keep: refused by the file, or held in memory only because it cannot be
    // used now (a write of the value it already holds loses nothing and is not counted).
    int unkeptWrites() const override { return unkeptWrites_; }

private:
    struct Statements;
    enum class Trouble { None, Damaged, Unusable, Busy };
    struct Verdict {
        Trouble trouble = Trouble::None;
        std::string reason;      // what is wrong, for the log
        std::string advice;      // what the player can do (unusable files only)
        bool readValues = true;  // an unusable file whose values may still be read
        bool immutable = false;  // read them from the main file alone, ignoring the files beside it
    };

    static Verdict Damaged(const std::string& reason);
    static Verdict Unusable(const std::string& reason, const std::string& advice, bool readValues = true,
                            bool immutable = false);
    Verdict Start();
    Verdict Inspect();
    Verdict StrayFiles();
    Verdict Check(bool immutable);
    Verdict CheckOpened();
    Verdict OpenForWriting();
    Verdict CreateFresh();
    Verdict SqliteTrouble(const std::string& what, int code);
    Verdict ReadOnly();
    void Close();
    int PrepareStatements();  // an SQLite result code
    bool MoveAside(const std::string& reason, const std::string& kept);
    bool SetJournalAside(const std::string& said);
    void RunInMemory(const Verdict& verdict);
    void RunWithoutWriting(const std::string& reason);
    int ReadValuesInto(engine::MemoryPrefs& memory, bool immutable);
    std::string FolderAdvice() const;
    void ReportFailure(const std::string& operation, const std::string& key);
    void SetAside(const std::string& key, const std::string& why);

    std::string folder_;
    std::string path_;
    int busyTimeoutMs_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<Statements> statements_;
    std::unique_ptr<engine::MemoryPrefs> fallback_;
    std::set<std::string> reportedDamage_;  // keys whose damage the log has named this run
    // The sound rows of a damaged file, on their way into the fresh store that replaces it.
    std::vector<std::pair<std::string, engine::PrefValue>> carried_;
    int unkeptWrites_ = 0;
};

}  // namespace desktop
