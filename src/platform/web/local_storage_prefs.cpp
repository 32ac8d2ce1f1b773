// Preferences in local storage.
#include "platform/web/local_storage_prefs.h"

#include <emscripten.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/log.h"

namespace web {
namespace {

// Each returns as the call ends; storage errors (switched off, quota) come back as a status.
EM_JS(char*, storage_get, (const char* key), {
    try {
        var v = window.localStorage.getItem(UTF8ToString(key));
        // A missing key and a storage error both come back as null, so the caller cannot tell them
        // apart. An empty stored string is different: it returns a buffer holding just the
        // terminator.
        if (v === null) return 0;
        // lengthBytesUTF8 leaves out the terminating zero, hence the extra byte. The buffer comes
        // from the C heap and belongs to the caller, which must free it.
        var n = lengthBytesUTF8(v) + 1;
        var p = _malloc(n);
        stringToUTF8(v, p, n);
        return p;
    } catch (e) {
        return 0;
    }
});
EM_JS(int, storage_set, (const char* key, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});
EM_JS(int, storage_remove, (const char* key), {
    try {
        // removeItem does not throw for a key that is absent, so deleting nothing also counts as
        // success.
        window.localStorage.removeItem(UTF8ToString(key));
        return 1;
    } catch (e) {
        return 0;
    }
});
EM_JS(int, storage_remove_prefix, (const char* prefix), {
    try {
        var p = UTF8ToString(prefix);
        // Names are gathered first and removed afterwards: removing during the loop would shift
        // the indexes and make key(i) skip entries.
        var doomed = [];
        for (var i = 0; i < window.localStorage.length; i++) {
            var k = window.localStorage.key(i);
            if (k !== null && k.startsWith(p)) doomed.push(k);
        }
        doomed.forEach(function(k) { window.localStorage.removeItem(k); });
        return 1;
    } catch (e) {
        return 0;
    }
});

std::optional<std::string> Read(const std::string& key) {
    char* raw = storage_get(key.c_str());
    if (!raw) return std::nullopt;
    std::string out(raw);
    // Releases the buffer storage_get allocated, once its text has been copied into out.
    std::free(raw);
    return out;
}

}  // namespace

std::string LocalStoragePrefs::Encode(const engine::PrefValue& value) {
    if (const int* i = std::get_if<int>(&value)) return "i:" + std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) {
        char buffer[32];
        // Nine significant digits are enough for any finite float to read back as the same value:
        // 0.1f is stored as "f:0.100000001".
        std::snprintf(buffer, sizeof buffer, "f:%.9g", static_cast<double>(*f));
        return buffer;
    }
    return "s:" + std::get<std::string>(value);
}

