// Out of memory: the program says so and ends with status 1, wherever the allocation failed, and the
// real game under a tight address-space limit never dies of an uncaught std::bad_alloc.
#include "app/out_of_memory.h"

#include <gtest/gtest.h>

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

#ifndef __SANITIZE_ADDRESS__  // the sanitizer's shadow memory does not fit under such limits
// Each limit stops the game somewhere else on its way up (loading libraries, the window, the first
// frames); at every one it ends with a message, never on a signal.
TEST(OutOfMemory, TheGameUnderATightMemoryLimitEndsWithAMessage) {
    testing_support::TempDir temp("pawlinko-oom");
    ASSERT_FALSE(temp.path().empty());
    int outOfMemory = 0;
    // Fine steps: the limits under which the game runs out on the heap, after its libraries are loaded
    // and before it fits, span only a few megabytes.
    for (int megabytes = 38; megabytes <= 100; megabytes += 2) {
        const std::string data = (temp.path() / std::to_string(megabytes)).string();
        const testing_support::ProgramRun run = testing_support::RunCommand(
            "ulimit -v " + std::to_string(megabytes * 1024) + "; exec timeout 60 " + PAWLINKO_BINARY +
            " --headless --frames 30 --screenshot " + data + ".png --data-dir " + data + " 2>&1");
        ASSERT_TRUE(run.exitCode == 0 || run.exitCode == 1 || run.exitCode == 127)
            << megabytes << " MB: status " << run.status << "\n"
            << run.output;
        if (run.exitCode != 0) {
            EXPECT_NE(run.output.find("pawlinko"), std::string::npos) << run.output;
        }
        outOfMemory += run.output.find(app::kOutOfMemoryMessage) != std::string::npos ? 1 : 0;
    }
    EXPECT_GT(outOfMemory, 0) << "no limit ran the game out of memory";
}
#endif

}  // namespace
