// The HTTP remote configuration: the curl exchange on its worker, the checks of the answer, and the
// hand-over on the main thread.
#include "platform/desktop/http_remote_config.h"

#include <curl/curl.h>
#include <signal.h>

#include <cstdlib>

#include "engine/log.h"
#include "platform/desktop/curl_library.h"

namespace desktop {
namespace {

struct Download {
    std::string body;
    size_t limit = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancel = nullptr;
};

size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* download = static_cast<Download*>(user);
    const size_t bytes = size * count;
    if (download->body.size() + bytes > download->limit) {
        download->tooLarge = true;
        return 0;  // curl stops the transfer
    }
    download->body.append(data, bytes);
    return bytes;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Download*>(user)->cancel->load() ? 1 : 0;
}

// Loopback addresses never go through a proxy; the player's own no-proxy list is kept.
std::string NoProxyList() {
    std::string list = "localhost,127.0.0.1,::1";
    for (const char* name : {"no_proxy", "NO_PROXY"}) {
        if (const char* value = std::getenv(name); value && *value) {
            list += ",";
            list += value;
            break;
        }
    }
    return list;
}

}  // namespace

HttpRemoteConfig::HttpRemoteConfig(std::string url, RemoteFetchOptions options)
    : url_(std::move(url)), options_(options) {}

HttpRemoteConfig::~HttpRemoteConfig() {
    cancel_ = true;
    if (worker_.joinable()) worker_.join();
}

void HttpRemoteConfig::Start() {
    if (url_.empty() || busy_) return;
    if (!IsWebAddress(url_)) {
        engine::Log::Warning("Remote settings are fetched only over http or https; none are fetched");
        return;
    }
    if (worker_.joinable()) worker_.join();  // the previous fetch has ended
    // Only a run that fetches opens curl (on this, the main thread, before any worker starts).
    std::string why;
    curl_ = CurlLibrary::Get(&why);
    if (!curl_) {
        engine::Log::Warning("Remote settings ignored: the fetch failed: " + why);
        return;
    }
    busy_ = true;
    worker_ = std::thread([this] { Fetch(); });
}

bool HttpRemoteConfig::WaitUntilFetched(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    return done_.wait_for(lock, limit, [this] { return !busy_.load(); });
}

void HttpRemoteConfig::Fetch() {
    // A peer that hangs up mid-write must not end the game: with its signals off, curl leaves SIGPIPE to
    // us, and it is blocked on this thread only, so such a write just fails.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

    Answer answer;
    Download download;
    download.limit = options_.maxBytes;
    download.cancel = &cancel_;
    const std::string noProxy = NoProxyList();
    char error[CURL_ERROR_SIZE] = {};
    long status = 0;
    CURLcode code = CURLE_FAILED_INIT;
    const CurlLibrary& lib = *curl_;
    if (CURL* curl = lib.easy_init()) {
        lib.easy_setopt(curl, CURLOPT_URL, url_.c_str());
        lib.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        // A redirect may lead elsewhere, but never from https down to plain http.
        const bool secure = url_.size() >= 6 && (url_[4] == 's' || url_[4] == 'S');
        lib.easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
        lib.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        lib.easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
        lib.easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        lib.easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!options_.caFile.empty()) lib.easy_setopt(curl, CURLOPT_CAINFO, options_.caFile.c_str());
        lib.easy_setopt(curl, CURLOPT_TIMEOUT_MS, options_.timeoutMs);
        lib.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // timeouts without signals: this is not the main thread
        lib.easy_setopt(curl, CURLOPT_NOPROXY, noProxy.c_str());
        lib.easy_setopt(curl, CURLOPT_USERAGENT, "pawlinko");
        lib.easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
        lib.easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
        lib.easy_setopt(curl, CURLOPT_WRITEDATA, &download);
        lib.easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        lib.easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
        lib.easy_setopt(curl, CURLOPT_XFERINFODATA, &download);
        code = lib.easy_perform(curl);
        lib.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        lib.easy_cleanup(curl);
    }
    if (download.tooLarge) {
        answer.problem = "the answer is larger than " + std::to_string(options_.maxBytes) + " bytes";
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        answer.problem = "no answer within " + std::to_string(options_.timeoutMs) + " ms";
    } else if (code != CURLE_OK) {
        answer.problem = std::string("the fetch failed: ") + (error[0] ? error : lib.easy_strerror(code));
    } else if (status < 200 || status > 299) {
        answer.problem = "the server answered HTTP " + std::to_string(status);
    } else {
        answer = ParseAnswer(download.body);
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        arrived_ = std::move(answer);
        busy_ = false;
    }
    done_.notify_all();
}

void HttpRemoteConfig::Poll() {
    std::optional<Answer> answer;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        answer.swap(arrived_);
    }
    if (!answer || cancel_) return;
    if (!answer->values) {
        engine::Log::Warning("Remote settings ignored: " + answer->problem);
        return;
    }
    Apply(std::move(*answer->values));
}

}  // namespace desktop
