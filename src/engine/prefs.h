// The preference store as the game sees it: typed reads that each take a default, and writes that are
// committed before they return. A key stored with another type reads as the default.
#pragma once

#include <map>
#include <string>

#include "engine/backends.h"

namespace engine {

class Prefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Called when a level is over, so a damaged journal can cost at most the level in play.
    static void Save();
    // How many writes of this run could not be kept beyond it (see PrefsStore::unkeptWrites); what was
    // written still reads back for the rest of the run.
    static int UnkeptWrites();
};

// An in-memory store for tests and for runs that must leave nothing behind.
class MemoryPrefs : public PrefsStore {
public:
    std::optional<PrefValue> Get(const std::string& key) override;
    void Set(const std::string& key, const PrefValue& value) override;
    void DeleteKey(const std::string& key) override { values_.erase(key); }
    void DeleteAll() override { values_.clear(); }
    void Save() override { ++saves_; }
    int writes() const { return writes_; }
    int saves() const { return saves_; }

private:
    std::map<std::string, PrefValue> values_;
    int writes_ = 0;
    int saves_ = 0;
};

}  // namespace engine
