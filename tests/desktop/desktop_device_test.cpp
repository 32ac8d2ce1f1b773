// The desktop device: where the data folder is, and when the network counts as reachable.
#include "platform/desktop/desktop_device.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/world.h"
#include "support/reachable_game.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using desktop::DesktopDevice;
using engine::NetworkReachability;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // Reads the old value before changing anything and copies it into a string, because the
    // pointer from getenv may stop being valid once setenv or unsetenv runs. A null value unsets
    // the variable, while "" leaves it set but empty.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        // An empty optional means the variable was unset before, so it is unset again rather than
        // left as an empty string.
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // A copy would put the old value back a second time, possibly over a later change.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

class DesktopDeviceTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test builds its paths on an
    // empty folder name.
    void SetUp() override { ASSERT_FALSE(dir.empty()); }
    testing_support::TempDir temp{"pawlinko-device"};
    // Initialised from temp, so it must stay declared after it.
    const fs::path dir = temp.path();
};

TEST_F(DesktopDeviceTest, TheDataFolderIsUnderXdgDataHomeAndIsMade) {
    ScopedEnv xdg("XDG_DATA_HOME", (dir / "share").c_str());
    DesktopDevice device({});
    EXPECT_EQ(device.PersistentDataPath(), (dir / "share" / "pawlinko").string());
    EXPECT_TRUE(fs::is_directory(dir / "share" / "pawlinko"));

    // The static call below takes no device, so the world must be alive when it is made.
    engine::World world({nullptr, nullptr, &device, nullptr});
    EXPECT_EQ(engine::Application::persistentDataPath(), (dir / "share" / "pawlinko").string());
}

TEST_F(DesktopDeviceTest, WithoutXdgDataHomeItIsTheUsualPlaceInHome) {
    ScopedEnv xdg("XDG_DATA_HOME", "");
    ScopedEnv home("HOME", dir.c_str());
    EXPECT_EQ(DesktopDevice({}).PersistentDataPath(), (dir / ".local" / "share" / "pawlinko").string());
}

// The base-directory rules: only an absolute XDG_DATA_HOME or HOME counts; without a usable HOME the
// user's home folder from the system's user list is used, never the current folder.
TEST_F(DesktopDeviceTest, OnlyAbsoluteFoldersFromTheEnvironmentCount) {
    const std::string home = dir.string();
    passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    // Copied into a string at once, since getpwuid may reuse its storage on a later call.
    const std::string listed = std::string(user->pw_dir) + "/.local/share/pawlinko";
    const std::string share = home + "/share";
    struct Case {
        const char* xdg;   // nullptr: unset
        const char* home;  // nullptr: unset
        std::string expected;
    } cases[] = {
        {"relative/share", home.c_str(), home + "/.local/share/pawlinko"},
        {"./share", home.c_str(), home + "/.local/share/pawlinko"},
        {"", home.c_str(), home + "/.local/share/pawlinko"},
        {nullptr, nullptr, listed},
        {nullptr, "", listed},
        {"", "relative-home", listed},
        {share.c_str(), "relative-home", home + "/share/pawlinko"},
    };
    for (const Case& c : cases) {
        // Both variables are set for one case and restored at the end of the pass, so no case sees
        // the values of the one before.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv homeVar("HOME", c.home);
        EXPECT_EQ(DesktopDevice::DefaultDataPath(), c.expected)
            << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)") << " HOME=" << (c.home ? c.home : "(unset)");
    }
}

