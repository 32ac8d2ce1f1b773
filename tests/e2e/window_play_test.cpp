// The real program in a real window (under Xvfb in the test runs), played with real pointer clicks sent
// through the X server by xdotool: from the start page through the mission and level pages into the
// first level, where pairs are removed, the level is paused and resumed, a hint and a shuffle are used
// and the board is cleared. The progress is then read from prefs.sqlite, and a second run of the program
// starts the next level from the start page's Play. A third, out of hints and with the house ads, watches
// a video to its end and closes the reward's box with the back key; the stored hints show it was paid.
// A fourth run clears a level with the keyboard alone: Tab to Play, Return, then Tab onto the board and the
// arrows to each tile of a pair, Return on each, to the result card.
//
// The program tells where to click through its --trace file (the page, the level and every tap target
// on the canvas); canvas units are turned into window pixels as the window fits the canvas to its screen. It
// runs in real time, so every wait polls that file with a bound, and the whole test has a deadline.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/backends.h"
#include "platform/desktop/sqlite_prefs.h"
#include "platform/sdl/canvas_viewport.h"
#include "support/child_environment.h"
#include "support/run_binary.h"
#include "support/stored_pref.h"
#include "support/temp_dir.h"

extern char** environ;

namespace {

using testing_support::StoredInt;

using Clock = std::chrono::steady_clock;
using nlohmann::json;

constexpr int kWindowWidth = 540;
constexpr int kWindowHeight = 960;
constexpr auto kWholeTest = std::chrono::minutes(4);
// A window build under the sanitizers can take a while to open its window and draw the first frame.
constexpr auto kStartUp = std::chrono::seconds(90);
constexpr auto kPageChange = std::chrono::seconds(15);
constexpr auto kSettle = std::chrono::milliseconds(400);

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The output of a shell command, or nothing when it fails.
std::optional<std::string> Capture(const std::string& command) {
    testing_support::ProgramRun run = testing_support::RunCommand(command);
    if (run.status != 0) return std::nullopt;
    return run.output;
}

// The game deems the network reachable when the machine has a default route (nothing is contacted).
bool HaveDefaultRoute() {
    std::ifstream routes("/proc/net/route");
    std::string line;
    std::getline(routes, line);  // the heading
    while (std::getline(routes, line)) {
        std::istringstream fields(line);
        std::string iface, destination;
        if (fields >> iface >> destination && destination == "00000000") return true;
    }
    return false;
}

bool HaveXdotool() { return std::system("command -v xdotool >/dev/null 2>&1") == 0; }

// One run of the program, killed if the test leaves it running.
class Program {
public:
    // Without ads and offline unless asked: watching a video needs the house ads and a network.
    Program(const std::string& dir, const std::string& name, const Clock::time_point& deadline,
            const std::string& ads = "off", bool offline = true)
        : trace_(dir + "/" + name + "-trace.json"), output_(dir + "/" + name + "-output.txt"), deadline_(deadline) {
        std::vector<std::string> args = {
            PAWLINKO_BINARY, "--windowed",
            "--size",        std::to_string(kWindowWidth) + "x" + std::to_string(kWindowHeight),
            "--ads",         ads,
            "--seed",        "11",
            "--data-dir",    dir + "/data",
            "--trace",       trace_};
        if (offline) args.push_back("--offline");
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // The test's own settings, then whatever of the inherited environment they do not replace.
        std::vector<std::string> env = testing_support::ChildSettings();
        const size_t own = env.size();
        for (char** e = environ; *e; ++e) {
            const std::string inherited(*e);
            bool replaced = false;
            for (size_t i = 0; i < own; ++i)
                replaced = replaced || inherited.rfind(env[i].substr(0, env[i].find('=') + 1), 0) == 0;
            if (!replaced) env.push_back(inherited);
        }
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
    ~Program() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool started() const { return pid_ > 0; }
    std::string output() const { return Slurp(output_); }

    // Waits for the program's window: the one of the program's mapped windows that has the size asked
    // for (SDL may make and drop a window of its own while it sets up drawing). The X window id, or empty.
    std::string FindWindow() {
        const auto until = std::min(deadline_, Clock::now() + kStartUp);
        const std::string size = "Geometry: " + std::to_string(kWindowWidth) + "x" + std::to_string(kWindowHeight);
        while (Clock::now() < until && Running()) {
            const auto ids = Capture("xdotool search --onlyvisible --pid " + std::to_string(pid_) + " 2>/dev/null");
            std::istringstream lines(ids.value_or(""));
            for (std::string id; std::getline(lines, id);) {
                const auto geometry = Capture("xdotool getwindowgeometry " + id + " 2>/dev/null");
                if (geometry && geometry->find(size) != std::string::npos) return window_ = id;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return {};
    }

    // The latest snapshot of the trace file (null until the first one is written).
    json Trace() const {
        json parsed = json::parse(Slurp(trace_), nullptr, false);
        return parsed.is_discarded() ? json() : parsed;
    }

    // Polls the trace until ready holds for it and it has stood still for a moment (panels that slide
    // in, a tile on its way out); the snapshot, or null when the bound runs out first.
    json WaitFor(const std::function<bool(const json&)>& ready, Clock::duration bound = kPageChange) {
        const auto until = std::min(deadline_, Clock::now() + bound);
        std::string last;
        auto since = Clock::now();
        while (Clock::now() < until && Running()) {
            const std::string text = Slurp(trace_);
            if (text != last) {
                last = text;
                since = Clock::now();
            }
            json snapshot = json::parse(text, nullptr, false);
            if (!snapshot.is_discarded() && ready(snapshot) && Clock::now() - since >= kSettle) return snapshot;
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        }
        return json();
    }
    json WaitForPage(const std::string& page, Clock::duration bound = kPageChange) {
        return WaitFor([&](const json& s) { return s.value("page", "") == page; }, bound);
    }

    // A real click: the pointer moves to the canvas point's pixel in the window, and the button goes
    // down and up there.
    bool Click(float canvasX, float canvasY) {
        const sdl::CanvasViewport viewport(kWindowWidth, kWindowHeight);
        const engine::Vec2 pixel = viewport.CanvasToPixel({canvasX, canvasY});
        const std::string command = "xdotool mousemove --window " + window_ + " " +
                                    std::to_string(static_cast<int>(pixel.x)) + " " +
                                    std::to_string(static_cast<int>(pixel.y)) + " click 1";
        const bool sent = std::system(command.c_str()) == 0;
        if (!sent) ADD_FAILURE() << "could not click: " << command;
        return sent;
    }
    bool Click(const json& target) { return Click(target["x"].get<float>(), target["y"].get<float>()); }

    // A real key press (an X key name: Tab, Return, Left, ...), to the window under the pointer.
    bool Key(const std::string& name) {
        const bool sent = std::system(("xdotool key --clearmodifiers " + name).c_str()) == 0;
        if (!sent) ADD_FAILURE() << "could not press " << name;
        return sent;
    }
    // The pointer into the window, without a click, so that its keys go there.
    bool Hover() { return std::system(("xdotool mousemove --window " + window_ + " 20 20").c_str()) == 0; }

    // A real press of the back key (Escape), to the window under the pointer.
    bool PressBack() {
        const bool sent = std::system("xdotool key Escape") == 0;
        if (!sent) ADD_FAILURE() << "could not press Escape";
        return sent;
    }

    // Asks the program to quit as a window close does; its exit status, or -1 when it did not exit
    // by itself in time or was ended by a signal.
    int Quit() {
        if (Running()) kill(pid_, SIGTERM);
        const auto until = Clock::now() + std::chrono::seconds(30);
        while (Running() && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (Running()) return -1;
        return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    }

private:
    // Reaps the program once it has exited, keeping its status.
    bool Running() {
        if (pid_ <= 0) return false;
        if (waitpid(pid_, &status_, WNOHANG) == 0) return true;
        pid_ = -1;
        return false;
    }

    std::string trace_;
    std::string output_;
    Clock::time_point deadline_;
    std::string window_;
    pid_t pid_ = -1;
    int status_ = -1;
};

// A control of the snapshot that a tap reaches, inside the canvas, by name (and shown text when given).
std::optional<json> Control(const json& snapshot, const std::string& name, const std::string& text = "") {
    if (!snapshot.is_object()) return std::nullopt;
    for (const json& c : snapshot["controls"]) {
        const float x = c["x"].get<float>(), y = c["y"].get<float>();
        const bool onCanvas = x > -540 && x < 540 && y > -960 && y < 960;
        if (c["name"] == name && c["reachable"].get<bool>() && onCanvas && (text.empty() || c["text"] == text))
            return c;
    }
    return std::nullopt;
}

// The level page's tile of a level, by the number it shows ("1" or "01").
std::optional<json> LevelTile(const json& snapshot, int number) {
    if (!snapshot.is_object()) return std::nullopt;
    for (const json& c : snapshot["controls"]) {
        const std::string text = c["text"];
        if (c["name"] != "LevelTile" || text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
            continue;
        if (std::stoi(text) == number) return Control(snapshot, "LevelTile", text);
    }
    return std::nullopt;
}

std::string ControlText(const json& snapshot, const std::string& name) {
    auto control = Control(snapshot, name);
    return control ? (*control)["text"].get<std::string>() : std::string();
}

size_t TileCount(const json& snapshot) { return snapshot.is_object() ? snapshot["tiles"].size() : 0; }

// Whether a line with at most two turns over empty cells joins two tiles of the board: the test's own
// reading of the rule, to choose pairs without trial and error (the game's answer is what counts).
bool Joins(const json& snapshot, const json& a, const json& b) {
    const int columns = snapshot["columns"], rows = snapshot["rows"];
    std::vector<std::vector<bool>> taken(static_cast<size_t>(columns), std::vector<bool>(static_cast<size_t>(rows)));
    for (const json& t : snapshot["tiles"]) {
        const int c = t["column"], r = t["row"];
        if (c >= 0 && c < columns && r >= 0 && r < rows) taken[static_cast<size_t>(c)][static_cast<size_t>(r)] = true;
    }
    struct Cell {
        int c, r;
        bool operator==(const Cell&) const = default;
    };
    const Cell from{a["column"], a["row"]}, to{b["column"], b["row"]};
    auto open = [&](Cell p) {
        if (p == from || p == to) return true;
        return p.c >= 0 && p.c < columns && p.r >= 0 && p.r < rows &&
               !taken[static_cast<size_t>(p.c)][static_cast<size_t>(p.r)];
    };
    // Every cell strictly between two cells of one row or column is empty.
    auto straight = [&](Cell p, Cell q) {
        if (p.c != q.c && p.r != q.r) return false;
        const int dc = (q.c > p.c) - (q.c < p.c), dr = (q.r > p.r) - (q.r < p.r);
        for (Cell s{p.c + dc, p.r + dr}; !(s == q); s = {s.c + dc, s.r + dr})
            if (!open(s) || s == from || s == to) return false;
        return true;
    };
    auto through = [&](Cell m1, Cell m2) {
        return open(m1) && open(m2) && straight(from, m1) && straight(m1, m2) && straight(m2, to);
    };
    for (int c = 0; c < columns; ++c)
        if (through({c, from.r}, {c, to.r})) return true;
    for (int r = 0; r < rows; ++r)
        if (through({from.c, r}, {to.c, r})) return true;
    return false;
}

// Clicks a pair of matching tiles that the rule joins, and waits for the two to leave the board; the
// board after, or null when no pair went.
json RemovePair(Program& program, const json& before) {
    const json& tiles = before["tiles"];
    std::vector<std::pair<size_t, size_t>> candidates;
    for (size_t i = 0; i < tiles.size(); ++i)
        for (size_t j = i + 1; j < tiles.size(); ++j)
            if (tiles[i]["type"] == tiles[j]["type"] && Joins(before, tiles[i], tiles[j]))
                candidates.emplace_back(i, j);
    for (auto [i, j] : candidates) {
        program.Click(tiles[i]);
        program.Click(tiles[j]);
        json after = program.WaitFor([&](const json& s) { return TileCount(s) + 2 == tiles.size(); }, kPageChange);
        if (!after.is_null()) return after;
    }
    return json();
}

TEST(WindowPlay, APlayerClearsTheFirstLevelAndTheNextRunCarriesOn) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; scripts/test runs the suite under xvfb-run";
    if (!HaveXdotool()) GTEST_SKIP() << "xdotool is missing; scripts/install-deps installs it";
    const auto deadline = Clock::now() + kWholeTest;
    testing_support::TempDir temp("pawlinko-e2e");
    ASSERT_FALSE(temp.path().empty());
    const std::string dir = temp.path().string();
    const std::string database = dir + "/data/prefs.sqlite";

    {
        Program program(dir, "first", deadline);
        ASSERT_TRUE(program.started());
        json s = program.WaitForPage("StartPage", kStartUp);
        ASSERT_TRUE(Control(s, "MissionsButton")) << s.dump() << program.output();
        ASSERT_FALSE(program.FindWindow().empty()) << program.output();
        program.Click(*Control(s, "MissionsButton"));
        s = program.WaitFor([](const json& t) { return t["page"] == "MissionPage" && Control(t, "MissionTile0"); });
        ASSERT_FALSE(s.is_null()) << program.Trace().dump();
        program.Click(*Control(s, "MissionTile0"));
        s = program.WaitFor([](const json& t) { return t["page"] == "LevelPage" && LevelTile(t, 1); });
        ASSERT_FALSE(s.is_null()) << program.Trace().dump();
        program.Click(*LevelTile(s, 1));
        s = program.WaitFor([](const json& t) { return t["page"] == "GamePage" && TileCount(t) > 0; });
        ASSERT_FALSE(s.is_null()) << program.Trace().dump();
        EXPECT_EQ(s["mission"], 0);
        EXPECT_EQ(s["level"], 0);

        s = RemovePair(program, s);
        ASSERT_FALSE(s.is_null()) << "no pair could be removed: " << program.Trace().dump();

        // Paused, the board is covered; resumed, it takes taps again.
        ASSERT_TRUE(Control(s, "PauseButton")) << s.dump();
        program.Click(*Control(s, "PauseButton"));
        s = program.WaitFor([](const json& t) { return t["page"] == "PausePage" && Control(t, "ResumeButton"); });
        ASSERT_FALSE(s.is_null()) << program.Trace().dump();
        for (const json& tile : s["tiles"]) EXPECT_FALSE(tile["reachable"].get<bool>()) << tile.dump();
        program.Click(*Control(s, "ResumeButton"));
        s = program.WaitForPage("GamePage");
        ASSERT_FALSE(s.is_null()) << program.Trace().dump();

        const std::string hint = ControlText(s, "HintButton");
        ASSERT_FALSE(hint.empty()) << s.dump();
        program.Click(*Control(s, "HintButton"));
        s = program.WaitFor([&](const json& t) { return ControlText(t, "HintButton") != hint; });
        ASSERT_FALSE(s.is_null()) << "the hint count did not change: " << program.Trace().dump();

        const std::string shuffle = ControlText(s, "ShuffleButton");
        const size_t left = TileCount(s);
        program.Click(*Control(s, "ShuffleButton"));
        s = program.WaitFor([&](const json& t) { return ControlText(t, "ShuffleButton") != shuffle; });
        ASSERT_FALSE(s.is_null()) << "the swap count did not change: " << program.Trace().dump();
        EXPECT_EQ(TileCount(s), left) << "a shuffle keeps every tile";

        while (TileCount(s) > 0) {
            s = RemovePair(program, s);
            ASSERT_FALSE(s.is_null()) << "no pair could be removed: " << program.Trace().dump();
        }
        s = program.WaitFor([](const json& t) { return t["page"] == "LevelCompleted" && Control(t, "HomeButton"); });
        ASSERT_FALSE(s.is_null()) << program.Trace().dump() << program.output();
        EXPECT_EQ(program.Quit(), 0) << program.output();
    }

    // Cleared with at least one star, the next level open, one hint and one swap spent, gold paid.
    const auto first = StoredInt(database, "00");
    ASSERT_TRUE(first);
    EXPECT_GE(*first, 2) << "the first level is not stored as won";
    EXPECT_EQ(StoredInt(database, "01"), std::optional<long long>(1)) << "the second level is not open";
    EXPECT_EQ(StoredInt(database, "HintKEY"), std::optional<long long>(14));
    EXPECT_EQ(StoredInt(database, "SwapKEY"), std::optional<long long>(24));
    const auto gold = StoredInt(database, "goldKEY");
    ASSERT_TRUE(gold);
    EXPECT_GE(*gold, 200 + 10) << "a first win pays 10 gold a star";
    EXPECT_GT(StoredInt(database, "HighScoreKEY").value_or(0), 0);

    {
        Program program(dir, "second", deadline);
        ASSERT_TRUE(program.started());
        json s = program.WaitForPage("StartPage", kStartUp);
        ASSERT_TRUE(Control(s, "PlayButton")) << s.dump() << program.output();
        ASSERT_FALSE(program.FindWindow().empty()) << program.output();
        program.Click(*Control(s, "PlayButton"));
        s = program.WaitFor([](const json& t) { return t["page"] == "GamePage" && TileCount(t) > 0; });
        ASSERT_FALSE(s.is_null()) << program.Trace().dump();
        EXPECT_EQ(s["mission"], 0);
        EXPECT_EQ(s["level"], 1) << "Play should start the first level not yet won";
        EXPECT_EQ(program.Quit(), 0) << program.output();
    }

    // Out of hints, the player watches a video to its end, closes it, and closes the box that tells of
    // the reward with the back key: the reward is paid all the same.
    if (!HaveDefaultRoute()) GTEST_SKIP() << "no default route: the game would offer no video";
    {
        desktop::SqlitePrefs store(dir + "/data");
        store.Set("HintKEY", engine::PrefValue(0));
    }
    {
        Program program(dir, "reward", deadline, "house", false);
        ASSERT_TRUE(program.started());
        json s = program.WaitForPage("StartPage", kStartUp);
        ASSERT_TRUE(Control(s, "PlayButton")) << s.dump() << program.output();
        ASSERT_FALSE(program.FindWindow().empty()) << program.output();
        program.Click(*Control(s, "PlayButton"));
        s = program.WaitFor([](const json& t) { return t["page"] == "GamePage" && Control(t, "HintButton"); });
        ASSERT_FALSE(s.is_null()) << program.Trace().dump();
        EXPECT_EQ(ControlText(s, "HintButton"), "Hint Free hints");
        program.Click(*Control(s, "HintButton"));
        s = program.WaitFor([](const json& t) { return Control(t, "YesButton").has_value(); });
        ASSERT_FALSE(s.is_null()) << "no offer of a video: " << program.Trace().dump();
        program.Click(*Control(s, "YesButton"));
        s = program.WaitFor([](const json& t) { return Control(t, "HouseAdClose").has_value(); });
        ASSERT_FALSE(s.is_null()) << "no video came up: " << program.Trace().dump() << program.output();
        EXPECT_FALSE(Control(s, "HintButton")) << "the game under the video takes taps";
        // Watched to its end (the reward's box opens under the video), then closed with its own control.
        s = program.WaitFor(
            [](const json& t) {
                for (const json& c : t["controls"])
                    if (c["name"] == "OkButton") return Control(t, "HouseAdClose").has_value();
                return false;
            },
            std::chrono::seconds(15));
        ASSERT_FALSE(s.is_null()) << "the video did not pay at its end: " << program.Trace().dump();
        program.Click(*Control(s, "HouseAdClose"));
        s = program.WaitFor([](const json& t) { return Control(t, "OkButton").has_value(); });
        ASSERT_FALSE(s.is_null()) << "no box told of the reward: " << program.Trace().dump();
        program.PressBack();
        s = program.WaitFor([](const json& t) { return t["page"] == "GamePage" && !Control(t, "OkButton"); });
        ASSERT_FALSE(s.is_null()) << "the back key left the box open: " << program.Trace().dump();
        EXPECT_EQ(ControlText(s, "HintButton"), "Hint 3 hints");
        EXPECT_EQ(program.Quit(), 0) << program.output();
    }
    EXPECT_EQ(StoredInt(database, "HintKEY"), std::optional<long long>(3)) << "the earned reward was not paid";
}

// A key, and the trace once the focus has moved (or a moment later, when the key moves nothing).
json PressAndRead(Program& program, const std::string& key, const json& before) {
    program.Key(key);
    const json focus = before.value("focus", json());
    json after = program.WaitFor([&](const json& t) { return t.value("focus", json()) != focus; },
                                 std::chrono::milliseconds(700));
    return after.is_null() ? program.Trace() : after;
}

bool FocusIsOn(const json& s, const json& tile) {
    const json& f = s["focus"];
    return f.is_object() && std::abs(f["x"].get<float>() - tile["x"].get<float>()) < 2 &&
           std::abs(f["y"].get<float>() - tile["y"].get<float>()) < 2;
}
bool FocusOnBoard(const json& s) {
    for (const json& t : s["tiles"])
        if (FocusIsOn(s, t)) return true;
    return false;
}

// Onto the board with Tab, then the arrows to the tile (across first; a press that gets no nearer turns
// that round), and Return; the trace after.
json KeyTo(Program& program, json s, const json& tile) {
    for (int i = 0; i < 30 && !FocusOnBoard(s); ++i) s = PressAndRead(program, "Tab", s);
    bool across = true;
    for (int i = 0; i < 40 && !FocusIsOn(s, tile) && s["focus"].is_object(); ++i) {
        const float dx = tile["x"].get<float>() - s["focus"]["x"].get<float>();
        const float dy = tile["y"].get<float>() - s["focus"]["y"].get<float>();
        const bool horizontal = std::abs(dx) > 2 && (across || std::abs(dy) <= 2);
        json next = PressAndRead(program, horizontal ? (dx > 0 ? "Right" : "Left") : (dy > 0 ? "Up" : "Down"), s);
        const float nx = tile["x"].get<float>() - next["focus"]["x"].get<float>();
        const float ny = tile["y"].get<float>() - next["focus"]["y"].get<float>();
        if (std::abs(nx) + std::abs(ny) >= std::abs(dx) + std::abs(dy)) across = !across;
        s = next;
    }
    if (!FocusIsOn(s, tile)) ADD_FAILURE() << "the keys never reached the tile " << tile.dump() << " " << s.dump();
    program.Key("Return");
    return s;
}

TEST(WindowPlay, APlayerClearsALevelWithTheKeyboardAlone) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; scripts/test runs the suite under xvfb-run";
    if (!HaveXdotool()) GTEST_SKIP() << "xdotool is missing; scripts/install-deps installs it";
    const auto deadline = Clock::now() + kWholeTest;
    testing_support::TempDir temp("pawlinko-e2e-keys");
    ASSERT_FALSE(temp.path().empty());
    const std::string dir = temp.path().string();

    Program program(dir, "keys", deadline);
    ASSERT_TRUE(program.started());
    json s = program.WaitForPage("StartPage", kStartUp);
    ASSERT_FALSE(s.is_null()) << program.output();
    ASSERT_FALSE(program.FindWindow().empty()) << program.output();
    ASSERT_TRUE(program.Hover());
    for (int i = 0; i < 20 && !(s["focus"].is_object() && s["focus"]["name"] == "PlayButton"); ++i)
        s = PressAndRead(program, "Tab", s);
    ASSERT_TRUE(s["focus"].is_object() && s["focus"]["name"] == "PlayButton") << s.dump();
    EXPECT_TRUE(s["focus"]["ring"].get<bool>()) << "the ring shows once a key was used";
    program.Key("Return");
    s = program.WaitFor([](const json& t) { return t["page"] == "GamePage" && TileCount(t) > 0; });
    ASSERT_FALSE(s.is_null()) << program.Trace().dump();

    for (int round = 0; round < 60 && TileCount(s) > 0; ++round) {
        const json& tiles = s["tiles"];
        std::optional<std::pair<json, json>> pair;
        for (size_t i = 0; i < tiles.size() && !pair; ++i)
            for (size_t j = i + 1; j < tiles.size() && !pair; ++j)
                if (tiles[i]["type"] == tiles[j]["type"] && Joins(s, tiles[i], tiles[j])) pair.emplace(tiles[i], tiles[j]);
        ASSERT_TRUE(pair) << "no pair to take: " << s.dump();
        const size_t before = TileCount(s);
        s = KeyTo(program, s, pair->first);
        s = KeyTo(program, program.Trace(), pair->second);
        s = program.WaitFor([&](const json& t) { return t["page"] != "GamePage" || TileCount(t) + 2 == before; });
        ASSERT_FALSE(s.is_null()) << "the pair did not go: " << program.Trace().dump();
        if (s["page"] != "GamePage") break;
    }
    s = program.WaitForPage("LevelCompleted");
    ASSERT_FALSE(s.is_null()) << program.Trace().dump() << program.output();
    EXPECT_EQ(program.Quit(), 0) << program.output();
}

}  // namespace
