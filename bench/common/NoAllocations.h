#pragma once
// Steady frames must not touch the heap. A benchmark reports its count through this, so that an
// allocation fails the run (and the program's exit code) instead of showing as a counter that
// nobody reads.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "common/AllocCounter.h"

namespace bench {

// Whether any run of this program made an allocation where none may be made.
inline bool& AllocationGoalMissed() {
    static bool missed = false;
    return missed;
}

// Sets `counter` to `allocations / per` and fails the run when there were any.
inline void RequireNoAllocations(benchmark::State& state, const char* counter,
                                 std::uint64_t allocations, double per) {
    state.counters[counter] = per > 0 ? static_cast<double>(allocations) / per : 0.0;
    if (allocations == 0) return;
    AllocationGoalMissed() = true;
    const std::string why = std::to_string(allocations) + " heap allocation(s) in " +
                            std::to_string(static_cast<long long>(per)) +
                            " measured units where there must be none (" + counter +
                            "); HF_ALLOC_SITES=1 lists where they come from";
    state.SkipWithError(why.c_str());
    if (AllocationSitesRequested()) PrintAllocationSites(stderr);
}

// The program's exit code after the runs: 1 when an allocation goal was missed.
inline int ExitCode() {
    return AllocationGoalMissed() ? 1 : 0;
}

}  // namespace bench

// BENCHMARK_MAIN, but the exit code fails when a run allocated where it must not.
#define HF_BENCHMARK_MAIN()                                               \
    int main(int argc, char** argv) {                                     \
        benchmark::Initialize(&argc, argv);                               \
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
        benchmark::RunSpecifiedBenchmarks();                              \
        benchmark::Shutdown();                                            \
        return bench::ExitCode();                                         \
    }                                                                     \
    int main(int, char**)
