// Cost of one frame of the headless loop: the engine's frame with nothing in it, with 1 000
// objects whose component has a trivial Update, and with the run loop's per-frame script check.
// Each reports the heap allocations per frame, which must be 0 once warm.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/HeadlessRunner.h"
#include "app/ScriptRunner.h"
#include "common/AllocCounter.h"
#include "common/NoAllocations.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace {

struct Spinner : hf::Component {
    float angle = 0;
    void Update() override { angle += 1.0f; }
};

constexpr int kWarmFrames = 120;

void ReportAllocations(benchmark::State& state, std::uint64_t allocations) {
    bench::RequireNoAllocations(state, "allocs/frame", allocations,
                                static_cast<double>(state.iterations()));
}

void BM_HeadlessFrameEmptyScene(benchmark::State& state) {
    hf::Engine engine;
    engine.RunFrames(kWarmFrames, hf::app::kHeadlessFrameSeconds);
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) engine.Step(hf::app::kHeadlessFrameSeconds);
    ReportAllocations(state, bench::AllocationCount() - before);
}
BENCHMARK(BM_HeadlessFrameEmptyScene);

void BM_HeadlessFrameUpdates(benchmark::State& state) {
    hf::Engine engine;
    const int objects = static_cast<int>(state.range(0));
    for (int i = 0; i < objects; ++i) {
        hf::GameObject::Create("Spinner " + std::to_string(i))->AddComponent<Spinner>();
    }
    engine.RunFrames(kWarmFrames, hf::app::kHeadlessFrameSeconds);
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) engine.Step(hf::app::kHeadlessFrameSeconds);
    ReportAllocations(state, bench::AllocationCount() - before);
    state.counters["per object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * objects,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HeadlessFrameUpdates)->Arg(1000);

// The run loop's share: a script waiting on a long wait is checked before every frame.
void BM_HeadlessFrameWithWaitingScript(benchmark::State& state) {
    hf::Engine engine;
    hf::app::ScriptRunner script;
    std::vector<std::string> errors;
    if (!script.Load("wait 1000000\nquit\n", "bench.txt", errors)) {
        state.SkipWithError("script did not load");
        return;
    }
    engine.RunFrames(kWarmFrames, hf::app::kHeadlessFrameSeconds);
    script.Advance();
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(script.Advance());
        engine.Step(hf::app::kHeadlessFrameSeconds);
    }
    ReportAllocations(state, bench::AllocationCount() - before);
}
BENCHMARK(BM_HeadlessFrameWithWaitingScript);

}  // namespace

HF_BENCHMARK_MAIN();
