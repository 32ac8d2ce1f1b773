// curl and the mixer are opened only when needed: a headless run loads neither (nor what they bring), and
// a run with a remote address opens curl for its fetch. The dynamic loader itself reports what it loads.
#include <gtest/gtest.h>

#include <string>

#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace {

// The libraries the loader opened for a headless run with these extra arguments.
std::string LoadedBy(const std::string& args) {
    testing_support::TempDir temp("pawlinko-libraries");
    const testing_support::ProgramRun run = testing_support::RunCommand(
        "LD_DEBUG=files " + std::string(PAWLINKO_BINARY) + " --headless --ads off --frames 30 --data-dir " +
        (temp.path() / "data").string() + " " + args + " 2>&1");
    EXPECT_EQ(run.exitCode, 0) << run.output.substr(0, 2000);
    return run.output;
}

TEST(LibrariesOpened, AHeadlessRunLoadsNeitherCurlNorTheMixer) {
    const std::string loaded = LoadedBy("--offline");
    ASSERT_NE(loaded.find("libSDL2-2.0.so.0"), std::string::npos) << "the loader reported nothing";
    for (const char* library : {"libcurl", "libSDL2_mixer", "libfluidsynth", "libssl"})
        EXPECT_EQ(loaded.find(library), std::string::npos) << library;
}

TEST(LibrariesOpened, ARemoteAddressOpensCurlForItsFetch) {
    // Nothing listens on the discard port: the fetch fails, but only after curl was opened for it.
    const std::string loaded = LoadedBy("--remote-config http://127.0.0.1:9/settings.json");
    EXPECT_NE(loaded.find("libcurl.so.4"), std::string::npos);
    EXPECT_EQ(loaded.find("libSDL2_mixer"), std::string::npos);
}

}  // namespace
