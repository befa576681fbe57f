// Arcs, explosions and the pools they come from.
#include <algorithm>
#include <vector>
#include "ProjectileFixture.h"

namespace hf::game::test {
namespace {

Explosion* ActiveExplosion(BulletManager* m) {
    for (Explosion* e : m->explosionPool) {
        if (e->gameObject->activeSelf()) return e;
    }
    return nullptr;
}

TEST_F(ProjectileTest, ArcWithNoTargetAndNoEnemyLandsFifteenUnitsAheadAndExplodes) {
    // Facing +x, so "ahead" is not the default axis.
    Bullet* b =
        manager->SpawnBullet(bullet_kind::kArc, Muzzle({1, 0, 2}, {0, 90, 0}), nullptr, {0, 0, 0});
    ASSERT_NE(b, nullptr);
    b->shotBy = "Enemy";
    RunSeconds(b->bulletSpeed + 0.05);
    EXPECT_FALSE(b->gameObject->activeSelf());
    Explosion* blast = ActiveExplosion(manager);
    ASSERT_NE(blast, nullptr);
    const Vec3 p = blast->transform->position();
    EXPECT_NEAR(p.x, 16, 1e-3f);
    EXPECT_NEAR(p.y, 0, 1e-3f);
    EXPECT_NEAR(p.z, 2, 1e-3f);
    EXPECT_EQ(blast->shotBy, "Enemy");
}

TEST_F(ProjectileTest, ArcLandsWhereItsTargetWasWhenItWasFired) {
    Transform* target = Muzzle({4, 0, 9});
    Bullet* b = manager->SpawnBullet(bullet_kind::kArc, Muzzle({0, 0, 0}), target, {0, 0, 1});
    engine->Step(1.0f / 60);
    target->SetPosition({-20, 0, 0});  // the arc does not steer
    RunSeconds(b->bulletSpeed);
    Explosion* blast = ActiveExplosion(manager);
    ASSERT_NE(blast, nullptr);
    EXPECT_NEAR(glm::length(blast->transform->position() - Vec3{4, 0, 9}), 0, 1e-3f);
}

TEST_F(ProjectileTest, ArcShotDownBeforeLandingNeverExplodes) {
    Bullet* b = manager->SpawnBullet(bullet_kind::kArc, Muzzle({0, 0, 0}), nullptr, {0, 0, 1});
    RunSeconds(b->bulletSpeed / 2);
    b->gameObject->SetActive(false);
    RunSeconds(b->bulletSpeed);
    EXPECT_EQ(ActiveExplosion(manager), nullptr);
    EXPECT_TRUE(manager->explosionPool.empty());
}

struct FalloffCase {
    const char* name;
    float distanceOverRadius;
    float expectedFactor;
};

class ExplosionFalloffTest : public ProjectileTest,
                             public ::testing::WithParamInterface<FalloffCase> {};

TEST_P(ExplosionFalloffTest, DamageFallsOffWithDistanceFromTheEnemy) {
    const FalloffCase& c = GetParam();
    const float radius = content.explosions.front().radius;
    Enemy* enemy = MakeEnemy({c.distanceOverRadius * radius, 0, 0});
    Steps(1);
    manager->SpawnExplosion("Player", explosion_kind::kDefault, {0, 0, 0}, 0, 100);
    Steps(2);
    EXPECT_NEAR(1000 - enemy->Health(), 100 * c.expectedFactor, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Explosion, ExplosionFalloffTest,
    ::testing::Values(FalloffCase{"AtTheCentre", 0, 1}, FalloffCase{"Halfway", 0.5f, 0.5f},
                      // Origin past the edge while the capsule reaches in: nothing, not a heal.
                      FalloffCase{"OriginOutside", 1.1f, 0}, FalloffCase{"FarAway", 3, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectileTest, ExplosionSeesOnlyTenColliders) {
    std::vector<Enemy*> enemies;
    for (int i = 0; i < 15; ++i) {
        enemies.push_back(MakeEnemy({0.1f * static_cast<float>(i), 0, 0}));
    }
    Steps(1);
    manager->SpawnExplosion("Squad", explosion_kind::kDefault, {0, 0, 0}, 0, 50);
    Steps(2);
    int hurt = 0;
    for (Enemy* e : enemies) hurt += e->Health() < 1000 ? 1 : 0;
    EXPECT_EQ(hurt, Explosion::kOverlapBuffer);
}

TEST_F(ProjectileTest, ExplosionHurtsTheSoldierWhoeverFiredIt) {
    PlayerController* soldier = MakeSoldier({0, 0, 1});
    Steps(1);
    manager->SpawnExplosion("Player", explosion_kind::kDefault, {0, 0, 0}, 0.2f, 12.7f);
    Steps(5);
    EXPECT_EQ(soldier->Health(), 100);  // the fuse is still burning
    RunSeconds(0.2);
    EXPECT_EQ(soldier->Health(), 100 - 12);
}

// The boss's lobbed shell, fired as the boss fires it (no collider, the soldier as target, a
// priority target): the soldier's aim may turn to it only while it flies, and it must come down
// on him. A shell that flew on for seconds kept every shot of the soldier off the boss.
TEST_F(ProjectileTest, TheBossShellIsATargetOnlyInFlightAndComesDownOnTheSoldier) {
    PlayerController* soldier = MakeSoldier({0, 0, 12});
    Steps(1);
    Bullet* shell = manager->SpawnBullet(bullet_kind::kBossShell, Muzzle({0, 2, 0}),
                                         soldier->transform, {0, 0, 0});
    ASSERT_NE(shell, nullptr);
    shell->shotBy = "Enemy";
    level->AddPriorityTarget(shell->gameObject);
    EXPECT_EQ(shell->trajectory, static_cast<std::int32_t>(TrajectoryStyle::Arc));
    EXPECT_FALSE(shell->thisCollider->enabled());
    EXPECT_LE(shell->bulletSpeed, 2.0f);  // seconds of flight
    RunSeconds(shell->bulletSpeed / 2);
    EXPECT_EQ(level->GetPriorityTarget(), shell->gameObject);
    RunSeconds(shell->bulletSpeed / 2 + 0.2);
    EXPECT_EQ(level->GetPriorityTarget(), nullptr);
    EXPECT_FALSE(shell->gameObject->activeSelf());
    EXPECT_EQ(soldier->Health(), 100 - static_cast<int>(shell->baseDamage));
}

TEST_F(ProjectileTest, ExplosionReturnsToItsPoolAndIsReused) {
    Explosion* first =
        manager->SpawnExplosion("Enemy", explosion_kind::kDefault, {0, 0, 0}, 0.1f, 1);
    ASSERT_NE(first, nullptr);
    RunSeconds(0.1 + Explosion::kLinger + 0.05);
    EXPECT_FALSE(first->gameObject->activeSelf());
    EXPECT_EQ(manager->SpawnExplosion("Enemy", explosion_kind::kDefault, {0, 0, 0}, 0.1f, 1),
              first);
    EXPECT_EQ(manager->explosionPool.size(), 1u);
    EXPECT_EQ(manager->SpawnExplosion("Enemy", 99, {0, 0, 0}, 0, 1), nullptr);
}

// Warmed pools hold their counts before any shot, and shots up to those counts make nothing.
TEST_F(ProjectileTest, WarmedPoolsServeShotsAndBlastsWithoutMakingAny) {
    manager->WarmPools(5, 2, 1);
    ASSERT_GE(manager->allBullet.size(), 2u) << "the soldier's bullet kind and another";
    for (const auto& c : manager->allBullet) {
        EXPECT_EQ(c.bulletPool.size(), c.bulletType == 0 ? 5u : 2u) << c.bulletType;
    }
    const std::size_t made = manager->PooledCount();
    for (int i = 0; i < 5; ++i) Fire(bullet_kind::kPlayer, "Player", {0, 0, 0}, {0, 0, 1});
    manager->SpawnExplosion("Enemy", explosion_kind::kDefault, {0, 0, 0}, 0.1f, 1);
    EXPECT_EQ(manager->PooledCount(), made);
    EXPECT_EQ(manager->allBullet[0].bulletPool.size(), 5u);
    Fire(bullet_kind::kPlayer, "Player", {0, 0, 0}, {0, 0, 1});  // a sixth in flight
    EXPECT_EQ(manager->allBullet[0].bulletPool.size(), 6u);
}

TEST_F(ProjectileTest, BulletPoolGrowsOnlyWhenEveryBulletIsInFlight) {
    Wall({0, 0, 3});
    Steps(1);
    // Steady fire into a wall: every shot lands before the next, so one bullet serves them all.
    for (int i = 0; i < 20; ++i) {
        Fire(bullet_kind::kPlayer, "Player", {0, 0, 0}, {0, 0, 1});
        Steps(3);
    }
    EXPECT_EQ(manager->allBullet[0].bulletPool.size(), 1u);
    // All in flight at once: each spawn adds one.
    for (int i = 0; i < 3; ++i) Fire(bullet_kind::kPlayer, "Player", {0, 0, 0}, {0, 0, -1});
    EXPECT_EQ(manager->allBullet[0].bulletPool.size(), 3u);
    EXPECT_EQ(manager->SpawnBullet(42, Muzzle({0, 0, 0}), nullptr, {0, 0, 1}), nullptr);
}

TEST_F(ProjectileTest, SpawnedBulletWaitsWithItsColliderOffUntilTheShooterEnablesIt) {
    Bullet* b = manager->SpawnBullet(bullet_kind::kPlayer, Muzzle({0, 0, 0}), nullptr, {0, 0, 1});
    EXPECT_FALSE(b->thisCollider->enabled());
    EXPECT_TRUE(b->gameObject->activeSelf());
    EXPECT_NEAR(b->thisRigidbody->velocity().z, b->bulletSpeed, 1e-4f);
}

TEST_F(ProjectileTest, MuzzleAndDecalKindsOutsideTheListsGiveNothing) {
    const int muzzles = static_cast<int>(manager->allMuzzle.size());
    const int decals = static_cast<int>(manager->allDecal.size());
    for (int kind : {-1, muzzles})
        EXPECT_EQ(manager->SpawnMuzzle(kind, Muzzle({0, 0, 0})), nullptr);
    for (int kind : {-1, decals}) EXPECT_EQ(manager->SpawnDecal(kind, Muzzle({0, 0, 0})), nullptr);
    EXPECT_EQ(manager->PooledCount(), 0u);
}

// Flashes put themselves away when their particles end; decals when their timer runs out. Either
// way the next spawn reuses the same object.
TEST_F(ProjectileTest, PooledEffectsReturnToTheirPoolsByThemselves) {
    Transform* at = Muzzle({1, 2, 3});
    GameObject* flash = manager->SpawnMuzzle(MuzzleType::Muzzle_0, at);
    ASSERT_NE(flash, nullptr);
    EXPECT_NEAR(flash->transform.position().y, 2, 1e-5f);
    RunSeconds(content.muzzles[0].particles.duration + content.muzzles[0].particles.startLifetime +
               0.1);
    EXPECT_FALSE(flash->activeSelf());
    EXPECT_EQ(manager->SpawnMuzzle(MuzzleType::Muzzle_0, at), flash);

    GameObject* decal = manager->SpawnDecal(DecalType::Decal_0, at);
    ASSERT_NE(decal, nullptr);
    RunSeconds(content.decals[0].timer - 0.1);
    EXPECT_TRUE(decal->activeSelf());
    RunSeconds(0.2);
    EXPECT_FALSE(decal->activeSelf());
    EXPECT_EQ(manager->SpawnDecal(DecalType::Decal_0, at), decal);
    EXPECT_EQ(manager->allMuzzle[0].muzzlePool.size(), 1u);
    EXPECT_EQ(manager->allDecal[0].decalPool.size(), 1u);
}

// Warming above the peak grows only the kinds a fight used, by the share asked for; the extra
// copies serve a higher peak without the pools growing, and past them the pool grows as before.
TEST_F(ProjectileTest, EffectPoolsWarmedAboveTheirPeakServeAHigherOneWithoutGrowing) {
    Transform* at = Muzzle({0, 0, 0});
    for (int i = 0; i < 4; ++i) manager->SpawnDecal(DecalType::Decal_0, at);
    ASSERT_NE(manager->SpawnHitEffect("fx_blood", at), nullptr);
    manager->WarmEffectsAbovePeak(50);
    EXPECT_EQ(manager->allDecal[0].decalPool.size(), 6u);
    for (std::size_t k = 1; k < manager->allDecal.size(); ++k) {
        EXPECT_TRUE(manager->allDecal[k].decalPool.empty()) << k;
    }
    for (const auto& m : manager->allMuzzle) EXPECT_TRUE(m.muzzlePool.empty());
    ASSERT_EQ(manager->hitEffects.size(), 1u);
    EXPECT_EQ(manager->hitEffects[0].pool.size(), 2u);
    int inactive = 0;
    for (const GameObject* g : manager->allDecal[0].decalPool) inactive += g->activeSelf() ? 0 : 1;
    EXPECT_EQ(inactive, 2);

    const std::size_t made = manager->PooledCount();
    for (int i = 0; i < 2; ++i) manager->SpawnDecal(DecalType::Decal_0, at);
    EXPECT_NE(manager->SpawnHitEffect("fx_blood", at), nullptr);
    EXPECT_EQ(manager->PooledCount(), made);
    manager->SpawnDecal(DecalType::Decal_0, at);  // a seventh at once
    EXPECT_EQ(manager->allDecal[0].decalPool.size(), 7u);
    // The warmed copies put themselves away on their timers like any other.
    RunSeconds(content.decals[0].timer + 0.1);
    for (const GameObject* g : manager->allDecal[0].decalPool) EXPECT_FALSE(g->activeSelf());
}

// Warmed at a scene's opening, every muzzle and decal kind holds its count; that many flashes and
// impacts at once make nothing, one more grows the pool as before, and a second warm adds nothing.
TEST_F(ProjectileTest, EffectPoolsWarmedAtOpeningServeThatManyWithoutMaking) {
    manager->WarmEffectPools(2, 3);
    ASSERT_FALSE(manager->allMuzzle.empty());
    ASSERT_FALSE(manager->allDecal.empty());
    for (const auto& m : manager->allMuzzle) EXPECT_EQ(m.muzzlePool.size(), 2u);
    for (const auto& d : manager->allDecal) EXPECT_EQ(d.decalPool.size(), 3u);
    const std::size_t made = manager->PooledCount();
    manager->WarmEffectPools(2, 3);
    EXPECT_EQ(manager->PooledCount(), made);

    Transform* at = Muzzle({0, 0, 0});
    for (int i = 0; i < 2; ++i) EXPECT_NE(manager->SpawnMuzzle(MuzzleType::Muzzle_0, at), nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_NE(manager->SpawnDecal(DecalType::Decal_0, at), nullptr);
    EXPECT_EQ(manager->PooledCount(), made);
    manager->SpawnDecal(DecalType::Decal_0, at);  // a fourth at once
    EXPECT_EQ(manager->allDecal[0].decalPool.size(), 4u);
}

// Ever more impacts at once, fight after fight, stop growing a kind's pool at its bound: past it
// a new showing takes back the showing copies in turn, and the pools stay flat from then on.
TEST_F(ProjectileTest, EffectPoolsStopGrowingAtTheirBoundOverManyFights) {
    Transform* at = Muzzle({0, 0, 0});
    const std::size_t bound = BulletManager::kMaxEffectsPerKind;
    std::size_t made = 0;
    for (int fight = 0; fight < 40; ++fight) {
        const int shown = 4 + fight * 4;  // a higher peak every fight
        for (int i = 0; i < shown; ++i) {
            ASSERT_NE(manager->SpawnDecal(DecalType::Decal_0, at), nullptr);
            ASSERT_NE(manager->SpawnMuzzle(MuzzleType::Muzzle_0, at), nullptr);
            ASSERT_NE(manager->SpawnHitEffect("fx_blood", at), nullptr);
        }
        EXPECT_LE(manager->allDecal[0].decalPool.size(), bound);
        EXPECT_LE(manager->allMuzzle[0].muzzlePool.size(), bound);
        ASSERT_EQ(manager->hitEffects.size(), 1u);
        EXPECT_LE(manager->hitEffects[0].pool.size(), bound);
        if (fight == 10) made = manager->PooledCount() + manager->hitEffects[0].pool.size();
        if (fight > 10) {
            EXPECT_EQ(manager->PooledCount() + manager->hitEffects[0].pool.size(), made);
        }
        RunSeconds(content.decals[0].timer + 0.1);
    }
    // Taken back in turn: the newest showings are the last copies handed out, none twice.
    for (GameObject* g : manager->allDecal[0].decalPool) EXPECT_FALSE(g->activeSelf());
    std::vector<GameObject*> seen;
    for (std::size_t i = 0; i < bound * 2; ++i) {
        GameObject* g = manager->SpawnDecal(DecalType::Decal_0, at);
        if (i >= bound) {
            EXPECT_EQ(std::count(seen.begin() + static_cast<std::ptrdiff_t>(bound), seen.end(), g),
                      0);
        }
        seen.push_back(g);
        EXPECT_TRUE(g->activeSelf());
    }
    EXPECT_EQ(manager->allDecal[0].decalPool.size(), bound);
}

TEST_F(ProjectileTest, SecondBulletManagerDestroysItself) {
    BulletManager* first = BulletManager::instance;
    BuildBulletManager(content);
    Steps(1);
    EXPECT_EQ(BulletManager::instance, first);
}

TEST(ProjectileContentTest, BadNumbersAreReportedWithTheirPath) {
    ProjectileContent out;
    std::vector<std::string> problems;
    const char* text = R"({"bullets": [{"id": "b", "bulletType": 12, "bulletSpeed": 1,
        "colliderRadius": 0.1, "colour": [1, 1, 1], "smokeTrail": 5}],
        "muzzles": [], "decals": [], "effects": [], "explosions": []})";
    EXPECT_FALSE(LoadProjectileContent(text, "projectiles.json", out, problems));
    auto has = [&](const std::string& prefix) {
        for (const std::string& p : problems) {
            if (p.rfind(prefix, 0) == 0) return true;
        }
        return false;
    };
    EXPECT_TRUE(has("projectiles.json: /bullets/0/bulletType: ")) << problems.front();
    EXPECT_TRUE(has("projectiles.json: /bullets/0/colour: unknown key"));
    // A known field out of its range, not a stray key.
    EXPECT_TRUE(has("projectiles.json: /bullets/0/smokeTrail: "));
    EXPECT_FALSE(has("projectiles.json: /bullets/0/smokeTrail: unknown key"));
    EXPECT_TRUE(has("projectiles.json: /muzzles: "));
}

TEST(ProjectileContentTest, GameContentHasEveryTemplateTheGameSpawns) {
    const ProjectileContent content = GameProjectiles();
    for (std::string_view id : kProjectileTemplateIds) {
        bool found = content.FindBullet(id) != nullptr;
        for (const auto* list : {&content.muzzles, &content.decals, &content.effects}) {
            for (const EffectLook& e : *list) found = found || e.id == id;
        }
        for (const ExplosionLook& x : content.explosions) found = found || x.id == id;
        EXPECT_TRUE(found) << id;
    }
}

}  // namespace
}  // namespace hf::game::test

