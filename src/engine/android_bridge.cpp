// The Android bridge facade and the intent's extras.
#include "engine/android_bridge.h"

namespace engine {
namespace {
// Process-wide: the installed bridge (none on a desktop); a test installs its recorder and puts the one
// before it back.
AndroidBridge* g_bridge = nullptr;
}  // namespace

void AndroidIntent::putExtra(const std::string& name, ExtraValue value) {
    for (Extra& extra : extras) {
        if (extra.name == name) {
            extra.value = std::move(value);
            return;
        }
    }
    extras.push_back({name, std::move(value)});
}

// The result points into the extras vector: a later putExtra of a new name may reallocate it and
// leave the pointer dangling, so use it before changing the intent.
const AndroidIntent::ExtraValue* AndroidIntent::FindExtra(const std::string& name) const {
    for (const Extra& extra : extras)
        if (extra.name == name) return &extra.value;
    return nullptr;
}

std::string AndroidIntent::TextExtra(const std::string& name) const {
    const ExtraValue* value = FindExtra(name);
    const std::string* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : "";
}

AndroidBridge* Android::Install(AndroidBridge* bridge) {
    AndroidBridge* previous = g_bridge;
    g_bridge = bridge;
    return previous;
}

AndroidBridge* Android::Bridge() { return g_bridge; }

}  // namespace engine