// A user the system does not know, with no HOME: there is no data folder, and the game says so.
TEST_F(DesktopDeviceTest, WithNoHomeAtAllThereIsNoDataFolder) {
    if (getuid() != 0) GTEST_SKIP() << "needs root to become a user the system does not know";
    // Giving up root cannot be undone, so a child does it and the parent keeps its rights for the
    // rest of the test. The child reports by exit code: 3 when it cannot change user, 4 when the
    // system does know that user, 1 for a wrong answer.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        unsetenv("HOME");
        unsetenv("XDG_DATA_HOME");
        if (setuid(54321) != 0) _exit(3);
        if (getpwuid(54321) != nullptr) _exit(4);
        engine::LogCapture log;
        DesktopDevice device({});
        // The count is taken after both paths have been asked for, so neither call may add a
        // second error. It also guards the index after it, as && stops at the first false part.
        const bool ok = DesktopDevice::DefaultDataPath().empty() && device.PersistentDataPath().empty() &&
                        log.Count(engine::LogLevel::Error) == 1 &&
                        log.lines()[0].text == DesktopDevice::NoDataPathReason();
        // _exit leaves without running destructors or exit handlers, so the child neither removes
        // the parent's temporary folder nor carries on with the test run.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3 || WEXITSTATUS(status) == 4) GTEST_SKIP() << "cannot become an unknown user here";
    EXPECT_EQ(WEXITSTATUS(status), 0);

    // The real game refuses to start rather than keeping the progress in the current folder.
    const testing_support::ReachableGame game;
    if (game.path().empty()) GTEST_SKIP() << game.why();
    // The game starts inside the test folder, so anything it wrote to its current folder would
    // show up in the last two checks. The shell opens out.txt before the user changes, so the
    // unknown user needs no write access there.
    const std::string command = "cd " + dir.string() +
                                " && env -u HOME -u XDG_DATA_HOME setpriv --reuid=54321 --regid=54321 "
                                "--clear-groups " +
                                game.path() + " --headless --frames 2 > out.txt 2>&1";
    const int run = std::system(command.c_str());
    std::ifstream in(dir / "out.txt");
    const std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // env exits with 127 when it cannot find the program it is to run.
    if (WIFEXITED(run) && WEXITSTATUS(run) == 127) GTEST_SKIP() << "setpriv is not available: " << printed;
    EXPECT_TRUE(WIFEXITED(run) && WEXITSTATUS(run) == 1) << printed;
    EXPECT_EQ(printed, "pawlinko: " + DesktopDevice::NoDataPathReason() + "\n");
    EXPECT_FALSE(fs::exists(dir / "pawlinko-data"));
    EXPECT_FALSE(fs::exists(dir / "prefs.sqlite"));
}

TEST_F(DesktopDeviceTest, AGivenDataFolderWinsOverTheEnvironment) {
    ScopedEnv xdg("XDG_DATA_HOME", (dir / "share").c_str());
    DesktopDevice device({(dir / "mine").string(), false});
    EXPECT_EQ(device.PersistentDataPath(), (dir / "mine").string());
    EXPECT_TRUE(fs::is_directory(dir / "mine"));
    // The folder from the environment must not be made on the side.
    EXPECT_FALSE(fs::exists(dir / "share"));
}

TEST_F(DesktopDeviceTest, AFolderThatCannotBeMadeIsAWarningNotACrash) {
    // The temporary stream closes at the end of the statement, so the file is in place before the
    // device starts. A regular file as parent makes the creation fail even for root, which missing
    // permissions would not.
    std::ofstream(dir / "file") << "in the way";
    engine::LogCapture log;
    DesktopDevice device({(dir / "file" / "data").string(), false});
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Warning);
    // rfind with position 0 tests for a prefix; the reason after the colon is left open.
    EXPECT_EQ(
        log.lines()[0].text.rfind("Could not create the data folder " + (dir / "file" / "data").string() + ": ", 0), 0u)
        << log.lines()[0].text;
}

struct RouteCase {
    const char* name;
    const char* table;  // /proc/net/route as the kernel writes it; nullptr: no such file
    bool reachable;
};

const char* const kHeader = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

// A default route has zeros in both Destination and Mask. The local rows have zeros under Gateway
// instead, so a search for zeros anywhere in the line would wrongly accept OnlyALocalNetwork.
const RouteCase kRoutes[] = {
    {"DefaultRoute", "eth0\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n", true},
    {"DefaultRouteAfterALocalOne",
     "eth0\t0000A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n"
     "wlan0\t00000000\t0100A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n",
     true},
    {"OnlyALocalNetwork", "eth0\t0000A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n", false},
    {"NoRoutesAtAll", "", false},
    {"NoRouteTable", nullptr, false},
};

class RouteTest : public DesktopDeviceTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(RouteTest, TheNetworkIsUpWhenADefaultRouteExists) {
    const fs::path table = dir / "route";
    // An empty table still gets the header, so NoRoutesAtAll reads a file without routes while
    // NoRouteTable finds no file.
    if (GetParam().table) std::ofstream(table) << kHeader << GetParam().table;
    EXPECT_EQ(DesktopDevice::HasDefaultRoute(table.string()), GetParam().reachable);
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Tables, RouteTest, ::testing::ValuesIn(kRoutes),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(DesktopDeviceTest, OfflineReportsTheNetworkUnreachableWhateverTheRoutes) {
    DesktopDevice offline({dir.string(), true});
    EXPECT_EQ(offline.Reachability(), NetworkReachability::NotReachable);
    DesktopDevice online({dir.string(), false});
    // The machine running the test may or may not have a network, so the expected answer comes
    // from its own routes.
    const NetworkReachability expected = DesktopDevice::HasDefaultRoute()
                                             ? NetworkReachability::ReachableViaLocalAreaNetwork
                                             : NetworkReachability::NotReachable;
    EXPECT_EQ(online.Reachability(), expected);
}

}  // namespace
