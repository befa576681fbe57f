// CPU side of drawing a stage in play, with no window: walking the render world of the main
// camera into a render list (mesh renderers, particles, trails), culling it against the view and
// the sun's shadow volume, packing instances and batching them by pattern and mesh, near first.
// A typical stage (10 enemies, 30 bullets) and a busy one (30 enemies, 200 bullets). Each
// reports the draws that reached a batch, those culled, the instanced batches a GPU would be
// sent, the sun's casters whose shadow comes from the cached map of still things and those drawn
// each frame, and the heap allocations per frame, which must be 0 once the lists have grown (a
// run that allocates fails). Then the scale of a fight: 10 to 300 enemies, simulation and list.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "common/AllocCounter.h"
#include "common/NoAllocations.h"
#include "common/StageRig.h"
#include "platform/backend/MeshBatch.h"
#include "platform/backend/SceneDraws.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"

namespace {

using bench::StageRig;
using hf::backend::MeshBatch;

void BuildList(const hf::Camera& camera, MeshBatch& batch) {
    hf::RenderWorld& world = hf::RenderWorld::Get();
    batch.Begin(camera.worldToCameraMatrix(), camera.projectionMatrix(),
                camera.transform->position(), world.look, world.quality);
    hf::backend::CollectSceneDraws(camera, world, batch);
    batch.Finish();
}

int Batches(const MeshBatch& batch) {
    int n = static_cast<int>(batch.runs().size());
    for (int slot = 0; slot < MeshBatch::kSlots; ++slot) {
        n += batch.OpaqueCount(slot) > 0 ? 1 : 0;
    }
    for (int mesh = 0; mesh < MeshBatch::kMeshes; ++mesh) {
        n += batch.ShadowCount(true, mesh) > 0 ? 1 : 0;
        n += batch.ShadowCount(false, mesh) > 0 ? 1 : 0;
    }
    return n;
}

// Casters whose shadow comes from the cached map of still things, and those drawn each frame.
void CountCasters(const MeshBatch& batch, std::int64_t& still, std::int64_t& moving) {
    for (int mesh = 0; mesh < MeshBatch::kMeshes; ++mesh) {
        still += batch.ShadowCount(false, mesh);
        moving += batch.ShadowCount(true, mesh);
    }
}

// `withFrame` also steps the game each iteration, so the list follows a moving scene (bullets,
// particles, ragdolls); its allocations are those of both.
void RunRenderList(benchmark::State& state, int enemies, int bullets, bool withFrame) {
    StageRig& rig = StageRig::Get();
    rig.Hold(enemies, bullets);
    const hf::Camera* camera = rig.ok() ? hf::Camera::main() : nullptr;
    if (!camera) {
        state.SkipWithError(rig.ok() ? "the stage has no main camera" : rig.error().c_str());
        return;
    }
    MeshBatch batch;
    // Warm: the lists grow to the stage's usual peak (bullets, sparks and decals come and go).
    for (int i = 0; i < 1200; ++i) {
        rig.Frame();
        BuildList(*camera, batch);
    }
    batch.ReserveAbovePeak(bench::kEffectHeadroomPercent);
    std::uint64_t allocations = 0;
    std::int64_t accepted = 0, culled = 0, batches = 0, still = 0, moving = 0;
    for (auto _ : state) {
        if (withFrame) rig.Frame();
        allocations += bench::CountAllocations([&] { BuildList(*camera, batch); });
        benchmark::DoNotOptimize(batch.instances().data());
        accepted += batch.accepted();
        culled += batch.culled();
        batches += Batches(batch);
        CountCasters(batch, still, moving);
    }
    if (!rig.Steady()) {
        state.SkipWithError("the stage did not stay in play while measured");
        return;
    }
    const double frames = static_cast<double>(state.iterations());
    bench::RequireNoAllocations(state, "allocs_per_frame", allocations, frames);
    state.counters["draws"] = static_cast<double>(accepted) / frames;
    state.counters["culled"] = static_cast<double>(culled) / frames;
    state.counters["batches"] = static_cast<double>(batches) / frames;
    state.counters["still_casters"] = static_cast<double>(still) / frames;
    state.counters["moving_casters"] = static_cast<double>(moving) / frames;
}

void BM_TypicalStageRenderList(benchmark::State& state) {
    RunRenderList(state, 10, 30, false);
}
void BM_BusyStageRenderList(benchmark::State& state) {
    RunRenderList(state, 30, 200, false);
}
void BM_BusyStageFrameAndRenderList(benchmark::State& state) {
    RunRenderList(state, 30, 200, true);
}

// How the cost grows with the fight: a stage held at `enemies` enemies with seven bullets in
// flight per enemy, each frame the game's step and the render list together. `per_enemy` is the
// frame's time divided by the enemies; it should stay flat as they grow, not climb.
void BM_StageScale(benchmark::State& state) {
    const int enemies = static_cast<int>(state.range(0));
    StageRig& rig = StageRig::Get();
    rig.Hold(enemies, 7 * enemies);
    const hf::Camera* camera = rig.ok() ? hf::Camera::main() : nullptr;
    if (!camera) {
        state.SkipWithError(rig.ok() ? "the stage has no main camera" : rig.error().c_str());
        return;
    }
    MeshBatch batch;
    for (int i = 0; i < 600; ++i) {
        rig.Frame();
        BuildList(*camera, batch);
    }
    batch.ReserveAbovePeak(bench::kEffectHeadroomPercent);
    std::uint64_t allocations = 0;
    std::int64_t inFlight = 0, draws = 0;
    for (auto _ : state) {
        allocations += bench::CountAllocations([&] {
            rig.Frame();
            BuildList(*camera, batch);
        });
        benchmark::DoNotOptimize(batch.instances().data());
        inFlight += rig.survivors();
        draws += batch.accepted();
    }
    if (!rig.Steady()) {
        state.SkipWithError("the stage did not stay in play while measured");
        return;
    }
    const double frames = static_cast<double>(state.iterations());
    bench::RequireNoAllocations(state, "allocs_per_frame", allocations, frames);
    state.counters["enemies"] = rig.ActiveEnemyCount();
    state.counters["bullets"] = static_cast<double>(inFlight) / frames;
    state.counters["draws"] = static_cast<double>(draws) / frames;
    state.counters["per_enemy"] = benchmark::Counter(
        enemies, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_TypicalStageRenderList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusyStageRenderList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusyStageFrameAndRenderList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StageScale)->Arg(10)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    // The game is torn down before the harness so that no object outlives the engine.
    StageRig::Get().Shutdown();
    benchmark::Shutdown();
    return bench::ExitCode();
}
