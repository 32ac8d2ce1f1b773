// The preference store in a browser: typed values in the page's local storage, one entry per key under
// "pawlinko/<key>", each written before the call returns (local storage is synchronous, and the browser
// keeps it across reloads and closed tabs). Nothing is cached: a read always sees the last write.
// An entry that cannot be read (not one of the stored forms) is damaged: it is moved aside intact to
// "pawlinko-damaged/<key>" with a warning and reads as absent. A later damaged value of the same key goes
// to "pawlinko-damaged/<key>.2", ".3" and so on: nothing set aside is ever overwritten. (Past
// kMaxAsideCopies of one key a damaged value is not moved, and says so once; the key's next write
// replaces it.) A write the browser refuses (storage full, switched off or throwing) leaves the stored
// value as it is, says so in the log, holds the new value in memory for this visit, so the game goes on,
// and is counted as unkept, so the game tells the player.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/backends.h"

namespace web {

class LocalStoragePrefs : public engine::PrefsStore {
public:
    static constexpr const char* kPrefix = "pawlinko/";
    static constexpr const char* kDamagedPrefix = "pawlinko-damaged/";
    static constexpr int kMaxAsideCopies = 100;

    std::optional<engine::PrefValue> Get(const std::string& key) override;
    void Set(const std::string& key, const engine::PrefValue& value) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    // Writes the browser refused this visit (a write of the value it already holds loses nothing).
    int unkeptWrites() const override { return unkeptWrites_; }

    // The stored form of a value ("i:12", "f:0.5", "s:text") and back; nothing for a damaged entry.
    static std::string Encode(const engine::PrefValue& value);
    static std::optional<engine::PrefValue> Decode(const std::string& stored);

private:
    // The first name under which no damaged copy of key is kept yet; none past kMaxAsideCopies.
    static std::optional<std::string> FreeAsideName(const std::string& key);

    std::map<std::string, engine::PrefValue> unsaved_;  // values the browser refused to store
    // Damaged entries that could not be set aside, as they were read: said once, not on every read.
    std::map<std::string, std::string> stuck_;
    int unkeptWrites_ = 0;
};

}  // namespace web
