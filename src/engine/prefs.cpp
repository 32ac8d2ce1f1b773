// The preference facade over the world's store, and the in-memory store.
#include "engine/prefs.h"

#include "engine/world.h"

namespace engine {
namespace {
// Looks up the current world's store on each call instead of keeping a reference, so every read
// and write goes to whichever world is current at that moment.
PrefsStore& Store() { return World::Current().prefs(); }

template <class T>
T Read(const std::string& key, const T& defaultValue) {
    auto value = Store().Get(key);
    if (!value) return defaultValue;
    // get_if yields null when the stored type differs, and nothing is converted: after SetInt(key,
    // 3), GetFloat(key, 1.5f) returns 1.5.
    if (const T* typed = std::get_if<T>(&*value)) return *typed;
    return defaultValue;
}
}  // namespace

int Prefs::GetInt(const std::string& key, int defaultValue) { return Read<int>(key, defaultValue); }
float Prefs::GetFloat(const std::string& key, float defaultValue) { return Read<float>(key, defaultValue); }
std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Read<std::string>(key, defaultValue);
}
void Prefs::SetInt(const std::string& key, int value) { Store().Set(key, value); }
void Prefs::SetFloat(const std::string& key, float value) { Store().Set(key, value); }
void Prefs::SetString(const std::string& key, const std::string& value) { Store().Set(key, value); }
// Tests presence whatever the type, so it can be true for a key that GetInt still reads as its
// default.
bool Prefs::HasKey(const std::string& key) { return Store().Get(key).has_value(); }
void Prefs::DeleteKey(const std::string& key) { Store().DeleteKey(key); }
void Prefs::DeleteAll() { Store().DeleteAll(); }
void Prefs::Save() { Store().Save(); }
int Prefs::UnkeptWrites() { return Store().unkeptWrites(); }

std::optional<PrefValue> MemoryPrefs::Get(const std::string& key) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void MemoryPrefs::Set(const std::string& key, const PrefValue& value) {
    // Replaces the type along with the value.
    values_[key] = value;
    // Counts calls, not changes: storing an equal value again still adds one, while deletions add
    // nothing.
    ++writes_;
}

}  // namespace engine
