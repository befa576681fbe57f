// Update cost of the tween engine with 10 000 concurrent moves, and the heap traffic of a frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "common/AllocCounter.h"
#include "common/NoAllocations.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"

namespace {

using namespace hf;

constexpr int kTweens = 10000;
constexpr float kFrame = 1.0f / 60.0f;

struct World {
    Engine engine;
    RandomSource rng{7};
    std::vector<Transform*> movers;
    std::int64_t finished = 0;

    World() {
        TweenManager::Get()->Reserve(kTweens * 2);
        movers.reserve(kTweens);
        for (int i = 0; i < kTweens; ++i) {
            movers.push_back(&GameObject::Create("mover")->transform);
        }
    }
    Vec3 RandomPoint() {
        return {rng.Range(-50.0f, 50.0f), rng.Range(-50.0f, 50.0f), rng.Range(-50.0f, 50.0f)};
    }
    // A move of 1 to 3 s; with `replace`, its end starts the next move of the same object.
    void Start(Transform* t, bool replace) {
        Tween tw = DOMove(*t, RandomPoint(), rng.Range(1.0f, 3.0f)).SetEase(Ease::OutQuad);
        if (replace) {
            tw.OnComplete([this, t] {
                ++finished;
                Start(t, true);
            });
        }
    }
};

void Report(benchmark::State& state, std::uint64_t allocations) {
    state.counters["time_per_tween"] = benchmark::Counter(
        kTweens, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    bench::RequireNoAllocations(state, "allocs_per_frame", allocations,
                                static_cast<double>(state.iterations()));
}

// The floor: writing 10 000 transform positions from a flat array, with no tween logic.
void BM_Baseline_SetPosition(benchmark::State& state) {
    World w;
    std::vector<Vec3> targets(kTweens);
    for (Vec3& v : targets) v = w.RandomPoint();
    float t = 0;
    for (auto _ : state) {
        t += 0.001f;
        for (int i = 0; i < kTweens; ++i) {
            w.movers[static_cast<std::size_t>(i)]->SetPosition(
                targets[static_cast<std::size_t>(i)] * t);
        }
        benchmark::ClobberMemory();
    }
    Report(state, 0);
}
BENCHMARK(BM_Baseline_SetPosition);

// The same moves as the tween benchmarks below, written by hand as one flat loop: the struct a
// game would keep for them, the same ease and the same transform writes; with `churn`, a finished
// move starts the next one in place. The tween engine is judged against these.
struct FlatMove {
    Transform* t = nullptr;
    Vec3 from{0};
    Vec3 to{0};
    float elapsed = 0;
    float duration = 1;
};

void FlatStart(World& w, FlatMove& m) {
    m.from = m.t->position();
    m.to = w.RandomPoint();
    m.elapsed = 0;
    m.duration = w.rng.Range(1.0f, 3.0f);
}

void FlatStep(World& w, std::vector<FlatMove>& moves, bool churn) {
    for (FlatMove& m : moves) {
        m.elapsed += kFrame;
        if (m.elapsed >= m.duration) {
            m.t->SetPosition(m.to);
            if (churn) {
                ++w.finished;
                FlatStart(w, m);
            }
            continue;
        }
        const float p = ease::Evaluate(Ease::OutQuad, m.elapsed / m.duration);
        m.t->SetPosition(m.from + (m.to - m.from) * p);
    }
}

void BM_Baseline_FlatMoves(benchmark::State& state) {
    World w;
    std::vector<FlatMove> moves(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        moves[static_cast<std::size_t>(i)].t = w.movers[static_cast<std::size_t>(i)];
        FlatStart(w, moves[static_cast<std::size_t>(i)]);
    }
    for (auto _ : state) {
        FlatStep(w, moves, false);
        benchmark::ClobberMemory();
    }
    Report(state, 0);
}
// Like the tween benchmark: 50 frames from the start, so nothing finishes.
BENCHMARK(BM_Baseline_FlatMoves)->Iterations(50)->Repetitions(20)->ReportAggregatesOnly();

void BM_Baseline_FlatMoves_Churn(benchmark::State& state) {
    World w;
    std::vector<FlatMove> moves(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        moves[static_cast<std::size_t>(i)].t = w.movers[static_cast<std::size_t>(i)];
        FlatStart(w, moves[static_cast<std::size_t>(i)]);
    }
    for (int i = 0; i < 400; ++i) FlatStep(w, moves, true);
    const std::int64_t finishedBefore = w.finished;
    for (auto _ : state) {
        FlatStep(w, moves, true);
        benchmark::ClobberMemory();
    }
    Report(state, 0);
    state.counters["finished_per_frame"] =
        static_cast<double>(w.finished - finishedBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Baseline_FlatMoves_Churn)->MinTime(1.0);

// No tween finishes: 50 frames are 0.83 s of game time, and every move lasts at least 1 s.
void BM_TweenUpdate_NoneFinishing(benchmark::State& state) {
    World w;
    for (Transform* t : w.movers) w.Start(t, false);
    w.engine.Step(kFrame);  // start-up frame: start values are read here
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) w.engine.Step(kFrame);
    Report(state, bench::AllocationCount() - before);
    if (tween::TotalCount() != kTweens) state.SkipWithError("a tween finished");
}
BENCHMARK(BM_TweenUpdate_NoneFinishing)->Iterations(50)->Repetitions(20)->ReportAggregatesOnly();

// About 1 % finish each frame (lives of 1 to 3 s at 60 frames per second) and are replaced from
// their OnComplete callback.
void BM_TweenUpdate_Churn(benchmark::State& state) {
    World w;
    for (Transform* t : w.movers) w.Start(t, true);
    for (int i = 0; i < 400; ++i) w.engine.Step(kFrame);  // warm pools, mixed ages
    const std::int64_t finishedBefore = w.finished;
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) w.engine.Step(kFrame);
    Report(state, bench::AllocationCount() - before);
    state.counters["finished_per_frame"] =
        static_cast<double>(w.finished - finishedBefore) / static_cast<double>(state.iterations());
    if (tween::TotalCount() != kTweens) state.SkipWithError("tweens were lost");
}
BENCHMARK(BM_TweenUpdate_Churn)->MinTime(1.0);

}  // namespace

HF_BENCHMARK_MAIN();
