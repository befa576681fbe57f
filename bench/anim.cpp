// Animators of a busy stage: 30 humanoid rigs, each cross-fading and shooting, ticked per frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "common/AllocCounter.h"
#include "common/NoAllocations.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Rig.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace {

// Builds the rigs under a live engine, then drives the animation system directly: a measured
// iteration ticks only the Animators phase, so the rest of the engine's frame is not timed. The
// step lambda keeps one frame counter through warm-up and measurement, and a heap allocation
// inside a measured step fails the run.
void BM_Animators30Rigs(benchmark::State& state) {
    hf::Engine engine;
    auto rigDef = hf::RigDefinition::LoadAsset("humanoid_rig.json");
    auto ctrl = hf::AnimatorController::LoadAsset("humanoid_controller.json");
    if (!rigDef || !ctrl) {
        state.SkipWithError("animation assets missing");
        return;
    }
    std::vector<hf::Animator*> animators;
    for (int i = 0; i < 30; ++i) {
        hf::GameObject* root = hf::GameObject::Create("Enemy");
        root->transform.SetPosition({static_cast<float>(i), 0, 10});
        hf::BuildRig(root, rigDef);
        auto* a = root->AddComponent<hf::Animator>();
        a->SetController(ctrl);
        a->SetLayerWeight(1 + i % 2, 1.0f);
        animators.push_back(a);
    }
    const char* triggers[] = {"AIM", "SHOOT", "RUN", "Cover_Crouch"};
    auto& system = hf::AnimationSystem::Get();
    int frame = 0;
    auto step = [&] {
        // Every so often a few rigs change pose, so cross-fades are part of the measure.
        if (frame % 30 == 0) {
            for (std::size_t i = 0; i < animators.size(); i += 3) {
                // The ten rigs 0, 3, ... 27 get a trigger, shifted by one each round: at frame 0
                // rig 0 gets AIM and rig 3 Cover_Crouch, at frame 30 rig 0 moves on to SHOOT.
                animators[i]->SetTrigger(triggers[(static_cast<std::size_t>(frame / 30) + i) % 4]);
            }
        }
        ++frame;
        system.Tick(hf::FramePhase::Animators);
    };
    engine.RunFrames(120);  // warm: bindings made, every state visited once
    // Triggers fall at frames 0, 30, 60 and 90 here, so each triggered rig has had all four before
    // counting starts.
    for (int i = 0; i < 120; ++i) step();
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        allocations += bench::CountAllocations(step);
    }
    bench::RequireNoAllocations(state, "allocs_per_frame", allocations,
                                static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Animators30Rigs)->Unit(benchmark::kMicrosecond);

}  // namespace

HF_BENCHMARK_MAIN();
