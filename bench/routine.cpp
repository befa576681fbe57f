// Resume cost per routine with 10 000 routines running at once: each waits one frame, or a short
// scaled wait that ends every frame, so every routine resumes in every measured frame. A third
// case measures routines whose long waits are only checked. Allocations per frame must be 0.
#include <benchmark/benchmark.h>

#include "common/AllocCounter.h"
#include "common/NoAllocations.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/routine/Routine.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Frames run before timing starts, so whatever the engine allocates while 10 000 routines are
// first started and scheduled stays out of the count.
constexpr int kWarmFrames = 10;

struct Owner : hf::Component {};

// The increment comes after the wait, so starting a routine counts nothing and each pass of the
// loop counts one resume. The loop never ends, so the number of live routines stays constant.
hf::Routine EveryFrame(int* resumes) {
    while (true) {
        co_await hf::NextFrame();
        ++*resumes;
    }
}

hf::Routine EverySeconds(int* resumes, float seconds) {
    while (true) {
        co_await hf::Seconds(seconds);
        ++*resumes;
    }
}

enum class Wait { NextFrame, SecondsDueEachFrame, SecondsNotDue };

void RunRoutines(benchmark::State& state, Wait wait) {
    hf::Engine engine;
    Owner* owner = hf::GameObject::Create("Owner")->AddComponent<Owner>();
    const int count = static_cast<int>(state.range(0));
    int resumes = 0;
    for (int i = 0; i < count; ++i) {
        switch (wait) {
            case Wait::NextFrame:
                hf::StartRoutine(owner, EveryFrame(&resumes));
                break;
            case Wait::SecondsDueEachFrame:
                // Half a frame, about 8.3 ms, is shorter than the 16.7 ms step, so the wait has
                // run out by the next step.
                hf::StartRoutine(owner, EverySeconds(&resumes, kFrame * 0.5f));
                break;
            case Wait::SecondsNotDue:
                // At 1/60 s a step, a million seconds take 60 million steps, so what is timed is
                // the check of a pending wait.
                hf::StartRoutine(owner, EverySeconds(&resumes, 1.0e6f));
                break;
        }
    }
    engine.RunFrames(kWarmFrames, kFrame);
    // Clears the resumes of the warm frames; otherwise the exact comparison after the loop would
    // fail.
    resumes = 0;
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) engine.Step(kFrame);
    const std::uint64_t allocations = bench::AllocationCount() - before;

    const bool allResume = wait != Wait::SecondsNotDue;
    // Exact equality catches both a missed and a doubled resume: 500 iterations of 10 000 routines
    // must give 5 000 000.
    if (allResume && resumes != static_cast<int>(state.iterations()) * count) {
        state.SkipWithError("not every routine resumed every frame");
    }
    bench::RequireNoAllocations(state, "allocs/frame", allocations,
                                static_cast<double>(state.iterations()));
    // An inverted rate is time divided by routine steps: a 1 ms frame with 10 000 routines reads
    // as 100 ns.
    state.counters["per routine"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RoutineResumeNextFrame(benchmark::State& state) {
    RunRoutines(state, Wait::NextFrame);
}
void BM_RoutineResumeSeconds(benchmark::State& state) {
    RunRoutines(state, Wait::SecondsDueEachFrame);
}
void BM_RoutineWaitingSecondsNotDue(benchmark::State& state) {
    RunRoutines(state, Wait::SecondsNotDue);
}
BENCHMARK(BM_RoutineResumeNextFrame)->Arg(10000);
BENCHMARK(BM_RoutineResumeSeconds)->Arg(10000);
BENCHMARK(BM_RoutineWaitingSecondsNotDue)->Arg(10000);

}  // namespace

HF_BENCHMARK_MAIN();
