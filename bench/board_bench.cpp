// Times the connection test and the dead-board test on the largest shipped board and the largest a
// catalogue may hold, beside the textbook breadth-first search and a plain pass over the grid, checks
// that all forms agree, and prints ratios (only of what ran: a filter leaves the rest blank).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_board.h"
#include "bfs_baseline.h"
#include "board/rules/connection.h"

namespace {

struct BoardSize {
    int width, height;
    std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};
const BoardSize kSizes[] = {{8, 9}, {20, 16}};  // the largest shipped board, the largest a catalogue may hold

// One scene (one world) for every size: each Build deals a board of the size asked for.
BenchScene& Scene(BoardSize size) {
    // Built on the first call and kept until the program ends. A new size takes effect at the next
    // Build, and every caller shares one controller, so building a board replaces the one that
    // earlier references showed.
    static BenchScene scene;
    scene.SetSize(size.width, size.height);
    return scene;
}

// The argument main registers with a board benchmark, passed by value to the BM_ function.
struct Case {
    BoardSize size;
    BenchBoard kind;
};

const BenchBoard kBoards[] = {BenchBoard::Full, BenchBoard::Half, BenchBoard::NearlyEmpty, BenchBoard::Dead};

// The floor: one plain pass that reads every cell of the grid's map.
int CountEmpty(const rules::Board& view) {
    int empty = 0;
    for (const std::int32_t type : view.cellTypes) empty += type == -1 ? 1 : 0;
    return empty;
}

template <class F>
int EveryPair(const rules::Board& view, F connects) {
    int count = 0;
    const auto& tiles = view.tiles;
    for (size_t i = 0; i + 1 < tiles.size(); ++i)
        for (size_t j = i + 1; j < tiles.size(); ++j)
            if (connects(tiles[i], tiles[j])) ++count;
    return count;
}

// The rules are timed on the board's plain view, built once, as a tool or the rater holds it; what the
// controller pays to build the view for each question is timed on its own (BoardView).
rules::Board ViewOf(Case c) {
    Scene(c.size).Build(c.kind);
    return Scene(c.size).controller().BoardView();
}

void BM_Floor(benchmark::State& state, Case c) {
    const rules::Board view = ViewOf(c);
    for (auto _ : state) benchmark::DoNotOptimize(CountEmpty(view));
}

void BM_BoardView(benchmark::State& state, Case c) {
    Scene(c.size).Build(c.kind);
    const GameController& gc = Scene(c.size).controller();
    for (auto _ : state) benchmark::DoNotOptimize(gc.BoardView().tiles.size());
}

void BM_CheckAnswer(benchmark::State& state, Case c) {
    const rules::Board view = ViewOf(c);
    for (auto _ : state) benchmark::DoNotOptimize(rules::AnyPair(view));
}

void BM_CheckAnswerPlain(benchmark::State& state, Case c) {
    const rules::Board view = ViewOf(c);
    for (auto _ : state) benchmark::DoNotOptimize(rules::AnyPairPlain(view));
}

void BM_CheckAnswerBaseline(benchmark::State& state, Case c) {
    const rules::Board view = ViewOf(c);
    for (auto _ : state) benchmark::DoNotOptimize(BfsBaseline::AnyPair(view));
}

void BM_CheckPathAllPairs(benchmark::State& state, Case c) {
    const rules::Board view = ViewOf(c);
    for (auto _ : state)
        benchmark::DoNotOptimize(EveryPair(
            view, [&](const rules::Tile& a, const rules::Tile& b) { return rules::Connect(view, a, b).has_value(); }));
}

void BM_CheckPathAllPairsPlain(benchmark::State& state, Case c) {
    const rules::Board view = ViewOf(c);
    for (auto _ : state)
        benchmark::DoNotOptimize(EveryPair(view, [&](const rules::Tile& a, const rules::Tile& b) {
            return rules::ConnectPlain(view, a, b).has_value();
        }));
}

void BM_CheckPathAllPairsBaseline(benchmark::State& state, Case c) {
    const rules::Board view = ViewOf(c);
    for (auto _ : state) benchmark::DoNotOptimize(BfsBaseline::CountPairs(view));
}

// Build comes first so that the controller has its level and size before GenMap is called on its
// own. Reset is inside the timed loop, since each deal needs the previous tiles returned, and
// PrintRatios labels the figure accordingly.
void BM_GenMap(benchmark::State& state, BoardSize size) {
    Scene(size).Build(BenchBoard::Full);
    GameController& gc = Scene(size).controller();
    for (auto _ : state) {
        gc.Reset();  // gives the tiles back, so the pool hands the same ones out again
        gc.GenMap();
        benchmark::DoNotOptimize(gc.cellItems.size());
    }
}

// Every form must give the same answers on every board before any time means anything.
bool CheckAgreement() {
    bool ok = true;
    for (BoardSize size : kSizes)
        for (BenchBoard kind : kBoards) {
            Scene(size).Build(kind);
            const GameController& gc = Scene(size).controller();
            const bool fast = gc.CheckAnswer(), plain = gc.CheckAnswerPlain(),
                       baseline = BfsBaseline::AnyPair(gc.BoardView());
            int pairs = 0, mismatches = 0;
            const auto& items = gc.cellItems;
            const rules::Board view = gc.BoardView();
            for (size_t i = 0; i + 1 < items.size(); ++i)
                for (size_t j = i + 1; j < items.size(); ++j) {
                    auto f = gc.CheckPath(items[i].get(), items[j].get());
                    auto p = gc.CheckPathPlain(items[i].get(), items[j].get());
                    const bool b = BfsBaseline::Connects(view, view.tiles[i], view.tiles[j]);
                    if (f.has_value() != b || p.has_value() != b || (f && p && *f != *p)) ++mismatches;
                    if (b) ++pairs;
                }
            std::printf(
                "%-5s %-13s %3zu tiles, %4d connected pairs, any pair: %s%s\n", size.Name().c_str(),
                BenchScene::Name(kind), items.size(), pairs, baseline ? "yes" : "no",
                (fast == baseline && plain == baseline && mismatches == 0) ? ", all forms agree" : ", MISMATCH");
            ok = ok && fast == baseline && plain == baseline && mismatches == 0;
            if (kind == BenchBoard::Dead && baseline) {
                std::printf("dead board is not dead\n");
                ok = false;
            }
        }
    return ok;
}

// Keeps each benchmark's time per iteration, so the ratios can be printed after the run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Aggregate rows such as means are skipped, and so are runs without iterations, which would
    // divide by zero. The accumulated time covers the whole run: 0.5 s over 1000 iterations is
    // stored as 0.0005 s. Repetitions share a name, so the last one stands. The base class call
    // keeps the usual console output.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                seconds[run.benchmark_name()] = run.real_accumulated_time / static_cast<double>(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

// A time or a ratio, or a dash where a filter left out what it needs.
std::string Cell(double value, const char* format) {
    // Zero stands for a missing time, as PrintRatios uses it. The format must take exactly one
    // double.
    if (value <= 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

void PrintRatios(const std::map<std::string, double>& t) {
    auto get = [&](const std::string& name) {
        auto it = t.find(name);
        return it == t.end() ? 0.0 : it->second;
    };
    std::printf("\n%-5s %-13s %-10s %12s %12s %12s %12s %12s %14s\n", "size", "board", "test", "ours (us)",
                "plain (us)", "bfs (us)", "plain / ours", "bfs / ours", "ours / floor");
    for (BoardSize size : kSizes)
        for (BenchBoard kind : kBoards) {
            const std::string b = std::string(BenchScene::Name(kind)) + "/" + size.Name();
            const double floor = get("Floor/" + b);
            for (const char* test : {"CheckAnswer", "CheckPathAllPairs"}) {
                const double ours = get(std::string(test) + "/" + b), plain = get(std::string(test) + "Plain/" + b),
                             bfs = get(std::string(test) + "Baseline/" + b);
                if (ours <= 0) continue;
                std::printf("%-5s %-13s %-10s %12s %12s %12s %12s %12s %14s\n", size.Name().c_str(),
                            BenchScene::Name(kind), std::string(test) == "CheckAnswer" ? "answer" : "all pairs",
                            Cell(ours * 1e6, "%.3f").c_str(), Cell(plain * 1e6, "%.3f").c_str(),
                            Cell(bfs * 1e6, "%.3f").c_str(), Cell(plain > 0 ? plain / ours : 0, "%.2fx").c_str(),
                            Cell(bfs > 0 ? bfs / ours : 0, "%.1fx").c_str(),
                            Cell(floor > 0 ? ours / floor : 0, "%.2fx").c_str());
            }
        }
    for (BoardSize size : kSizes)
        for (BenchBoard kind : kBoards)
            if (const double view = get("BoardView/" + std::string(BenchScene::Name(kind)) + "/" + size.Name());
                view > 0)
                std::printf("BoardView %s %s (the controller's view for one question): %.3f us\n", size.Name().c_str(),
                            BenchScene::Name(kind), view * 1e6);
    for (BoardSize size : kSizes)
        if (const double genMap = get("GenMap/" + size.Name()); genMap > 0)
            std::printf("GenMap %s (with Reset): %.3f us\n", size.Name().c_str(), genMap * 1e6);
    std::printf("ours, plain and bfs: the rules on the board's plain view, built once\n");
    std::printf("floor: one pass reading every cell of the grid's map (the board and its ring of empty cells)\n");
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!CheckAgreement()) {
        std::printf("the search forms disagree; no timing\n");
        return 1;
    }
    for (BoardSize size : kSizes)
        for (BenchBoard board : kBoards) {
            const std::string b = std::string(BenchScene::Name(board)) + "/" + size.Name();
            const Case kind{size, board};
            benchmark::RegisterBenchmark(("Floor/" + b).c_str(), BM_Floor, kind);
            benchmark::RegisterBenchmark(("BoardView/" + b).c_str(), BM_BoardView, kind);
            benchmark::RegisterBenchmark(("CheckAnswer/" + b).c_str(), BM_CheckAnswer, kind);
            benchmark::RegisterBenchmark(("CheckAnswerPlain/" + b).c_str(), BM_CheckAnswerPlain, kind);
            benchmark::RegisterBenchmark(("CheckAnswerBaseline/" + b).c_str(), BM_CheckAnswerBaseline, kind);
            benchmark::RegisterBenchmark(("CheckPathAllPairs/" + b).c_str(), BM_CheckPathAllPairs, kind);
            benchmark::RegisterBenchmark(("CheckPathAllPairsPlain/" + b).c_str(), BM_CheckPathAllPairsPlain, kind);
            benchmark::RegisterBenchmark(("CheckPathAllPairsBaseline/" + b).c_str(), BM_CheckPathAllPairsBaseline,
                                         kind);
        }
    for (BoardSize size : kSizes) benchmark::RegisterBenchmark(("GenMap/" + size.Name()).c_str(), BM_GenMap, size);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter.seconds);
    benchmark::Shutdown();
    return 0;
}
