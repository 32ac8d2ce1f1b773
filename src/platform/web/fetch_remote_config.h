// The remote configuration in a browser: the same JSON object of strings and booleans as on the
// desktop, fetched with the browser's fetch (no cookies, no cache, a timeout, a size limit, never
// redirected from https down to http) and checked by the desktop's own rules. The answer is handed over
// by Poll between frames, where it replaces the values at once and raises the update event; an answer
// that fails a check is dropped with a warning. No address: nothing is fetched, no update ever comes.
#pragma once

#include <string>

#include "engine/remote_config.h"

namespace web {

class FetchRemoteConfig : public engine::RemoteConfigService {
public:
    static constexpr int kTimeoutMs = 10000;
    static constexpr int kMaxBytes = 64 * 1024;

    explicit FetchRemoteConfig(std::string url) : url_(std::move(url)) {}
    ~FetchRemoteConfig() override;
    FetchRemoteConfig(const FetchRemoteConfig&) = delete;
    FetchRemoteConfig& operator=(const FetchRemoteConfig&) = delete;

    // Starts a fetch; does nothing without an address or while one runs.
    void Start();
    // Where the next fetch goes (the values and subscribers stay).
    void SetUrl(std::string url) { url_ = std::move(url); }
    void Poll() override;
    bool fetching() const { return ticket_ != 0; }

private:
    std::string url_;
    int ticket_ = 0;  // the fetch under way, 0 for none
};

}  // namespace web
