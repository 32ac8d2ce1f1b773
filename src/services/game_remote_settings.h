// The remote configuration reader, as far as the page manager needs it today: the class-wide list of
// version-update subscribers. Fetching and storing the remote values land with the configuration work.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/singleton_component.h"

class GameRemoteSettings : public SingletonComponent<GameRemoteSettings> {
public:
    static const char* TypeName() { return "GameRemoteSettings"; }

    using VersionCallback = std::function<void(const std::string& version, const std::string& description)>;
    struct VersionSubscriber {
        const void* owner;  // a subscriber is known by its owner, so it detaches exactly what it attached
        VersionCallback callback;
    };
    // Called in subscription order when the remote version differs from the running one.
    static inline std::vector<VersionSubscriber> UpdateVersionCallBack;

    static void AttachUpdateVersion(const void* owner, VersionCallback callback);
    static void DetachUpdateVersion(const void* owner);
    static void RaiseUpdateVersion(const std::string& version, const std::string& description);
};
