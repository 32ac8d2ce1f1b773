// The remote configuration service as the game sees it: string and bool values by key, each read with a
// default, and an update event raised on the main thread when a new set of values has arrived.
//
// A process has one such service; the app installs its backend for the run (a test installs a fake for
// the test). With none installed every read yields its default and no update ever comes.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using RemoteValue = std::variant<std::string, bool>;
using RemoteValues = std::map<std::string, RemoteValue>;

// A backend: it holds the values last applied and the update handlers. Apply replaces the whole set at
// once and then raises the event, so a handler never sees half of an answer.
class RemoteConfigService {
public:
    using Handler = std::function<void()>;

    virtual ~RemoteConfigService() = default;

    // Hands over, on the main thread, whatever arrived since the last call (between frames).
    virtual void Poll() {}

    std::optional<std::string> String(const std::string& key) const;
    std::optional<bool> Bool(const std::string& key) const;
    int Subscribe(Handler handler);
    void Unsubscribe(int subscription);
    int subscriberCount() const { return static_cast<int>(handlers_.size()); }

protected:
    void Apply(RemoteValues values);

private:
    RemoteValues values_;
    std::vector<std::pair<int, Handler>> handlers_;
};

class RemoteConfig {
public:
    // Returns the service installed before, so a test can put it back.
    static RemoteConfigService* Install(RemoteConfigService* service);
    static RemoteConfigService* Installed();

    // A key the service does not hold, or holds with the other type, reads as the default.
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool GetBool(const std::string& key, bool defaultValue = false);
    // The handler runs on the main thread each time a new set of values is applied; 0 when no service.
    static int Subscribe(RemoteConfigService::Handler handler);
    static void Unsubscribe(int subscription);
    static void Poll();
};

}  // namespace engine
