// The remote configuration facade and the value store every backend shares.
#include "engine/remote_config.h"

namespace engine {
namespace {
// Process-wide: the installed service (the HTTP one, the browser's fetch, or a test's fake), which puts
// the one before it back when it goes.
RemoteConfigService* g_service = nullptr;
int g_nextSubscription = 1;  // process-wide, so an old id never names another service's handler
}  // namespace

std::optional<std::string> RemoteConfigService::String(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    // A bool under this key gives null here, so a wrong type looks the same to the caller as a
    // missing key.
    if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::nullopt;
}

std::optional<bool> RemoteConfigService::Bool(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (const auto* b = std::get_if<bool>(&it->second)) return *b;
    return std::nullopt;
}

int RemoteConfigService::Subscribe(Handler handler) {
    // Ids start at 1, which leaves 0 free for RemoteConfig::Subscribe to mean that no service was
    // installed.
    const int id = g_nextSubscription++;
    handlers_.emplace_back(id, std::move(handler));
    return id;
}

void RemoteConfigService::Unsubscribe(int subscription) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
        if (it->first == subscription) {
            // The erase invalidates the iterator, so the loop must end here; ids are unique, so
            // there is no second match to look for.
            handlers_.erase(it);
            return;
        }
    }
}

void RemoteConfigService::Apply(RemoteValues values) {
    // A key that is not in the new set is gone, not kept from the old one. The swap comes before
    // the handlers, so they read the new values.
    values_ = std::move(values);
    auto handlers = handlers_;  // a handler may subscribe or unsubscribe while it runs
    // As the loop runs over the copy, a handler removed during the round is still called in it,
    // and one added waits for the next Apply.
    for (auto& [id, handler] : handlers)
        if (handler) handler();
}

RemoteConfigService* RemoteConfig::Install(RemoteConfigService* service) {
    RemoteConfigService* previous = g_service;
    g_service = service;
    return previous;
}

RemoteConfigService* RemoteConfig::Installed() { return g_service; }

std::string RemoteConfig::GetString(const std::string& key, const std::string& defaultValue) {
    if (!g_service) return defaultValue;
    return g_service->String(key).value_or(defaultValue);
}

bool RemoteConfig::GetBool(const std::string& key, bool defaultValue) {
    if (!g_service) return defaultValue;
    return g_service->Bool(key).value_or(defaultValue);
}

int RemoteConfig::Subscribe(RemoteConfigService::Handler handler) {
    return g_service ? g_service->Subscribe(std::move(handler)) : 0;
}

void RemoteConfig::Unsubscribe(int subscription) {
    // The id goes to the service installed now. If that is not the one that gave it, nothing
    // matches and the handler stays with the earlier service.
    if (g_service && subscription != 0) g_service->Unsubscribe(subscription);
}

void RemoteConfig::Poll() {
    if (g_service) g_service->Poll();
}

}  // namespace engine
