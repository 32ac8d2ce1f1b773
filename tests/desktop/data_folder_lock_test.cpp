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

#include "desktop/store_fixture.h"
#include "platform/desktop/sqlite_prefs.h"
#include "support/reachable_game.h"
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
    EXPECT_TRUE(fs::is_regular_file(temp.path() / "pawlinko.lock"));
    first.reset();
    EXPECT_TRUE(DataFolderLock(temp.path().string()).held());
    DataFolderLock missing((temp.path() / "missing").string());
    EXPECT_FALSE(missing.inUse());
    EXPECT_FALSE(missing.held());
}

// A folder of the player's that they may write in but not list (mode 0300) is locked all the same; one
// where the lock file cannot be made either (something else stands in its place) is not locked at all.
TEST(DataFolderLock, AFolderThisUserMayNotListStillTakesTheLock) {
    testing_support::TempDir temp("pawlinko-lock");
    ASSERT_FALSE(temp.path().empty());
    const fs::path folder = temp.path() / "data";
    fs::create_directory(folder);
    fs::permissions(temp.path(), fs::perms::all);
    ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
    fs::permissions(folder, fs::perms::owner_write | fs::perms::owner_exec);
    auto locks = [&] {
        DataFolderLock first(folder.string());
        DataFolderLock second(folder.string());
        return std::string(first.held() ? "held" : "not held") + ", " + (second.inUse() ? "in use" : "free") + ": " +
               first.problem();
    };
    std::string report = store_fixture::ReportAsNobody(locks);
    if (report.empty()) GTEST_SKIP() << "cannot become an unprivileged user here";
    EXPECT_EQ(report, "held, in use: ");

    fs::remove(folder / "pawlinko.lock");
    fs::create_directory(folder / "pawlinko.lock");
    report = store_fixture::ReportAsNobody(locks);
    EXPECT_EQ(report, "not held, free: the lock file " + folder.string() + "/pawlinko.lock is not a regular file");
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

// Without a lock the game cannot keep a second copy off, so it reads the store and saves nothing.
TEST(DataFolderLock, WithoutALockTheGamePlaysWithoutSaving) {
    testing_support::TempDir temp("pawlinko-lock");
    ASSERT_FALSE(temp.path().empty());
    const fs::path folder = temp.path() / "data";
    fs::create_directory(folder);
    {
        desktop::SqlitePrefs store(folder.string());
        store.Set("goldKEY", 950);
        store.Set("HintKEY", 3);
    }
    fs::create_directory(folder / "pawlinko.lock");
    fs::permissions(temp.path(), fs::perms::all);
    ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
    fs::permissions(folder, fs::perms::owner_write | fs::perms::owner_exec);
    const std::string before = store_fixture::ReadFile(folder / "prefs.sqlite");
    const testing_support::ReachableGame game;
    if (game.path().empty()) GTEST_SKIP() << game.why();
    const std::string report = store_fixture::ReportAsNobody([&] {
        testing_support::ProgramRun run = testing_support::RunCommand(game.path() + " --headless --frames 5 --data-dir " +
                                                                      folder.string() + " 2>&1");
        return std::to_string(run.exitCode) + "\n" + run.output;
    });
    if (report.empty()) GTEST_SKIP() << "cannot become an unprivileged user here";
    EXPECT_EQ(report.rfind("0\n", 0), 0u) << report;
    EXPECT_NE(report.find("The preference file " + folder.string() +
                          "/prefs.sqlite cannot be used now: the data folder cannot be locked against a second copy of "
                          "the game (the lock file " +
                          folder.string() +
                          "/pawlinko.lock is not a regular file). It is left as it is; give this "
                          "user read and write access to " +
                          folder.string() + " and start the game again. This run plays on the 2 values read from it"),
              std::string::npos)
        << report;
    EXPECT_EQ(report.find("Could not write"), std::string::npos) << report;
    EXPECT_EQ(store_fixture::ReadFile(folder / "prefs.sqlite"), before);
}

}  // namespace
