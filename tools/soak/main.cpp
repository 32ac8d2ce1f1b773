// The soak: plays many boards of the real game headless through taps and checks the board's rules after
// every frame (see board_checker.h). Every catalogue level is played in turn, so a run of a few hundred
// boards covers each board size in all seven move modes. A broken rule prints the board, the step and
// the command that replays it; the exit code is 1 when any rule broke.
//
//   soak [--boards N] [--seed S]        the soak (300 boards unless told)
//   soak --seed S --board B --replay    one board again, printing every step
//   soak --report [--boards N]          the designers' table: N boards per catalogue level (20 unless told)
//   soak --session N                    N levels in a row in one world; the scene must not grow with them
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>

#include "app/data_folder.h"
#include "app/scene/tile_pictures.h"
#include "board_run.h"
#include "designer_report.h"
#include "engine/log.h"
#include "progress/catalogue_loader.h"
#include "progress/mission_manager.h"
#include "session_run.h"

namespace {

struct SoakOptions {
    int boards = -1;
    std::uint64_t seed = 1;
    std::optional<int> board;
    bool replay = false;
    bool report = false;
    int session = 0;  // levels of one long session; 0: none
    std::string catalogue = (app::DataFolder() / "missions.json").string();
};

const char* const kUsage =
    "usage: soak [--boards N] [--seed S] [--board B [--replay]] [--report] [--session N] [--catalogue FILE]\n";

bool ParseNumber(const char* text, long long& out) {
    char* end = nullptr;
    out = std::strtoll(text, &end, 10);
    return end && *end == '\0' && end != text && out >= 0;
}

std::optional<SoakOptions> Parse(int argc, char** argv) {
    SoakOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        long long value = 0;
        auto number = [&]() { return i + 1 < argc && ParseNumber(argv[++i], value); };
        if (arg == "--boards" && number())
            options.boards = static_cast<int>(value);
        else if (arg == "--seed" && number())
            options.seed = static_cast<std::uint64_t>(value);
        else if (arg == "--board" && number())
            options.board = static_cast<int>(value);
        else if (arg == "--replay")
            options.replay = true;
        else if (arg == "--report")
            options.report = true;
        else if (arg == "--session" && number() && value > 0)
            options.session = static_cast<int>(value);
        else if (arg == "--catalogue" && i + 1 < argc)
            options.catalogue = argv[++i];
        else
            return std::nullopt;
    }
    return options;
}

// Each board's own seed, from the run's seed and the board's number.
std::uint64_t BoardSeed(std::uint64_t seed, int board) {
    std::uint64_t z = seed * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(board) + 1;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The catalogue level a board number plays: every level in turn, as mission and level ids.
std::pair<int, int> LevelOf(const soak::SoakData& data, int index) {
    int n = index % data.levelCount;
    for (size_t m = 0; m < data.catalogue.size(); ++m) {
        const int levels = static_cast<int>(data.catalogue[m].levels.size()) * 7;
        if (n < levels) return {static_cast<int>(m), n};
        n -= levels;
    }
    return {0, 0};
}

int RunSoak(const soak::SoakData& data, const SoakOptions& options) {
    const int first = options.board.value_or(0);
    const int count = options.board ? 1 : (options.boards < 0 ? 300 : options.boards);
    int won = 0, lost = 0, broken = 0;
    std::map<std::string, int> outcomes;
    const auto start = std::chrono::steady_clock::now();
    for (int b = first; b < first + count; ++b) {
        soak::BoardPlan plan;
        plan.seed = BoardSeed(options.seed, b);
        std::tie(plan.mission, plan.level) = LevelOf(data, b);
        plan.verbose = options.replay;
        const soak::BoardResult result = soak::PlayBoard(data, plan);
        (result.won ? won : lost) += 1;
        ++outcomes[result.outcome.empty() ? "never ended" : result.outcome];
        if (result.violations.empty()) continue;
        ++broken;
        std::printf("soak: board %d (seed %llu, mission %d level %d, %dx%d, move mode %d, %s pace) broke a rule:\n", b,
                    static_cast<unsigned long long>(options.seed), plan.mission, plan.level, result.width,
                    result.height, result.moveMode, result.pace.c_str());
        for (const std::string& v : result.violations) std::printf("  %s\n", v.c_str());
        std::printf("  replay: soak --seed %llu --board %d --replay\n", static_cast<unsigned long long>(options.seed),
                    b);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("soak: %d boards (seed %llu): %d won, %d lost, %d with violations, %.1f s\n", count,
                static_cast<unsigned long long>(options.seed), won, lost, broken, seconds);
    std::string ways;
    for (const auto& [outcome, n] : outcomes) ways += (ways.empty() ? "" : ", ") + outcome + " " + std::to_string(n);
    std::printf("soak: endings: %s\n", ways.c_str());
    return broken == 0 ? 0 : 1;
}

int RunSession(const soak::SoakData& data, const SoakOptions& options) {
    const soak::SessionResult result = soak::PlaySession(data, options.session, static_cast<unsigned>(options.seed));
    for (const std::string& v : result.violations) std::printf("soak: %s\n", v.c_str());
    std::printf("soak: a session of %d levels (seed %llu): %d objects besides the tiles once settled, %d at the end\n",
                result.levels, static_cast<unsigned long long>(options.seed), result.settledObjects,
                result.lastObjects);
    return result.violations.empty() ? 0 : 1;
}

int RunReport(const soak::SoakData& data, const SoakOptions& options) {
    const int perLevel = options.boards < 0 ? 20 : options.boards;
    soak::DesignerReport report;
    int broken = 0;
    for (int index = 0; index < data.levelCount; ++index) {
        for (int k = 0; k < perLevel; ++k) {
            soak::BoardPlan plan;
            plan.seed = BoardSeed(options.seed, index * perLevel + k);
            std::tie(plan.mission, plan.level) = LevelOf(data, index);
            plan.designer = true;
            const soak::BoardResult result = soak::PlayBoard(data, plan);
            if (!result.violations.empty()) {
                ++broken;
                std::printf("soak: report board of mission %d level %d broke a rule: %s\n", plan.mission, plan.level,
                            result.violations.front().c_str());
            }
            report.Add(plan.mission, plan.level, result);
        }
    }
    report.Print(stdout, perLevel);
    return broken == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<SoakOptions> options = Parse(argc, argv);
    if (!options) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    engine::Log::SetEchoLevel(engine::LogLevel::Error);  // the game's chatter would bury the findings
    CatalogueResult catalogue = CatalogueLoader::Load(options->catalogue);
    if (!catalogue.ok()) {
        std::fprintf(stderr, "soak: %s\n", catalogue.error.c_str());
        return 2;
    }
    scene::TilePictures pictures = scene::LoadTilePictures((app::DataFolder() / "tile_pictures.json").string());
    if (!pictures.error.empty()) {
        std::fprintf(stderr, "soak: %s\n", pictures.error.c_str());
        return 2;
    }
    soak::SoakData data;
    data.catalogue = std::move(catalogue.missions);
    data.tilePictures = std::move(pictures.sprites);
    for (const Mission& m : data.catalogue) data.levelCount += static_cast<int>(m.levels.size()) * 7;
    if (options->session > 0) return RunSession(data, *options);
    return options->report ? RunReport(data, *options) : RunSoak(data, *options);
}