namespace hf::game::test {
namespace {

// Whatever switches a pooled object off (its own timer, a hit, a reset), the next spawn takes the
// first free one in list order: seeded runs depend on which object comes back.
TEST_F(ProjectileTest, SpawnsTakeTheFirstFreeObjectInListOrderWhoeverFreedIt) {
    manager->WarmPools(6, 0, 3);
    manager->WarmEffectPools(0, 6);
    std::vector<Bullet*>& bullets = manager->allBullet[0].bulletPool;
    std::vector<GameObject*>& decals = manager->allDecal[0].decalPool;
    ASSERT_EQ(bullets.size(), 6u);
    ASSERT_EQ(decals.size(), 6u);
    Transform* at = Muzzle({0, 0, 0});
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(manager->SpawnBullet(bullet_kind::kPlayer, at, nullptr, {0, 0, 1}), bullets[i]);
        EXPECT_EQ(manager->SpawnDecal(DecalType::Decal_0, at), decals[i]);
    }
    // Freed from outside the manager, the later one first.
    bullets[4]->gameObject->SetActive(false);
    bullets[1]->gameObject->SetActive(false);
    decals[5]->SetActive(false);
    decals[2]->SetActive(false);
    EXPECT_EQ(manager->SpawnBullet(bullet_kind::kPlayer, at, nullptr, {0, 0, 1}), bullets[1]);
    EXPECT_EQ(manager->SpawnBullet(bullet_kind::kPlayer, at, nullptr, {0, 0, 1}), bullets[4]);
    EXPECT_EQ(manager->SpawnDecal(DecalType::Decal_0, at), decals[2]);
    EXPECT_EQ(manager->SpawnDecal(DecalType::Decal_0, at), decals[5]);
    // All busy: a new one at the end, then after a reset the first again.
    Bullet* seventh = manager->SpawnBullet(bullet_kind::kPlayer, at, nullptr, {0, 0, 1});
    ASSERT_EQ(bullets.size(), 7u);
    EXPECT_EQ(seventh, bullets[6]);
    manager->DeactivateAll();
    EXPECT_EQ(manager->SpawnBullet(bullet_kind::kPlayer, at, nullptr, {0, 0, 1}), bullets[0]);
    EXPECT_EQ(manager->SpawnDecal(DecalType::Decal_0, at), decals[0]);
}

// Blasts of every kind share one list; a spawn takes the first free one of its own kind.
TEST_F(ProjectileTest, BlastsComeBackFirstFreeOfTheirKind) {
    manager->WarmPools(0, 0, 2);
    ASSERT_GE(manager->explosionPool.size(), 2u);
    const int kind = manager->explosionPool.back()->type;
    std::vector<Explosion*> ofKind;
    for (Explosion* e : manager->explosionPool) {
        if (e->type == kind) ofKind.push_back(e);
    }
    ASSERT_EQ(ofKind.size(), 2u);
    // Every other kind's blasts stay free ahead of these in the list.
    EXPECT_EQ(manager->SpawnExplosion("Enemy", kind, {0, 0, 0}, 5, 1), ofKind[0]);
    EXPECT_EQ(manager->SpawnExplosion("Enemy", kind, {0, 0, 0}, 5, 1), ofKind[1]);
    ofKind[0]->gameObject->SetActive(false);
    EXPECT_EQ(manager->SpawnExplosion("Enemy", kind, {0, 0, 0}, 5, 1), ofKind[0]);
}

}  // namespace
}  // namespace hf::game::test
