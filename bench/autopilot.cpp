// How fast the whole game simulates while the autopilot plays it headless: game seconds per wall
// second on one core, from launch through the first levels (fights, result and upgrade screens,
// scene loads). Also the heap allocations of the engine's frames once the run is warm (see
// common/WarmFrames.h for which frames those are); the autopilot's own reading of the state dump
// is not counted, since a player costs nothing. With HF_ALLOC_SITES set, the call stacks of the
// counted allocations are printed at the end. The autopilot's time is in the headline figure;
// pilot_share says how much of it its reading of the game takes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/Autopilot.h"
#include "common/AllocCounter.h"
#include "common/NoAllocations.h"
#include "common/WarmFrames.h"
#include "lifecycle/GameBoot.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/storage/DataFolder.h"

namespace {

using namespace hf;
namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;

void BM_AutopilotPlaythrough(benchmark::State& state) {
    const double gameSeconds = static_cast<double>(state.range(0));
    double simulated = 0, wall = 0, piloting = 0;
    std::uint64_t allocs = 0, counted = 0;
    const bool sites = bench::AllocationSitesRequested();
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path dir =
            fs::temp_directory_path() / ("hf-bench-pilot-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        DataFolder::SetOverride(dir);
        {
            Engine engine;
            std::vector<std::string> problems;
            if (!game::RegisterGame({}, problems)) {
                state.SkipWithError("the game's content did not load");
                return;
            }
            game::StartGame();
            std::ostringstream out;
            app::Autopilot pilot(10, out);
            bench::WarmFrames warm;
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            const int frames = static_cast<int>(gameSeconds / kFrame);
            for (int f = 0; f < frames; ++f) {
                const auto looking = std::chrono::steady_clock::now();
                const bool running = pilot.Advance(kFrame) == app::Autopilot::Status::Running;
                piloting +=
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - looking)
                        .count();
                if (!running) break;
                const bool met = warm.Before();
                if (sites) bench::RecordAllocationSites(met);
                const std::uint64_t before = bench::AllocationCount();
                engine.Step(kFrame);
                const std::uint64_t made = bench::AllocationCount() - before;
                if (sites) bench::RecordAllocationSites(false);
                if (met && warm.SteadyAfter()) {
                    allocs += made;
                    ++counted;
                }
            }
            wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            simulated += Time::time();
            state.PauseTiming();
        }
        DataFolder::ClearOverride();
        fs::remove_all(dir);
        state.ResumeTiming();
    }
    if (sites) bench::PrintAllocationSites(stderr);
    state.counters["game_s_per_wall_s"] = wall > 0 ? simulated / wall : 0;
    // The share of the wall time the autopilot spends reading the game (its state dump) and
    // deciding, rather than the game itself.
    state.counters["pilot_share"] = wall > 0 ? piloting / wall : 0;
    state.counters["allocs_per_frame"] =
        counted ? static_cast<double>(allocs) / static_cast<double>(counted) : 0;
    // Per run, so that a single allocation shows as one rather than as a small fraction.
    const double runs = static_cast<double>(state.iterations());
    bench::RequireNoAllocations(state, "warm_allocs", allocs, runs);
    state.counters["warm_frames"] = static_cast<double>(counted) / runs;
}
// Five runs, as one run swings by a tenth on a shared machine; the median is the figure.
BENCHMARK(BM_AutopilotPlaythrough)
    ->Arg(180)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace

HF_BENCHMARK_MAIN();
