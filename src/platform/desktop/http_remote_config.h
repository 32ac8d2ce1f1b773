// The remote configuration on a desktop: one JSON object of strings and booleans fetched over HTTP or
// HTTPS (certificates verified) on a worker thread, with a timeout and a size limit. The answer is
// checked whole on the worker and handed over by Poll, on the main thread between frames, where it
// replaces the values at once and raises the update event. An answer that fails any check (not an
// object, a value of another type, too large, an HTTP error, no answer in time) is dropped with a
// warning and nothing of it is applied. No address: nothing is fetched and no update ever comes.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/remote_config.h"

namespace desktop {

struct CurlLibrary;


struct RemoteFetchOptions {
    long timeoutMs = 10000;       // the whole exchange, connection included
    size_t maxBytes = 64 * 1024;  // a larger answer is dropped
    std::string caFile;           // certificates to trust instead of the system's (a private server)
};

class HttpRemoteConfig : public engine::RemoteConfigService {
public:
    explicit HttpRemoteConfig(std::string url, RemoteFetchOptions options = {});
    ~HttpRemoteConfig() override;  // a fetch still running is cancelled and joined
    HttpRemoteConfig(const HttpRemoteConfig&) = delete;
    HttpRemoteConfig& operator=(const HttpRemoteConfig&) = delete;

    // Starts a fetch; does nothing without an address or while a fetch runs.
    void Start();
    void Poll() override;

    bool fetching() const { return busy_.load(); }
    const RemoteFetchOptions& options() const { return options_; }
    // Waits (at most the given time) until the fetch has ended; true when it has.
    bool WaitUntilFetched(std::chrono::milliseconds limit);

    // The values of an answer, or the reason it is dropped.
    struct Answer {
        std::optional<engine::RemoteValues> values;
        std::string problem;
    };
    static Answer ParseAnswer(const std::string& body);
    static bool IsWebAddress(const std::string& url);

private:
    void Fetch();  // on the worker thread

    std::string url_;
    RemoteFetchOptions options_;
    std::thread worker_;
    const CurlLibrary* curl_ = nullptr;  // opened by the first fetch
    std::atomic<bool> busy_{false};
    std::atomic<bool> cancel_{false};
    std::mutex mutex_;
    std::condition_variable done_;
    std::optional<Answer> arrived_;  // guarded by mutex_
};

}  // namespace desktop
