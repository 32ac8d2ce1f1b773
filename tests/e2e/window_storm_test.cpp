// The real program in a real window (under Xvfb in the test runs) through a storm of random input sent
// with xdotool from a fixed seed: taps, back keys, drags, resizes down to 1x1 and up to 10000x10000,
// focus moving to and from another program's window on the same screen that raises itself over ours.
// The bot plays meanwhile, so the pages change under the storm. A label stretched across a window that
// big once made SDL's software renderer read outside its picture, and the window died presenting the
// frame (tests/sdl/software_triangles_test.cpp draws that very triangle); the storm must end with the
// program still running (or quit by a tap on Quit, and started again), and it must then quit cleanly.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/child_environment.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kActions = 2000;
constexpr auto kStormTime = std::chrono::seconds(60);  // the storm stops here even if not every action was sent

// A copy of the program in a window, killed if the test leaves it running.
class Window {
public:
    Window(const std::string& dir, const std::string& name, const std::string& size, bool demo) {
        output_ = dir + "/" + name + "-output.txt";
        std::vector<std::string> args = {PAWLINKO_BINARY, "--windowed", "--size",   size,    "--ads",
                                         "off",           "--offline",  "--seed",   "7",     "--data-dir",
                                         dir + "/" + name};
        if (demo) args.push_back("--demo");
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = testing_support::ChildSettings();
        for (char** e = environ; *e; ++e) env.emplace_back(*e);  // the test's own settings come first and win
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Window() {
        if (Running()) kill(pid_, SIGKILL);
        if (Running()) waitpid(pid_, nullptr, 0);
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The program's visible window, once it has one (empty if it never shows one in time).
    std::string Find() {
        const auto until = Clock::now() + std::chrono::seconds(90);
        while (Clock::now() < until && Running()) {
            const testing_support::ProgramRun run =
                testing_support::RunCommand("xdotool search --onlyvisible --pid " + std::to_string(pid_) + " 2>/dev/null");
            std::istringstream ids(run.output);
            std::string id, last;
            while (std::getline(ids, id))
                if (!id.empty()) last = id;
            if (!last.empty()) return last;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return {};
    }

    bool Running() {
        if (pid_ <= 0) return false;
        if (waitpid(pid_, &status_, WNOHANG) == 0) return true;
        pid_ = -1;
        return false;
    }
    int status() const { return status_; }
    std::string output() const {
        std::ifstream in(output_);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // Asks the program to end as closing its window does: its exit status, or -1 (killed, or too slow).
    int Quit() {
        if (Running()) kill(pid_, SIGTERM);
        const auto until = Clock::now() + std::chrono::seconds(30);
        while (Running() && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (Running()) return -1;
        return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    }

private:
    std::string output_;
    pid_t pid_ = -1;
    int status_ = -1;
};

std::string Describe(int status) {
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status)) return "exited with status " + std::to_string(WEXITSTATUS(status));
    return "status " + std::to_string(status);
}

// Runs xdotool with the words of one action, without a shell in between; false when it cannot start.
bool Xdotool(const std::vector<std::string>& words) {
    std::vector<std::string> args = {"xdotool"};
    args.insert(args.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const bool started = posix_spawnp(&pid, "xdotool", &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (started) waitpid(pid, nullptr, 0);
    return started;
}

// The words of one random action on the game's window or the other program's. The other window moves,
// grows over ours and takes the focus, so the game's window is exposed and redrawn whole at any size.
std::vector<std::string> Action(std::mt19937& random, const std::string& game, const std::string& other) {
    auto pick = [&](int from, int to) { return std::to_string(std::uniform_int_distribution<int>(from, to)(random)); };
    const int kind = std::uniform_int_distribution<int>(0, 99)(random);
    if (kind < 35) return {"mousemove", "--window", game, pick(0, 540), pick(0, 960), "click", "1"};
    if (kind < 45) return {"windowfocus", "--sync", game, "key", "Escape"};
    if (kind < 55)
        return {"mousemove", "--window", game, pick(0, 540), pick(0, 960), "mousedown", "1", "mousemove", "--window",
                game, pick(0, 540), pick(0, 960), "mouseup", "1"};
    if (kind < 62) {
        // Big enough, a label is thousands of pixels wide.
        switch (std::uniform_int_distribution<int>(0, 3)(random)) {
            case 0: return {"windowsize", game, "1", "1"};
            case 1: return {"windowsize", game, "10000", "10000"};
            case 2: return {"windowsize", game, pick(100, 1200), pick(100, 1200)};
            default: return {"windowsize", game, "540", "960"};
        }
    }
    if (kind < 72) return {"windowfocus", std::uniform_int_distribution<int>(0, 1)(random) ? game : other};
    if (kind < 82) return {"windowraise", other};
    if (kind < 88) return {"windowmove", other, pick(-100, 600), pick(-100, 900)};
    if (kind < 93) return {"windowsize", other, pick(1, 2000), pick(1, 2000)};
    return {"windowraise", game};
}

TEST(WindowStorm, ARandomStormOfInputAndWindowChangesNeverCrashesTheWindow) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (the test runs under xvfb-run)";
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is not installed";
    testing_support::TempDir temp("pawlinko-storm");
    ASSERT_FALSE(temp.path().empty());
    const std::string dir = temp.path().string();

    // A tap can land on Quit after a back key asked whether to leave: the player starts the game again.
    auto game = std::make_unique<Window>(dir, "game", "540x960", true);
    Window other(dir, "other", "200x356", false);  // another program's window on the same screen
    std::string gameWindow = game->Find();
    ASSERT_FALSE(gameWindow.empty()) << "the game showed no window: " << Describe(game->status()) << "\n"
                                     << game->output();
    const std::string otherWindow = other.Find();
    ASSERT_FALSE(otherWindow.empty()) << "the other window never showed: " << other.output();

    std::mt19937 random(20270103);
    const auto stop = Clock::now() + kStormTime;
    int sent = 0, restarts = 0;
    for (; sent < kActions && Clock::now() < stop; ++sent) {
        if (!Xdotool(Action(random, gameWindow, otherWindow))) break;
        if (game->Running()) continue;
        const int status = game->status();
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "the window died after " << sent << " actions (" << restarts << " restarts), " << Describe(status)
            << "\n" << game->output();
        game = std::make_unique<Window>(dir, "game", "540x960", true);
        gameWindow = game->Find();
        ASSERT_FALSE(gameWindow.empty()) << "the game showed no window again: " << game->output();
        ++restarts;
    }
    std::printf("%d actions sent, %d restarts\n", sent, restarts);
    EXPECT_GT(sent, kActions / 4) << "too few actions were sent in the time";
    EXPECT_EQ(game->Quit(), 0) << "after " << sent << " actions: " << game->output();
}

}  // namespace
