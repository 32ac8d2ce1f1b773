// The executable in a real window (under Xvfb in the test runs): it opens, runs its frames, writes the
// last one as a PNG and exits cleanly, as scripts/play runs it when there is a display.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/child_environment.h"
#include "support/temp_dir.h"

namespace {

TEST(Executable, WindowRunWritesItsLastFrameAndExitsCleanly) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; scripts/test runs the suite under xvfb-run";
    testing_support::TempDir temp("pawlinko-window");
    ASSERT_FALSE(temp.path().empty());
    const std::string dir = temp.path().string();
    const std::string shot = dir + "/last.png";
    const std::string command = testing_support::ChildSettingsForShell() + PAWLINKO_BINARY +
                                " --frames 20 --size 270x480 --seed 3 --data-dir " + dir + "/data --screenshot " +
                                shot + " >" + dir + "/out.txt 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream out(dir + "/out.txt");
    const std::string printed((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(WIFEXITED(status)) << printed;
    EXPECT_EQ(WEXITSTATUS(status), 0) << printed;

    std::ifstream png(shot, std::ios::binary);
    char signature[8] = {};
    png.read(signature, sizeof signature);
    EXPECT_EQ(std::string(signature, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << printed;
    EXPECT_TRUE(std::filesystem::exists(dir + "/data/prefs.sqlite"));
}

}  // namespace

namespace {

// Without a display there is no window to play in: the game says so and ends, rather than running
// unseen in an offscreen window until killed.
TEST(Executable, AWindowRunWithoutADisplaySaysSoAndFails) {
    testing_support::TempDir temp("pawlinko-window");
    ASSERT_FALSE(temp.path().empty());
    const std::string dir = temp.path().string();
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 30 " +
                                std::string(PAWLINKO_BINARY) + " --data-dir " + dir + "/data >" + dir + "/out.txt 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream out(dir + "/out.txt");
    const std::string printed((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(WIFEXITED(status)) << printed;
    EXPECT_EQ(WEXITSTATUS(status), 1) << printed;  // 124 would be the timeout
    EXPECT_NE(printed.find("pawlinko: No display was found"), std::string::npos) << printed;
    EXPECT_NE(printed.find("--headless"), std::string::npos) << printed;
}

}  // namespace
