// The cost of an empty frame of the engine: a world without backends or objects, stepped at 1/60 s.
// scripts/bench sets it beside the game's whole frames, which it measures on the game itself.
#include <benchmark/benchmark.h>

#include "engine/log.h"
#include "engine/world.h"

namespace {

void BM_EmptyFrame(benchmark::State& state) {
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    engine::World world{engine::WorldBackends{}};
    for (auto _ : state) world.Frame(1.0 / 60.0);
    benchmark::DoNotOptimize(world.frameCount());
}
BENCHMARK(BM_EmptyFrame);

}  // namespace

BENCHMARK_MAIN();
