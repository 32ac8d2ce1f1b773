// Opening libcurl at run time.
#include "platform/desktop/curl_library.h"

#include "platform/loaded_library.h"

namespace desktop {
namespace {
struct Opened {
    CurlLibrary library;
    std::string problem;  // empty once everything is bound
};

Opened OpenAndSetUp() {
    Opened o;
    if (!CurlLibrary::Open(CurlLibrary::kFile, &o.library, &o.problem)) return o;
    // Not thread-safe in every libcurl: done once, here, before any worker starts. It brings up the TLS
    // library, which holds a few megabytes from then on.
    if (o.library.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) o.problem = "libcurl could not be set up";
    return o;
}
}  // namespace

bool CurlLibrary::Open(const char* file, CurlLibrary* into, std::string* why) {
    void* handle = platform::OpenLibrary(file, why);
    if (!handle) return false;
    // Kept open for the rest of the run: curl's global state lives in it.
    std::string problem;
    CurlLibrary c;
    platform::Bind(handle, file, "curl_global_init", &c.global_init, &problem);
    platform::Bind(handle, file, "curl_easy_init", &c.easy_init, &problem);
    platform::Bind(handle, file, "curl_easy_setopt", &c.easy_setopt, &problem);
    platform::Bind(handle, file, "curl_easy_perform", &c.easy_perform, &problem);
    platform::Bind(handle, file, "curl_easy_getinfo", &c.easy_getinfo, &problem);
    platform::Bind(handle, file, "curl_easy_cleanup", &c.easy_cleanup, &problem);
    platform::Bind(handle, file, "curl_easy_strerror", &c.easy_strerror, &problem);
    if (!problem.empty()) {
        dlclose(handle);
        *why = problem;
        return false;
    }
    *into = c;
    return true;
}

const CurlLibrary* CurlLibrary::Get(std::string* why) {
    static const Opened opened = OpenAndSetUp();
    if (!opened.problem.empty()) {
        if (why) *why = opened.problem;
        return nullptr;
    }
    return &opened.library;
}

}  // namespace desktop
