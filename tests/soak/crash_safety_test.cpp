// The real game killed at random moments: its headless demo plays with a data folder of its own and is
// ended by SIGKILL, again and again, each run going on from what the last one stored. After every kill
// the preference store must open as it was left (never damaged, never set aside for a fresh one) and hold
// a state the game could have written: grades and the high score never fall, an opened level never locks
// again, a grade only on a level the player could reach, and no counter below zero.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "platform/desktop/sqlite_prefs.h"
#include "progress/catalogue_loader.h"
#include "progress/game_data_mgr.h"
#include "progress/level_state.h"
#include "progress/mission_manager.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

constexpr int kKills = 40;
constexpr int kLevelsPerSize = 7;

// What the store held after one kill.
struct Snapshot {
    std::map<std::string, int> levels;  // level key to its state, for every level of the catalogue
    int gold = 0;
    int highScore = 0;
    int hint = 0;
    int swap = 0;
};

// A run of the headless demo on the folder; the test kills it. With watch, the run's standard output
// comes back through a pipe, so the test can wait for the demo to report a level.
struct GameRun {
    pid_t pid = -1;
    int output = -1;  // the read end of the pipe, or -1 when the output goes nowhere
};

GameRun StartGame(const fs::path& folder, unsigned seed, bool watch) {
    int pipeEnds[2] = {-1, -1};
    if (watch && pipe(pipeEnds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        const std::string seedText = std::to_string(seed);
        const std::string folderText = folder.string();
        // The game's chatter goes nowhere (but for the level reports a watched run sends back).
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        if (watch) {
            dup2(pipeEnds[1], STDOUT_FILENO);
            close(pipeEnds[0]);
            close(pipeEnds[1]);
        }
        execl(PAWLINKO_BINARY, PAWLINKO_BINARY, "--headless", "--demo", "--frames", "100000", "--seed",
              seedText.c_str(), "--data-dir", folderText.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (watch) close(pipeEnds[1]);
    return {pid, watch ? pipeEnds[0] : -1};
}

// Reads the run's output until the demo reports the end of a level ("...: won, ..." or "...: lost ...").
// How long that takes depends on the build and on how busy the machine is, so the wait is long.
bool WaitForLevelReport(int output, std::chrono::seconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    std::string seen;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd ready{output, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[512];
        const ssize_t n = read(output, buffer, sizeof buffer);
        if (n <= 0) return false;  // the run ended without a report
        seen.append(buffer, static_cast<size_t>(n));
        if (seen.find(": won, ") != std::string::npos || seen.find(": lost (") != std::string::npos) return true;
    }
}

class CrashSafetyTest : public ::testing::Test {
protected:
    testing_support::TempDir dir{"pawlinko-kill"};
    std::vector<std::pair<int, int>> levels;  // (mission, level) in play order

    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        CatalogueResult catalogue = CatalogueLoader::Load(PAWLINKO_SOURCE_DIR "/data/missions.json");
        ASSERT_TRUE(catalogue.ok()) << catalogue.error;
        for (size_t m = 0; m < catalogue.missions.size(); ++m)
            for (size_t l = 0; l < catalogue.missions[m].levels.size() * kLevelsPerSize; ++l)
                levels.emplace_back(static_cast<int>(m), static_cast<int>(l));
    }

    // Opens the store as the next run of the game would and reads what the rules speak of.
    Snapshot Read(const std::string& when) {
        Snapshot snap;
        const std::string file = desktop::SqlitePrefs::kFileName;
        const std::vector<std::string> own = {file, file + "-wal", file + "-shm"};
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(file, 0) != 0) continue;  // the game's log and demo pictures are not the store's
            EXPECT_NE(std::find(own.begin(), own.end(), name), own.end())
                << when << ": the store left " << name << " beside it";
        }
        desktop::SqlitePrefs store(dir.path().string());
        EXPECT_TRUE(store.persistent()) << when << ": the store did not open";
        auto readInt = [&](const std::string& key, int fallback) {
            const auto value = store.Get(key);
            if (!value) return fallback;
            const int* number = std::get_if<int>(&*value);
            EXPECT_NE(number, nullptr) << when << ": " << key << " does not hold a whole number";
            return number ? *number : fallback;
        };
        for (const auto& [m, l] : levels)
            snap.levels[MissionManager::LevelKey(m, l)] = readInt(MissionManager::LevelKey(m, l), 0);
        snap.gold = readInt(GameDataMgr::Goldkey, 0);
        snap.highScore = readInt(GameDataMgr::HighScorekey, 0);
        snap.hint = readInt(GameDataMgr::Hintkey, 0);
        snap.swap = readInt(GameDataMgr::Swapkey, 0);
        for (const auto& entry : fs::directory_iterator(dir.path()))
            EXPECT_EQ(entry.path().filename().string().find(".damaged"), std::string::npos)
                << when << ": opening set the store aside";
        return snap;
    }

    void CheckAlone(const Snapshot& snap, const std::string& when) {
        EXPECT_GE(snap.gold, 0) << when;
        EXPECT_GE(snap.hint, 0) << when;
        EXPECT_GE(snap.swap, 0) << when;
        EXPECT_GE(snap.highScore, 0) << when;
        const int lock = static_cast<int>(LevelState::IsLock);
        const int open = static_cast<int>(LevelState::IsOpen);
        const int best = static_cast<int>(LevelState::IsThreeStar);
        for (size_t i = 0; i < levels.size(); ++i) {
            const std::string key = MissionManager::LevelKey(levels[i].first, levels[i].second);
            const int state = snap.levels.at(key);
            EXPECT_TRUE(state >= lock && state <= best) << when << ": level " << key << " holds " << state;
            // A grade is earned by playing; a level is played once the one before it has been won.
            if (state > open && i > 0) {
                const std::string before = MissionManager::LevelKey(levels[i - 1].first, levels[i - 1].second);
                EXPECT_GT(snap.levels.at(before), open)
                    << when << ": level " << key << " has a grade but " << before << " was never won";
            }
        }
    }

    void CheckSince(const Snapshot& before, const Snapshot& now, const std::string& when) {
        // The demo never spends gold, so a lower purse means a write that returned was lost.
        EXPECT_GE(now.gold, before.gold) << when;
        EXPECT_GE(now.highScore, before.highScore) << when;
        for (const auto& [key, state] : before.levels) {
            const int later = now.levels.at(key);
            EXPECT_GE(later, state) << when << ": level " << key << " fell from " << state << " to " << later;
        }
    }
};

