// Fixed-step cost of the physics world on a busy and a typical stage: enemies with a kinematic
// capsule and hit boxes riding on moving bones, straight bullets moved by sweeps, static cover.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/AllocCounter.h"
#include "common/NoAllocations.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

using namespace hf;

// Times 0.02 s steps of the physics world, called directly rather than through the engine's frame.
// Stage builds its colliders once and keeps raw pointers to what moves; RunStage alternates
// Animate with a world step, first to warm up, then in the timed loop, where Animate is timed but
// left out of the allocation count. The ragdoll benchmark lays out its own loose parts and resets
// them at intervals. Both declare the Engine first, so it outlives those pointers.
struct Stage {
    std::vector<Transform*> bones;
    std::vector<Transform*> enemies;
    std::vector<Rigidbody*> bullets;
    int frame = 0;

    Stage(int enemyCount, int boxesPerEnemy, int bulletCount, int staticCount) {
        GameObject* ground = GameObject::Create("ground");
        ground->transform.SetPosition({0, -0.5f, 20});
        ground->AddComponent<BoxCollider>()->size = {60, 1, 60};
        for (int i = 0; i < staticCount; ++i) {
            GameObject* g = GameObject::Create("cover");
            g->transform.SetPosition({(i % 15) * 4.0f - 28, 0.5f, 5.0f + (i / 15) * 4.0f});
            g->AddComponent<BoxCollider>()->size = {1.5f, 1, 0.4f};
        }
        for (int e = 0; e < enemyCount; ++e) {
            GameObject* enemy = GameObject::Create("enemy");
            enemy->tag = "Enemy";
            enemy->layer = 10;
            enemy->transform.SetPosition({(e % 10) * 5.0f - 22, 1, 30.0f + (e / 10) * 5.0f});
            auto* cap = enemy->AddComponent<CapsuleCollider>();
            cap->radius = 0.4f;
            cap->height = 1.8f;
            enemy->AddComponent<Rigidbody>()->isKinematic = true;
            enemies.push_back(&enemy->transform);
            for (int b = 0; b < boxesPerEnemy; ++b) {
                GameObject* bone = GameObject::Create("bone");
                bone->tag = "Enemy";
                bone->layer = 10;
                bone->transform.SetParent(&enemy->transform, false);
                // Boxes stack in rows of three from y -0.6 up: box 4 sits at x 0, y -0.4, and with
                // ten per enemy box 9 starts a fourth row at y 0.
                bone->transform.SetLocalPosition({0.3f * (b % 3 - 1), 0.2f * (b / 3) - 0.6f, 0});
                bone->AddComponent<BoxCollider>()->size = {0.2f, 0.3f, 0.2f};
                bones.push_back(&bone->transform);
            }
        }
        for (int i = 0; i < bulletCount; ++i) {
            GameObject* g = GameObject::Create("bullet");
            g->tag = "Bullet";
            g->layer = 8;
            g->AddComponent<SphereCollider>()->radius = 0.01f;
            auto* rb = g->AddComponent<Rigidbody>();
            rb->useGravity = false;
            // At 200 units per second a bullet covers 4 units in a 0.02 s step, while cover is
            // only 0.4 deep, so testing end positions alone could let it skip through.
            rb->collisionDetectionMode = CollisionDetectionMode::Swept;
            bullets.push_back(rb);
            Fire(i);
        }
    }

    void Fire(int i) {
        Rigidbody* rb = bullets[static_cast<std::size_t>(i)];
        const float x = (i % 20) * 2.2f - 22;
        // The cycles of 20, 7 and 13 share no factor, so start points repeat only after 1820
        // bullets and the 200 of the busy stage all differ.
        rb->transform->SetPosition({x, 0.2f + (i % 7) * 0.25f, -2.0f + (i % 13) * 0.3f});
        rb->SetVelocity({0, 0, 200});
    }

    // What animation and the game do between steps: bones swing, enemies drift, bullets that flew
    // off the stage are fired again.
    void Animate() {
        ++frame;
        const float t = frame * 0.02f;
        for (std::size_t i = 0; i < bones.size(); ++i) {
            bones[i]->SetLocalRotation(math::Euler(20 * std::sin(t * 3 + i), 0, 0));
        }
        for (std::size_t i = 0; i < enemies.size(); ++i) {
            Vec3 p = enemies[i]->position();
            // These small moves add up to a swing, not a walk: their sum follows cos(i) - cos(t +
            // i), so an enemy stays within about 2 units of its start.
            p.x += 0.02f * std::sin(t + i);
            enemies[i]->SetPosition(p);
        }
        for (std::size_t i = 0; i < bullets.size(); ++i) {
            // Bullet 12 starts at z 1.6; unhindered it is at 49.6 after 12 steps and 53.6 after
            // 13, past the floor's edge at 50, and goes back to its start.
            if (bullets[i]->transform->position().z > 50) Fire(static_cast<int>(i));
        }
    }
};