std::optional<engine::PrefValue> LocalStoragePrefs::Decode(const std::string& stored) {
    if (stored.size() < 2 || stored[1] != ':') return std::nullopt;
    const std::string body = stored.substr(2);
    // Text is taken as it is, so "s:" is a valid empty string, while "i:" and "f:" without a
    // number are damaged.
    if (stored[0] == 's') return engine::PrefValue(body);
    if (body.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    if (stored[0] == 'i') {
        const long long v = std::strtoll(body.c_str(), &end, 10);
        // The whole body must be a number within int's range: "12x" stops at the x, and
        // "3000000000" fits a long long but not an int, so both are refused.
        if (errno != 0 || *end != '\0' || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return std::nullopt;
        return engine::PrefValue(static_cast<int>(v));
    }
    if (stored[0] == 'f') {
        const float v = std::strtof(body.c_str(), &end);
        // A number too large for a float, such as "1e99", comes back from strtof as infinity and
        // is refused here, as is a stored "nan".
        if (*end != '\0' || !std::isfinite(v)) return std::nullopt;
        return engine::PrefValue(v);
    }
    return std::nullopt;
}

std::optional<std::string> LocalStoragePrefs::FreeAsideName(const std::string& key) {
    const std::string first = kDamagedPrefix + key;
    for (int n = 1; n <= kMaxAsideCopies; ++n) {
        // The first copy has no number: for the key "a" the names tried are "pawlinko-damaged/a",
        // then "pawlinko-damaged/a.2", up to ".100".
        const std::string candidate = n == 1 ? first : first + "." + std::to_string(n);
        if (!Read(candidate)) return candidate;
    }
    return std::nullopt;
}

std::optional<engine::PrefValue> LocalStoragePrefs::Get(const std::string& key) {
    // Values held in memory come first, since storage may still have the older value that the
    // refused write was meant to replace.
    auto unsaved = unsaved_.find(key);
    if (unsaved != unsaved_.end()) return unsaved->second;
    const std::string name = kPrefix + key;
    std::optional<std::string> stored = Read(name);
    if (!stored) return std::nullopt;
    if (std::optional<engine::PrefValue> value = Decode(*stored)) return value;
    // The same damaged entry that could not be moved before: said once, and not looked for a name again.
    auto stuck = stuck_.find(key);
    // The text is compared too, so an entry damaged in a different way since then gets a fresh
    // attempt.
    if (stuck != stuck_.end() && stuck->second == *stored) return std::nullopt;
    // Set aside intact under a name of its own, never over an earlier one: the next write of the key
    // starts afresh.
    const std::optional<std::string> aside = FreeAsideName(key);
    // The copy is written before the original is removed, so a failure at either step leaves the
    // damaged text in storage. If only the removal fails, stuck_ keeps later reads from making
    // another copy of the same text.
    if (aside && storage_set(aside->c_str(), stored->c_str()) && storage_remove(name.c_str())) {
        stuck_.erase(key);
        engine::Log::Warning("The stored preference '" + key + "' is damaged; moved it to " + *aside +
                             " and reading the default");
    } else {
        stuck_[key] = *stored;
        engine::Log::Warning("The stored preference '" + key + "' is damaged and could not be moved aside; "
                             "reading the default");
    }
    return std::nullopt;
}

void LocalStoragePrefs::Set(const std::string& key, const engine::PrefValue& value) {
    const std::string name = kPrefix + key;
    const std::string encoded = Encode(value);
    if (storage_set(name.c_str(), encoded.c_str())) {
        // Get looks in unsaved_ first, so a value left there would hide the one just stored. The
        // write also replaced any damaged entry, so its stuck_ record goes as well.
        unsaved_.erase(key);
        stuck_.erase(key);
        return;
    }
    // Read back to see whether anything was lost: if storage already holds exactly this text, the
    // refusal is not counted.
    if (Read(name) != encoded) ++unkeptWrites_;
    // Tested before the value is added below, so a run of refused writes logs only its first. The
    // error can come again once unsaved_ has emptied.
    if (unsaved_.empty())
        engine::Log::Error("The browser refused to store the preference '" + key +
                           "' (storage full or switched off); this visit's changes are kept in memory only");
    unsaved_[key] = value;
}

void LocalStoragePrefs::DeleteKey(const std::string& key) {
    // The copy in memory goes whatever storage answers, or Get would still return the deleted key.
    // If the removal is refused, the stored entry remains and can be read again.
    unsaved_.erase(key);
    stuck_.erase(key);
    if (!storage_remove((kPrefix + key).c_str())) {
        engine::Log::Error("Could not delete the preference '" + key + "' from the browser's storage");
        ++unkeptWrites_;
    }
}

void LocalStoragePrefs::DeleteAll() {
    unsaved_.clear();
    stuck_.clear();
    // The prefix ends in a slash, so "pawlinko-damaged/" entries do not match and the copies set
    // aside survive.
    if (!storage_remove_prefix(kPrefix)) {
        engine::Log::Error("Could not delete the preferences from the browser's storage");
        ++unkeptWrites_;
    }
}

}  // namespace web
