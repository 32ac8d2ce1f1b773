// A preference store that keeps impossible stored numbers from the game: each read of a number is checked
// against the limit its key has (if any). Outside it the read gives the nearest bound, or nothing (so the
// caller's default) where no bound is a sensible value, as for an enumeration. NaN is never in range.
// What was out of range is said once per key, in the log; nothing is written back.
//
// Use:   engine::LimitedPrefs prefs(sqliteStore, [](const std::string& key) -> std::optional<PrefLimit> {...});
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "engine/backends.h"

namespace engine {

struct PrefLimit {
    double lo;
    double hi;
    bool clamp;  // true: an outside value reads as the nearest bound; false: as the caller's default
};

using PrefLimitOf = std::function<std::optional<PrefLimit>(const std::string& key)>;

class LimitedPrefs : public PrefsStore {
public:
    LimitedPrefs(PrefsStore& inner, PrefLimitOf limitOf) : inner_(inner), limitOf_(std::move(limitOf)) {}

    std::optional<PrefValue> Get(const std::string& key) override;
    void Set(const std::string& key, const PrefValue& value) override { inner_.Set(key, value); }
    void DeleteKey(const std::string& key) override { inner_.DeleteKey(key); }
    void DeleteAll() override { inner_.DeleteAll(); }
    void Save() override { inner_.Save(); }
    int unkeptWrites() const override { return inner_.unkeptWrites(); }

private:
    void Report(const std::string& key, const std::string& value, const PrefLimit& limit, const std::string& reads);

    PrefsStore& inner_;
    PrefLimitOf limitOf_;
    std::set<std::string> reported_;
};

}  // namespace engine
