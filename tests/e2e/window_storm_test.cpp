// The real program in a real window (under Xvfb in the test runs) through a storm of random input sent
// with xdotool from a fixed seed: taps, back keys, drags, resizes down to 1x1 and up to 10000x10000,
// focus moving to and from another program's window on the same screen that raises itself over ours.
// The bot plays meanwhile, so every page is met at every size. A label stretched across a window that
// big once made SDL's software renderer read outside its picture, and the window died presenting the
// frame; the storm must end with the program still running, and it must then quit cleanly.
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

constexpr int kActions = 2500;
constexpr auto kStormTime = std::chrono::seconds(70);  // the storm stops here even if not every action was sent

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

// The xdotool command of one random action on the game's window (or the other program's).
std::string Action(std::mt19937& random, const std::string& game, const std::string& other) {
    auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    auto point = [&] { return std::to_string(pick(0, 540)) + " " + std::to_string(pick(0, 960)); };
    const int kind = pick(0, 99);
    if (kind < 34) return "mousemove --window " + game + " " + point() + " click 1";
    if (kind < 44) return "key Escape";
    if (kind < 54)
        return "mousemove --window " + game + " " + point() + " mousedown 1 mousemove --window " + game + " " +
               point() + " mouseup 1";
    if (kind < 64) {
        // Big enough, a pair's floating score is a label thousands of pixels wide.
        static const char* const sizes[] = {"1 1", "10000 10000", "3000 5400", "3000 5400", "540 960", "1200 700"};
        return "windowsize " + game + " " + sizes[pick(0, 5)];
    }
    if (kind < 74) return "windowfocus " + (pick(0, 1) ? game : other);
    if (kind < 84) return "windowraise " + other;
    if (kind < 90) return "windowmove " + other + " " + std::to_string(pick(-100, 900)) + " " + std::to_string(pick(-100, 900));
    if (kind < 95) return "windowraise " + game;
    return "sleep 0.05";  // a moment for a few frames to be drawn as things stand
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
        const std::string command = "xdotool " + Action(random, gameWindow, otherWindow) + " >/dev/null 2>&1";
        if (std::system(command.c_str()) == -1) break;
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
