// One copy of the game per data folder: a second lock on a folder in use is refused, the lock goes with
// its holder, and the real game refuses to start beside a running copy.
#include "platform/desktop/data_folder_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using desktop::DataFolderLock;

namespace {

TEST(DataFolderLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    testing_support::TempDir temp("pawlinko-lock");
    ASSERT_FALSE(temp.path().empty());
    auto first = std::make_unique<DataFolderLock>(temp.path().string());
    EXPECT_FALSE(first->inUse());
    DataFolderLock second(temp.path().string());
    EXPECT_TRUE(second.inUse());
    EXPECT_EQ(second.Refusal(), "another copy of the game is playing from the data folder " + temp.path().string() +
                                    "; close it first, or give this one a folder of its own with --data-dir");
    first.reset();
    EXPECT_FALSE(DataFolderLock(temp.path().string()).inUse());
    EXPECT_FALSE(DataFolderLock((temp.path() / "missing").string()).inUse());
}

std::string RunGame(const std::string& args, int& status) {
    testing_support::ProgramRun run = testing_support::RunBinary(args);
    status = run.status;
    return run.output;
}

// Two copies on one store would lose each other's counter changes: the second one does not start.
TEST(DataFolderLock, ASecondCopyOfTheGameRefusesToStartOnAStoreInUse) {
    testing_support::TempDir temp("pawlinko-lock");
    ASSERT_FALSE(temp.path().empty());
    const std::string data = (temp.path() / "data").string();
    pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        if (!freopen("/dev/null", "w", stdout)) _exit(126);
        execl(PAWLINKO_BINARY, PAWLINKO_BINARY, "--headless", "--frames", "100000000", "--data-dir", data.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    // The first copy holds the folder once its store exists.
    for (int i = 0; i < 500 && !fs::exists(fs::path(data) / "prefs.sqlite"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    int status = 0;
    const std::string out = RunGame("--headless --frames 5 --data-dir " + data, status);
    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 1) << out;
    EXPECT_EQ(out, "pawlinko: another copy of the game is playing from the data folder " + data +
                       "; close it first, or give this one a folder of its own with --data-dir\n");

    const std::string again = RunGame("--headless --frames 5 --data-dir " + data, status);
    EXPECT_EQ(status, 0) << again;  // the lock went with the killed copy
}

}  // namespace
