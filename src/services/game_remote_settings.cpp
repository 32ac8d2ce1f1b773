// The version-update subscriber list: attach, detach by owner, and raise in subscription order.
#include "services/game_remote_settings.h"

void GameRemoteSettings::AttachUpdateVersion(const void* owner, VersionCallback callback) {
    UpdateVersionCallBack.push_back({owner, std::move(callback)});
}

void GameRemoteSettings::DetachUpdateVersion(const void* owner) {
    for (auto it = UpdateVersionCallBack.begin(); it != UpdateVersionCallBack.end(); ++it) {
        if (it->owner == owner) {
            UpdateVersionCallBack.erase(it);
            return;
        }
    }
}

void GameRemoteSettings::RaiseUpdateVersion(const std::string& version, const std::string& description) {
    auto subscribers = UpdateVersionCallBack;  // a subscriber may detach while it is called
    for (auto& s : subscribers)
        if (s.callback) s.callback(version, description);
}
