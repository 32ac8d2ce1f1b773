// libcurl is opened when the first fetch starts: the installed one binds every call the fetch makes, and
// a file that cannot be opened says which and why, so the warning that drops the fetch is clear.
#include "platform/desktop/curl_library.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CurlLibrary, TheInstalledLibraryBindsEveryCallAFetchMakes) {
    std::string why;
    const desktop::CurlLibrary* curl = desktop::CurlLibrary::Get(&why);
    ASSERT_NE(curl, nullptr) << why;
    CURL* handle = curl->easy_init();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(curl->easy_setopt(handle, CURLOPT_URL, "http://127.0.0.1:9/"), CURLE_OK);
    curl->easy_cleanup(handle);
    EXPECT_STREQ(curl->easy_strerror(CURLE_OPERATION_TIMEDOUT), "Timeout was reached");
}

TEST(CurlLibrary, AFileThatCannotBeOpenedSaysWhichAndWhy) {
    struct Case {
        const char* file;
        const char* said;
    };
    const Case cases[] = {
        {"libcurl-not-here.so.4", "libcurl-not-here.so.4 could not be loaded ("},
        // A library that opens but is not curl.
        {"libz.so.1", "libz.so.1 has no curl_global_init"},
    };
    for (const Case& c : cases) {
        desktop::CurlLibrary library;
        std::string why;
        EXPECT_FALSE(desktop::CurlLibrary::Open(c.file, &library, &why)) << c.file;
        EXPECT_EQ(why.rfind(c.said, 0), 0u) << why;
        EXPECT_EQ(library.easy_init, nullptr) << c.file;
    }
}

}  // namespace
