// Opening libcurl at run time.
#include "platform/desktop/curl_library.h"

#include <dlfcn.h>

namespace desktop {
namespace {
struct Opened {
    CurlLibrary library;
    std::string problem;  // empty once everything is bound
};

template <class F>
void Bind(void* handle, const char* file, const char* name, F* slot, std::string* problem) {
    *slot = reinterpret_cast<F>(dlsym(handle, name));
    if (!*slot && problem->empty()) *problem = std::string(file) + " has no " + name;
}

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
    void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = dlerror();
        *why = std::string(file) + " could not be loaded (" + (error ? error : "no reason given") + ")";
        return false;
    }
    // Kept open for the rest of the run: curl's global state lives in it.
    std::string problem;
    CurlLibrary c;
    Bind(handle, file, "curl_global_init", &c.global_init, &problem);
    Bind(handle, file, "curl_easy_init", &c.easy_init, &problem);
    Bind(handle, file, "curl_easy_setopt", &c.easy_setopt, &problem);
    Bind(handle, file, "curl_easy_perform", &c.easy_perform, &problem);
    Bind(handle, file, "curl_easy_getinfo", &c.easy_getinfo, &problem);
    Bind(handle, file, "curl_easy_cleanup", &c.easy_cleanup, &problem);
    Bind(handle, file, "curl_easy_strerror", &c.easy_strerror, &problem);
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
