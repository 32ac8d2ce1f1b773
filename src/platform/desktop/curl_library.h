// libcurl, opened when the game first fetches its remote settings rather than linked: a run without a
// remote address never maps curl and the TLS libraries it brings (about thirty), which would otherwise
// be a good part of a headless run's memory.
#pragma once

#include <curl/curl.h>

#include <string>

namespace desktop {

struct CurlLibrary {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;

    static constexpr const char* kFile = "libcurl.so.4";
    // The library, opened, bound and globally set up on the first call (which must come from the main
    // thread, before any fetch starts); nullptr, with why it could not be, when it cannot be.
    static const CurlLibrary* Get(std::string* why);
    // Opens and binds a libcurl file (without setting it up); false, with why, when it cannot.
    static bool Open(const char* file, CurlLibrary* into, std::string* why);
};

}  // namespace desktop
