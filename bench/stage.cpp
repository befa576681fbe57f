// Cost of one whole game frame (game logic, physics, animation, tweens, UI; headless) on a stage
// in play: the real game booted into level 0, the soldier out of cover holding fire, enemies
// drawn from the stage's own records and bullets in flight both ways. A typical stage (10
// enemies, 30 bullets) and a busy one (30 enemies, 200 bullets), and the typical one with blasts
// going off among the enemies (grenades and fused charges, each with its fire, smoke, scorch,
// flash and shake); each reports the heap allocations of its timed frames, which must be 0 once
// the pools have grown.
//
// Enemies and soldier are made unkillable so that the stage never ends during a measurement:
// a win or a death would load screens and change what is measured.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "combat/abilities/AbilityManager.h"
#include "combat/enemy/Enemy.h"
#include "combat/enemy/EnemyManager.h"
#include "combat/projectiles/BulletManager.h"
#include "common/AllocCounter.h"
#include "common/NoAllocations.h"
#include "common/StageRig.h"
#include "platform/core/Transform.h"
#include "services/effects/BlastEffects.h"

namespace {

using bench::StageRig;

void RunStage(benchmark::State& state, int enemies, int bullets) {
    StageRig& rig = StageRig::Get();
    rig.Hold(enemies, bullets);
    if (!rig.ok()) {
        state.SkipWithError(rig.error().c_str());
        return;
    }
    std::uint64_t allocations = 0;
    std::int64_t inFlight = 0;
    for (auto _ : state) {
        allocations += bench::CountAllocations([&] { rig.Frame(); });
        inFlight += rig.survivors();
    }
    if (!rig.Steady()) {
        state.SkipWithError("the stage did not stay in play while measured");
        return;
    }
    const double frames = static_cast<double>(state.iterations());
    bench::RequireNoAllocations(state, "allocs_per_frame", allocations, frames);
    state.counters["enemies"] = rig.ActiveEnemyCount();
    state.counters["bullets"] = static_cast<double>(inFlight) / frames;
    state.counters["pooled"] =
        static_cast<double>(hf::game::BulletManager::instance->PooledCount());
}

// A blast every quarter second by the first enemy, every other one a thrown grenade: more than a
// squad's abilities ever set off, so every pool of a blast is in use while measured.
constexpr int kFramesPerBlast = 15;

void Blast(int n) {
    using namespace hf::game;
    const Enemy* e = EnemyManager::instance->GetActiveEnemy(0);
    if (!e) return;
    const hf::Vec3 at = e->transform->position() + hf::Vec3{0.5f * static_cast<float>(n % 3), 1, 0};
    if (n % 2 == 0 && AbilityManager::instance) {
        AbilityManager::instance->SpawnGrenade(at + hf::Vec3{0, 3, -4}, at);
    } else {
        BulletManager::instance->SpawnExplosion("Squad", explosion_kind::kDefault, at, 0, 0);
    }
}

void BM_StageFrameWithBlasts(benchmark::State& state) {
    StageRig& rig = StageRig::Get();
    rig.Hold(10, 30);
    if (!rig.ok() || !hf::game::BlastEffects::instance) {
        state.SkipWithError(rig.ok() ? "the game has no blast effects" : rig.error().c_str());
        return;
    }
    // The first blasts make the grenades, explosions and effects the pools then keep.
    int frame = 0;
    for (; frame < 600; ++frame) {
        if (frame % kFramesPerBlast == 0) Blast(frame / kFramesPerBlast);
        rig.Frame();
    }
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        allocations += bench::CountAllocations([&] {
            if (frame % kFramesPerBlast == 0) Blast(frame / kFramesPerBlast);
            rig.Frame();
        });
        ++frame;
    }
    if (!rig.Steady()) {
        state.SkipWithError("the stage did not stay in play while measured");
        return;
    }
    const double frames = static_cast<double>(state.iterations());
    bench::RequireNoAllocations(state, "allocs_per_frame", allocations, frames);
    state.counters["blast_pool"] =
        static_cast<double>(hf::game::BlastEffects::instance->pool.size());
}

void BM_TypicalStageFrame(benchmark::State& state) {
    RunStage(state, 10, 30);
}
void BM_BusyStageFrame(benchmark::State& state) {
    RunStage(state, 30, 200);
}

}  // namespace

BENCHMARK(BM_TypicalStageFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusyStageFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StageFrameWithBlasts)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    // The game is torn down before the harness so that no object outlives the engine.
    StageRig::Get().Shutdown();
    benchmark::Shutdown();
    return bench::ExitCode();
}