void RunStage(benchmark::State& state, int enemies, int bullets, int statics) {
    Engine engine;
    Stage stage(enemies, 10, bullets, statics);
    PhysicsWorld& world = engine.Service<PhysicsWorld>();
    for (int i = 0; i < 200; ++i) {  // warm pools, pair cache and contact arrays
        stage.Animate();
        world.Step(0.02f);
    }
    std::uint64_t allocations = 0;
    std::int64_t steps = 0;
    for (auto _ : state) {
        stage.Animate();
        allocations += bench::CountAllocations([&] { world.Step(0.02f); });
        ++steps;
    }
    bench::RequireNoAllocations(state, "allocs_per_step", allocations, static_cast<double>(steps));
    state.counters["pairs"] = world.pairCount();
}

// With the ground this makes 681 colliders: 30 capsules, 300 hit boxes, 200 bullets and 150 pieces
// of cover.
void BM_BusyStageStep(benchmark::State& state) {
    RunStage(state, 30, 200, 150);
}
void BM_TypicalStageStep(benchmark::State& state) {
    RunStage(state, 10, 30, 150);
}

// Dead enemies falling: loose parts shaped as the humanoid rig's (box hips and chest, a sphere
// head, capsule limbs), thrown back onto a box floor and left to slide to rest, as each kill does.
// One iteration is one fixed step; the bodies are thrown again every 1.6 s (their time to rest).
void BM_FallingRagdollsStep(benchmark::State& state) {
    Engine engine;
    PhysicsWorld& world = engine.Service<PhysicsWorld>();
    GameObject* ground = GameObject::Create("floor_slab");
    ground->transform.SetPosition({0, -0.5f, 20});
    ground->AddComponent<BoxCollider>()->size = {60, 1, 60};
    struct Part {
        Rigidbody* rb;
        // World start position to which throwAll returns the part: its place in the body plus that
        // body's place on the floor.
        Vec3 offset;
    };
    std::vector<Part> parts;
    const int ragdolls = static_cast<int>(state.range(0));
    for (int r = 0; r < ragdolls; ++r) {
        for (int i = 0; i < 11; ++i) {
            GameObject* g = GameObject::Create("part");
            g->layer = 11;
            const Vec3 offset{0.15f * (i % 3 - 1), 0.3f + 0.14f * i, 0};
            if (i < 2) {
                g->AddComponent<BoxCollider>()->size = {0.36f, 0.22f, 0.22f};
            } else if (i == 2) {
                g->AddComponent<SphereCollider>()->radius = 0.12f;
            } else {
                auto* c = g->AddComponent<CapsuleCollider>();
                c->radius = 0.055f;
                c->height = 0.36f;
            }
            auto* rb = g->AddComponent<Rigidbody>();
            rb->mass = 2;
            rb->drag = 1;
            rb->angularDrag = 4;
            rb->sleepSpeed = 0.5f;
            parts.push_back({rb, offset + Vec3{(r % 6) * 3.0f - 8, 0, 15.0f + (r / 6) * 3.0f}});
        }
    }
    // The two boxes of a body start overlapping, 0.22 high but only 0.14 apart in height, so
    // without this they would push each other away instead of just falling to the floor.
    Engine::current().Service<PhysicsWorld>().IgnoreLayerCollision(11, 11, true);
    auto throwAll = [&] {
        for (const Part& p : parts) {
            p.rb->transform->SetPositionAndRotation(p.offset, Quat{1, 0, 0, 0});
            p.rb->SetVelocity({0, 0.5f, -4});
            p.rb->SetAngularVelocity({0, 0, 0});
        }
    };
    throwAll();
    int step = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        // Eighty steps of 0.02 s make the 1.6 s. The first throw came ahead of the loop and the
        // count goes up before the test, so the second falls just before step 80.
        if (++step % 80 == 0) throwAll();
        allocations += bench::CountAllocations([&] { world.Step(0.02f); });
    }
    bench::RequireNoAllocations(state, "allocs_per_step", allocations,
                                static_cast<double>(std::max(step, 1)));
}

}  // namespace

BENCHMARK(BM_BusyStageStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypicalStageStep)->Unit(benchmark::kMicrosecond);
// Six bodies of eleven parts give 66 rigid bodies, the six standing in one row from x -8 to 7.
BENCHMARK(BM_FallingRagdollsStep)->Arg(6)->Unit(benchmark::kMicrosecond);
HF_BENCHMARK_MAIN();