TEST_F(CrashSafetyTest, KilledAtRandomTheStoreKeepsWhatTheGameWrote) {
    std::mt19937 rng(20261224);
    // Most kills land at a random moment of play, a few in the start-up; both lengths depend on the build and
    // on the machine's load, so they are measured here. Start-up is timed once. Every third run is watched
    // until the demo reports a level and killed just after, while the store takes in what the level earned;
    // how long that report took sets how far into play the random kills reach.
    testing_support::TempDir scratch{"pawlinko-start"};
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(testing_support::RunBinary("--headless --frames 1 --data-dir " + scratch.path().string()).status, 0);
    const int startupMs = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count());
    int levelMs = 500;  // how long a run took to report a level, last time one was watched
    Snapshot last = Read("before the first run");
    int progressed = 0;  // kills after which the store held more than after the kill before
    for (int kill = 1; kill <= kKills; ++kill) {
        const bool watched = kill % 3 == 1;
        const GameRun run = StartGame(dir.path(), static_cast<unsigned>(kill), watched);
        ASSERT_GT(run.pid, 0);
        const auto runStarted = std::chrono::steady_clock::now();
        std::string moment;
        if (watched) {
            const bool reported = WaitForLevelReport(run.output, std::chrono::seconds(120));
            levelMs = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - runStarted)
                    .count());
            const int after = std::uniform_int_distribution<int>(0, 200)(rng);
            std::this_thread::sleep_for(std::chrono::milliseconds(after));
            moment = (reported ? std::to_string(after) + " ms after a level report at " : "no level report by ") +
                     std::to_string(levelMs) + " ms";
        } else {
            const int delay = std::uniform_int_distribution<int>(startupMs / 2, startupMs + 2 * levelMs)(rng);
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
            moment = std::to_string(delay) + " ms";
        }
        ::kill(run.pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(run.pid, &status, 0), run.pid);
        if (run.output >= 0) close(run.output);
        // A run that ended before its kill must have ended well.
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0) << "run " << kill << " failed on its own";
        }
        const std::string when = "after kill " + std::to_string(kill) + " at " + moment;
        Snapshot now = Read(when);
        CheckAlone(now, when);
        CheckSince(last, now, when);
        if (HasFailure()) return;
        if (now.levels != last.levels || now.gold != last.gold) ++progressed;
        last = now;
        // The demo stalls on a dead board once its swaps are spent; between runs the player buys more.
        if (now.swap < 3) desktop::SqlitePrefs(dir.path().string()).Set(GameDataMgr::Swapkey, engine::PrefValue(10));
    }
    int graded = 0;
    for (const auto& [key, state] : last.levels) graded += state > static_cast<int>(LevelState::IsOpen);
    EXPECT_GT(graded, 0) << "no run lived long enough to win a level: the kills tested nothing";
    std::printf(
        "%d kills (start-up %d ms, a level reported after %d ms), %d of them after the store had moved on; "
        "%d levels won in all\n",
        kKills, startupMs, levelMs, progressed, graded);
}

}  // namespace
