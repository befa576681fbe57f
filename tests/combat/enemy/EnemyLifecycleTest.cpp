#include <algorithm>

#include "EnemyFixture.h"
#include "content/projectiles/ProjectileContent.h"
#include "content/projectiles/ProjectileTemplates.h"
#include "lifecycle/Const.h"
#include "platform/anim/Ragdoll.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace hf::game::test {
namespace {

using Lifecycle = EnemyStage;

TEST_F(Lifecycle, DeathAtExactlyZeroIsReportedOnceIntoARagdoll) {
    Enemy* a = Start(Spawn("enemy_rifle", 0, {{0, 0, 10}}));
    Enemy* b = Start(Spawn("enemy_rifle", 0, {{3, 0, 10}}));
    a->Alert(true);
    a->Health(0);
    EXPECT_TRUE(a->isDead);
    EXPECT_EQ(a->deathReports, 1);
    EXPECT_TRUE(a->ragdoll->isRagdoll());
    ASSERT_EQ(manager->bodiedEnemies.size(), 1u);
    a->Health(-5);
    EXPECT_EQ(a->deathReports, 1);
    ASSERT_EQ(manager->activeEnemies.size(), 1u);
    EXPECT_EQ(manager->activeEnemies[0], b);
}

// The die effect comes with a death, where the enemy fell, from a pool that reuses a finished
// effect; an enemy that phases out leaves without one.
TEST_F(Lifecycle, ADeathBurstsIntoAPooledDieEffectWhereTheEnemyFellAPhaseOutDoesNot) {
    Templates::Register("fx_enemy_die", [] { return GameObject::Create("die fx"); });
    Enemy* a = Start(Spawn("enemy_rifle", 0, {{0, 0, 10}}));
    Enemy* b = Start(Spawn("enemy_rifle", 0, {{3, 0, 10}, {3, 0, 25}}));
    Enemy* c = Start(Spawn("enemy_rifle", 0, {{-4, 0, 12}}));
    b->softHealth = b->health * 0.5f;
    b->Alert(true);
    b->Health(b->softHealth);
    ASSERT_TRUE(b->isDead);
    EXPECT_TRUE(manager->enemyDieParticles.empty()) << "a retreat is no death";

    a->Alert(true);
    a->Health(0);
    ASSERT_EQ(manager->enemyDieParticles.size(), 1u);
    GameObject* fx = manager->enemyDieParticles[0];
    EXPECT_TRUE(fx->activeSelf());
    EXPECT_NEAR(glm::distance(fx->transform.position(), Vec3(0, 0, 10)), 0, 1e-3f);

    fx->SetActive(false);
    c->Alert(true);
    c->Health(-1);
    ASSERT_EQ(manager->enemyDieParticles.size(), 1u) << "the finished effect is reused";
    EXPECT_TRUE(fx->activeSelf());
    EXPECT_NEAR(glm::distance(fx->transform.position(), Vec3(-4, 0, 12)), 0, 1e-3f);
}

TEST_F(Lifecycle, AnEnemyThatIsNotAlertKeepsAnyHealth) {
    Enemy* e = Start(Spawn("enemy_rifle", 0, {{0, 0, 10}}));
    e->Health(-1);
    EXPECT_FALSE(e->isDead);
    EXPECT_EQ(e->deathReports, 0);
}

// Level flow used to drop the first active enemy on every kill, so an explosion killing the
// second left the dead one as the target and the stage unwinnable.
TEST_F(Lifecycle, TheEnemyThatDiedLeavesTheActiveListNotTheFirst) {
    Enemy* first = Start(Spawn("enemy_rifle", 0, {{0, 0, 10}}));
    Enemy* second = Start(Spawn("enemy_heavy", 0, {{3, 0, 10}}));
    Enemy* third = Start(Spawn("enemy_smg", 0, {{6, 0, 10}}));
    second->Alert(true);
    second->Health(0);
    ASSERT_EQ(manager->activeEnemies.size(), 2u);
    EXPECT_EQ(manager->GetActiveEnemy(0), first);
    EXPECT_EQ(manager->GetActiveEnemy(1), third);
    EXPECT_EQ(manager->GetActiveEnemy(2), nullptr);
}

TEST_F(Lifecycle, PhaseOutRunsOffAndIsReportedOnceAfterASecondWithoutRagdoll) {
    Enemy* keep = Start(Spawn("enemy_rifle", 0, {{-3, 0, 10}}));
    Enemy* e = Start(Spawn("enemy_rifle", 0, {{0, 0, 10}, {0, 0, 25}}));
    e->softHealth = e->health * 0.5f;
    e->Alert(true);
    e->Health(e->softHealth);  // equal counts (>=)
    EXPECT_TRUE(e->isDead);
    EXPECT_FALSE(e->alert);
    Run(0.8);
    EXPECT_EQ(e->deathReports, 0);
    EXPECT_TRUE(e->gameObject->activeSelf());
    Run(1.0);
    EXPECT_EQ(e->deathReports, 1);
    EXPECT_FALSE(e->gameObject->activeSelf());
    EXPECT_FALSE(e->ragdoll->isRagdoll());
    EXPECT_TRUE(manager->bodiedEnemies.empty());
    ASSERT_EQ(manager->activeEnemies.size(), 1u);
    EXPECT_EQ(manager->activeEnemies[0], keep);
    const int shots = e->totalShots;
    e->Health(-10);
    Run(3);
    EXPECT_EQ(e->deathReports, 1);
    EXPECT_EQ(e->totalShots, shots) << "a retreating enemy fires no more";
}

TEST_F(Lifecycle, ASoftHealthOfZeroNeverPhasesOut) {
    Enemy* e = Start(Spawn("enemy_rifle", 0, {{0, 0, 10}, {0, 0, 25}}));
    e->softHealth = 0;
    e->Alert(true);
    e->Health(0.5f);
    EXPECT_FALSE(e->isDead);
}

// A phase-out whose run is over within the second used to report nothing, and the stage
// never ended.
TEST_F(Lifecycle, AShortPhaseOutRunReportsWhenTheMoveCompletes) {
    Start(Spawn("enemy_rifle", 0, {{-3, 0, 10}}));
    Enemy* e = Start(Spawn("enemy_rifle", 0, {{0, 0, 10}, {0, 0, 10.6f}}));
    e->softHealth = e->health;
    e->Alert(true);
    e->Health(e->health - 1);
    Run(0.6);
    EXPECT_EQ(e->deathReports, 1);
    EXPECT_FALSE(e->gameObject->activeSelf());
    EXPECT_EQ(manager->activeEnemies.size(), 1u);
    Run(2);
    EXPECT_EQ(e->deathReports, 1);
}

// A copy that phased out in a challenge level and came back to a regular level after a prestige
// kept its threshold and ran away instead of dying.
TEST_F(Lifecycle, ARegularSpawnClearsAChallengeRetreatThreshold) {
    player->EndGame(1);
    Enemy* e = Start(Spawn("enemy_rifle", 0, {{0, 0, 10}, {0, 0, 10.2f}}));
    e->softHealth = e->health * 0.9f;
    e->startingHealthMultiplier = 0.4f;
    e->Alert(true);
    e->Health(e->health * 0.5f);
    Run(1);
    ASSERT_FALSE(e->gameObject->activeSelf());
    manager->ClearActiveEnemies();

    player->EndGame(0);
    Enemy* again = Start(Spawn("enemy_rifle", 0, {{0, 0, 10}}));
    ASSERT_EQ(again, e) << "the pooled copy is reused";
    EXPECT_EQ(again->softHealth, 0);
    EXPECT_EQ(again->startingHealthMultiplier, 1);
    again->Alert(true);
    again->Health(0);
    EXPECT_TRUE(again->ragdoll->isRagdoll()) << "dies instead of running";
}

// Copies made ahead of time wait inactive and are what the next spawns take: a stage that needs
// no more than were warmed makes none.
TEST_F(Lifecycle, AWarmedPoolServesTheSpawnsWithoutMakingCopies) {
    manager->WarmPool("enemy_rifle", 3);
    manager->WarmPool("enemy_rifle", 2);  // never shrinks
    manager->WarmPool("nobody", 4);       // an unknown template warms nothing
    Enemy* ref = manager->FindTemplate("enemy_rifle");
    auto entry = std::find_if(manager->enemyAndPool.begin(), manager->enemyAndPool.end(),
                              [ref](const EnemyAndPool& p) { return p.enemy == ref; });
    ASSERT_NE(entry, manager->enemyAndPool.end());
    ASSERT_EQ(entry->pool.size(), 3u);
    for (Enemy* e : entry->pool) EXPECT_FALSE(e->gameObject->activeSelf());
    const std::vector<Enemy*> warmed = entry->pool;
    Transform* at = Point({0, 0, 5});
    for (int i = 0; i < 3; ++i) {
        Enemy* e = manager->SpawnEnemy("enemy_rifle", at);
        EXPECT_NE(std::find(warmed.begin(), warmed.end(), e), warmed.end());
    }
    EXPECT_EQ(entry->pool.size(), 3u);
    manager->SpawnEnemy("enemy_rifle", at);  // a fourth at once: now it grows
    EXPECT_EQ(entry->pool.size(), 4u);
}

TEST_F(Lifecycle, PoolsReuseFreeCopiesAndGrowOnlyWhenAllAreActive) {
    Transform* at = Point({0, 0, 5});
    Enemy* a = manager->SpawnEnemy("enemy_heavy", at);
    Enemy* b = manager->SpawnEnemy("enemy_heavy", at);
    EXPECT_NE(a, b);
    Enemy* ref = manager->FindTemplate("enemy_heavy");
    auto entry = std::find_if(manager->enemyAndPool.begin(), manager->enemyAndPool.end(),
                              [ref](const EnemyAndPool& p) { return p.enemy == ref; });
    ASSERT_NE(entry, manager->enemyAndPool.end());
    EXPECT_EQ(entry->pool.size(), 2u);
    a->gameObject->SetActive(false);
    EXPECT_EQ(manager->SpawnEnemy("enemy_heavy", at), a);
    EXPECT_EQ(entry->pool.size(), 2u);
    // An unknown template falls back to the first entry's.
    Enemy* other = manager->SpawnEnemy("nobody", at);
    EXPECT_EQ(other->templateId, manager->enemyAndPool.front().enemy->templateId);
}

// Ever more deaths at once, fight after fight (a barrage on a crowded stage), stop the die-effect
// pool at its bound: past it a new death takes back the bursts still playing, in turn, and shows
// it where the new enemy fell. The shipped effect hides itself when its burst is over.
TEST_F(Lifecycle, DieEffectsStopGrowingAtTheirBoundAndAreTakenBackInTurn) {
    ProjectileContent effects;
    std::vector<std::string> problems;
    ASSERT_TRUE(LoadProjectileContent(ReadShipped("projectiles.json"), "projectiles.json", effects,
                                      problems))
        << (problems.empty() ? "" : problems.front());
    RegisterProjectileTemplatesFrom(effects);
    ASSERT_TRUE(Templates::Has(manager->enemyDieParticlePrefab));
    const std::size_t bound = EnemyManager::kMostDieEffects;
    const auto showing = [this] {
        return std::count_if(manager->enemyDieParticles.begin(), manager->enemyDieParticles.end(),
                             [](const GameObject* fx) { return fx->activeSelf(); });
    };
    for (int fight = 0; fight < 8; ++fight) {
        const int deaths = 3 + fight * 4;  // a higher peak every fight
        for (int i = 0; i < deaths; ++i) manager->SpawnEnemyDieParticleAt({float(i), 0, 5});
        EXPECT_EQ(manager->enemyDieParticles.size(),
                  std::min(bound, static_cast<std::size_t>(deaths)))
            << "fight " << fight;
        EXPECT_EQ(showing(), std::min<std::ptrdiff_t>(deaths, static_cast<std::ptrdiff_t>(bound)));
        Run(2.5);
        EXPECT_EQ(showing(), 0) << "every burst hides when it is over";
    }
    // Taken back in turn: a second round of the whole pool hands out every copy once, each
    // restarted at its new place and hidden a whole timer later.
    for (std::size_t i = 0; i < bound; ++i) manager->SpawnEnemyDieParticleAt({0, 0, 5});
    Run(0.6);  // a burst plays for about a second
    ASSERT_EQ(showing(), static_cast<std::ptrdiff_t>(bound));
    std::vector<GameObject*> seen;
    for (std::size_t i = 0; i < bound; ++i) {
        const Vec3 at{float(i), 3, 5};
        manager->SpawnEnemyDieParticleAt(at);
        const auto shownAt = std::find_if(
            manager->enemyDieParticles.begin(), manager->enemyDieParticles.end(),
            [&](const GameObject* f) {
                return f->activeSelf() && glm::length(f->transform.position() - at) < 1e-3f;
            });
        ASSERT_NE(shownAt, manager->enemyDieParticles.end()) << i;
        GameObject* fx = *shownAt;
        EXPECT_EQ(std::count(seen.begin(), seen.end(), fx), 0) << i;
        seen.push_back(fx);
    }
    EXPECT_EQ(manager->enemyDieParticles.size(), bound);
    Run(0.6);
    EXPECT_EQ(showing(), static_cast<std::ptrdiff_t>(bound)) << "restarted, not cut at the old end";
    Run(2);
    EXPECT_EQ(showing(), 0);
}

TEST_F(Lifecycle, ARespawnAfterDeathStandsUpAnimatedAndCanDieAgain) {
    Enemy* e = Start(Spawn("enemy_rifle", 0, {{0, 0, 10}}));
    e->Alert(true);
    e->Health(0);
    Run(0.5);
    manager->ClearActiveEnemies();
    manager->ClearBodiedEnemy();
    Enemy* again = Start(Spawn("enemy_rifle", 0, {{0, 0, 10}}));
    ASSERT_EQ(again, e);
    Run(0.1);
    EXPECT_FALSE(e->ragdoll->isRagdoll());
    EXPECT_TRUE(e->anim->enabled());
    EXPECT_FALSE(e->isDead);
    e->Alert(true);
    e->Health(0);
    EXPECT_EQ(e->deathReports, 1);
}

// A fallen body is scenery: its parts leave the enemy layer (they meet neither the living nor
// one another), it is left lying once it has stopped on the floor, well before the time limit,
// and an enemy taken from the pool again stands up with its parts back on the enemy layer.
TEST_F(Lifecycle, AFallenBodyLeavesTheFightLiesStillAndStandsUpAgainOnReuse) {
    GameObject* floor = GameObject::Create("floor");
    floor->transform.SetPosition({0, -0.2f, 10});
    floor->AddComponent<BoxCollider>()->size = {40, 0.2f, 40};
    Enemy* e = Start(Spawn("enemy_rifle", 0, {{0, 0, 10}}));
    EXPECT_TRUE(
        Physics::GetIgnoreLayerCollision(Const::LAYER_INDEX_FALLEN, Const::LAYER_INDEX_ENEMY));
    EXPECT_TRUE(
        Physics::GetIgnoreLayerCollision(Const::LAYER_INDEX_FALLEN, Const::LAYER_INDEX_FALLEN));
    e->Alert(true);
    e->Health(0);
    ASSERT_TRUE(e->ragdoll->isRagdoll());
    ASSERT_FALSE(e->ragdoll->colliders.empty());
    for (Collider* c : e->ragdoll->colliders)
        EXPECT_EQ(c->gameObject->layer, Const::LAYER_INDEX_FALLEN) << c->gameObject->name;
    Run(2.5);
    for (Rigidbody* rb : e->ragdoll->bodies) {
        EXPECT_TRUE(rb->isKinematic) << rb->gameObject->name << " still simulated";
        EXPECT_GT(rb->transform->position().y, -0.35f) << rb->gameObject->name;
    }
    manager->ClearActiveEnemies();
    manager->ClearBodiedEnemy();
    Enemy* again = Start(Spawn("enemy_rifle", 0, {{0, 0, 10}}));
    ASSERT_EQ(again, e);
    Run(0.1);
    for (Collider* c : e->ragdoll->colliders)
        EXPECT_EQ(c->gameObject->layer, Const::LAYER_INDEX_ENEMY) << c->gameObject->name;
}

}  // namespace
}  // namespace hf::game::test
