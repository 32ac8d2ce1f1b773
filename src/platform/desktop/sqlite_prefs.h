// The preference store on a desktop: typed values in the SQLite file prefs.sqlite in the data folder.
// Every write is its own committed transaction before the call returns; nothing is cached.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/backends.h"
#include "engine/prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace desktop {

class SqlitePrefs : public engine::PrefsStore {
public:
    static constexpr const char* kFileName = "prefs.sqlite";

    // Opens (or creates) the store in the folder. A file that cannot be opened or is damaged is moved
    // aside, never overwritten, and a fresh store starts; when no file can be used at all, the values of
    // this run are kept in memory only, with an error in the log.
    explicit SqlitePrefs(const std::string& dataFolder, int busyTimeoutMs = 2000);
    ~SqlitePrefs() override;
    SqlitePrefs(const SqlitePrefs&) = delete;
    SqlitePrefs& operator=(const SqlitePrefs&) = delete;

    std::optional<engine::PrefValue> Get(const std::string& key) override;
    void Set(const std::string& key, const engine::PrefValue& value) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;

    const std::string& path() const { return path_; }
    // False when the store fell back to memory because no file could be used.
    bool persistent() const { return db_ != nullptr; }

private:
    struct Statements;
    struct OpenResult {
        bool ok = false;
        bool busy = false;  // locked by another process: not damage
        std::string reason;
    };
    // Opens path_ and checks it; on failure says why and leaves nothing open.
    OpenResult Open();
    OpenResult Check();
    OpenResult Fail(const std::string& what, int code);
    bool ReadLayout(int& version, int& entries, int& code);
    void Close();
    bool MoveAside(const std::string& reason);
    void ReportFailure(const std::string& operation, const std::string& key);

    std::string path_;
    int busyTimeoutMs_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<Statements> statements_;
    std::unique_ptr<engine::MemoryPrefs> fallback_;
};

}  // namespace desktop
