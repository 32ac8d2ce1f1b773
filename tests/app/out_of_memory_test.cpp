// Out of memory: the program says so and ends with status 1, wherever the allocation failed, and the
// real game under a tight address-space limit never dies of an uncaught std::bad_alloc.
#include "app/out_of_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <new>
#include <string>
#include <thread>

#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace {

TEST(OutOfMemory, EndsWithTheMessageAndStatusOneWhereverMemoryRanOut) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(app::RunReportingOutOfMemory([]() -> int { throw std::bad_alloc(); }), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), app::kOutOfMemoryMessage);
    EXPECT_EQ(app::RunReportingOutOfMemory([] { return 7; }), 7);

    // Where no catch reaches: a thread of its own.
    EXPECT_EXIT(app::RunReportingOutOfMemory([] {
                    std::thread([] { throw std::bad_alloc(); }).join();
                    return 0;
                }),
                ::testing::ExitedWithCode(1), "pawlinko: out of memory");
}

// The least address space, in MB, for which test holds, by halving between one where it fails and one
// where it holds.
template <class Holds>
int LeastLimit(int fails, int holds, Holds test) {
    while (holds - fails > 1) {
        const int middle = (fails + holds) / 2;
        (test(middle) ? holds : fails) = middle;
    }
    return holds;
}

// The program started with nothing to do (it prints its version) under the given limit: below it, the
// system's loader cannot even set the program up, and says so in words of its own.
bool StartsUnder(int megabytes) {
    return testing_support::RunCommand("ulimit -v " + std::to_string(megabytes * 1024) + "; exec " + PAWLINKO_BINARY +
                                       " --version 2>&1")
               .exitCode == 0;
}

// The game's headless run under an address-space limit of the given size.
testing_support::ProgramRun RunUnderLimit(const std::filesystem::path& folder, int megabytes) {
    const std::string data = (folder / std::to_string(megabytes)).string();
    return testing_support::RunCommand("ulimit -v " + std::to_string(megabytes * 1024) + "; exec timeout 60 " +
                                       PAWLINKO_BINARY + " --headless --frames 30 --screenshot " + data +
                                       ".png --data-dir " + data + " 2>&1");
}

// Memory runs out somewhere else at each limit below the least the game plays in (loading libraries, the
// window, the first frames, the screenshot); at every one it ends with a message and status 1, never on
// a signal. The game finds that least limit itself, by halving, so the test follows its memory as it
// grows or falls, in every build that can run under such a limit.
TEST(OutOfMemory, TheGameUnderATightMemoryLimitEndsWithAMessage) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the address sanitizer reserves terabytes of shadow address space: no address-space limit "
                    "leaves it room to start";
#endif
    testing_support::TempDir temp("pawlinko-oom");
    ASSERT_FALSE(temp.path().empty());
    const int tooSmall = 8;  // not even the program's libraries fit
    const int roomy = 2048;
    const testing_support::ProgramRun plays = RunUnderLimit(temp.path(), roomy);
    ASSERT_EQ(plays.exitCode, 0) << "the game does not play even under " << roomy << " MB:\n" << plays.output;
    const int starts = LeastLimit(tooSmall, roomy, StartsUnder);
    const int enough = LeastLimit(starts, roomy, [&](int mb) { return RunUnderLimit(temp.path(), mb).exitCode == 0; });
    int outOfMemory = 0;
    for (int megabytes = std::max(starts, enough - 24); megabytes <= enough + 10; ++megabytes) {
        const testing_support::ProgramRun run = RunUnderLimit(temp.path(), megabytes);
        ASSERT_TRUE(run.exitCode == 0 || run.exitCode == 1 || run.exitCode == 127)
            << megabytes << " MB: status " << run.status << "\n"
            << run.output;
        if (run.exitCode != 0) {
            EXPECT_NE(run.output.find("pawlinko"), std::string::npos) << run.output;
        }
        outOfMemory += run.output.find(app::kOutOfMemoryMessage) != std::string::npos ? 1 : 0;
    }
    EXPECT_GT(outOfMemory, 0) << "no limit below " << enough << " MB ran the game out of memory";
}

}  // namespace
