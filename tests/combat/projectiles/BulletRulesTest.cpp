// What a bullet does to what it hits, decided by the tag it hits and by who fired it.
#include "ProjectileFixture.h"

namespace hf::game::test {
namespace {

struct HitCase {
    const char* name;
    const char* shotBy;
    std::string_view targetTag;
    bool impact;      // decal left and bullet back in its pool
    int soldierLoss;  // health the soldier loses
    bool enemyHurt;   // the enemy loses the weapon's damage
};

class BulletHitTest : public ProjectileTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(BulletHitTest, TagAndShooterDecideTheHit) {
    const HitCase& c = GetParam();
    PlayerController* soldier = nullptr;
    Enemy* enemy = nullptr;
    const Vec3 at{0, 0, 4};
    if (c.targetTag == Const::TAG_PLAYER) {
        soldier = MakeSoldier(at);
    } else if (c.targetTag == Const::TAG_ENEMY) {
        enemy = MakeEnemy(at);
    } else {
        Wall(at, c.targetTag);
    }
    Steps(1);
    const int soldierBefore = soldier ? soldier->Health() : 0;

    Bullet* b = Fire(bullet_kind::kPlayer, c.shotBy, {0, 0, 0}, {0, 0, 1});
    ASSERT_NE(b, nullptr);
    Steps(10);  // 0.2 s at 120 units/s: well past the target

    EXPECT_EQ(!b->gameObject->activeSelf(), c.impact);
    EXPECT_EQ(ActiveDecals(), c.impact ? 1 : 0);
    if (soldier) {
        EXPECT_EQ(soldierBefore - soldier->Health(), c.soldierLoss);
    }
    if (enemy) {
        EXPECT_FLOAT_EQ(1000 - enemy->Health(), c.enemyHurt ? weaponDamage : 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, BulletHitTest,
    ::testing::Values(HitCase{"PlayerIntoScenery", "Player", Const::TAG_UNTAGGED, true, 0, false},
                      HitCase{"EnemyIntoScenery", "Enemy", Const::TAG_UNTAGGED, true, 0, false},
                      HitCase{"EnemyIntoSoldier", "Enemy", Const::TAG_PLAYER, true, 7, false},
                      HitCase{"PlayerPassesSoldier", "Player", Const::TAG_PLAYER, false, 0, false},
                      HitCase{"SquadPassesSoldier", "Squad", Const::TAG_PLAYER, false, 0, false},
                      HitCase{"PlayerIntoEnemy", "Player", Const::TAG_ENEMY, true, 0, true},
                      HitCase{"SquadIntoEnemy", "Squad", Const::TAG_ENEMY, true, 0, true},
                      HitCase{"EnemyIntoEnemyHitBox", "Enemy", Const::TAG_ENEMY, true, 0, false},
                      HitCase{"PlayerPassesSquad", "Player", Const::TAG_SQUAD, false, 0, false},
                      HitCase{"EnemyPassesSquad", "Enemy", Const::TAG_SQUAD, false, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectileTest, EnemyHitBoxWithoutEnemyStillStopsTheBullet) {
    GameObject* box = Wall({0, 0, 4}, Const::TAG_ENEMY);
    box->AddComponent<EnemyCollider>();  // enemyScript left empty
    Steps(1);
    Bullet* b = Fire(bullet_kind::kPlayer, "Player", {0, 0, 0}, {0, 0, 1});
    Steps(10);
    EXPECT_FALSE(b->gameObject->activeSelf());
    EXPECT_EQ(ActiveDecals(), 1);
}

TEST_F(ProjectileTest, PlayerBulletPassesThroughANonDestructibleBullet) {
    Bullet* enemyShot = Fire(bullet_kind::kPlayer, "Enemy", {0, 0, 6}, {0, 0, -1});
    // A rocket that cannot be shot down is made a sweep target too, to prove the rule and not
    // the physics settings let the shot through.
    enemyShot->thisRigidbody->sweepTarget = true;
    enemyShot->thisRigidbody->SetVelocity({0, 0, 0});
    Steps(1);
    Bullet* mine = Fire(bullet_kind::kPlayer, "Player", {0, 0, 0}, {0, 0, 1});
    Steps(3);
    EXPECT_TRUE(mine->gameObject->activeSelf());
    EXPECT_TRUE(enemyShot->gameObject->activeSelf());
    EXPECT_EQ(ActiveDecals(), 0);
}

// Shooting a rocket down takes as many hits as its health over the shot's damage; each hit leaves
// a decal, and the rocket leaves the priority targets with the last one.
TEST_F(ProjectileTest, DestructibleBulletIsShotDownByThePlayersBullets) {
    Bullet* rocket = Fire(bullet_kind::kDestructible, "Enemy", {0, 0, 8}, {0, 0, -1});
    rocket->thisRigidbody->SetVelocity({0, 0, 0});  // hold it still so each shot meets it
    level->AddPriorityTarget(rocket->gameObject);
    const BulletLook* look = content.FindBullet("bullet_destructible");
    const BulletLook* shot = content.FindBullet("bullet_player");
    const int hitsNeeded = static_cast<int>(std::ceil(look->baseHealth / shot->baseDamage));
    ASSERT_GE(hitsNeeded, 2);

    for (int hit = 1; hit <= hitsNeeded; ++hit) {
        Bullet* mine = Fire(bullet_kind::kPlayer, "Player", {0, 0, 0}, {0, 0, 1});
        Steps(6);
        EXPECT_FALSE(mine->gameObject->activeSelf()) << "hit " << hit;
        EXPECT_FLOAT_EQ(rocket->BaseHealth(), look->baseHealth - shot->baseDamage * hit);
        EXPECT_EQ(rocket->gameObject->activeSelf(), hit < hitsNeeded) << "hit " << hit;
    }
    EXPECT_EQ(level->GetPriorityTarget(), nullptr);
    EXPECT_EQ(ActiveDecals(), hitsNeeded);
}

TEST_F(ProjectileTest, EnemyBulletsDoNotShootRocketsDown) {
    Bullet* rocket = Fire(bullet_kind::kDestructible, "Enemy", {0, 0, 8}, {0, 0, -1});
    rocket->thisRigidbody->SetVelocity({0, 0, 0});
    Steps(1);
    Bullet* theirs = Fire(bullet_kind::kPlayer, "Enemy", {0, 0, 0}, {0, 0, 1});
    Steps(12);
    EXPECT_TRUE(rocket->gameObject->activeSelf());
    EXPECT_FLOAT_EQ(rocket->BaseHealth(), content.FindBullet("bullet_destructible")->baseHealth);
    EXPECT_TRUE(theirs->gameObject->activeSelf());
}

// r <= chance is critical; the boundary value itself counts.
TEST_F(ProjectileTest, CriticalHitWhenTheDrawIsAtOrBelowTheChance) {
    Enemy* enemy = MakeEnemy({0, 0, 10});
    Bullet* b = Fire(bullet_kind::kPlayer, "Player", {0, 0, 0}, {0, 0, 1});
    struct Case {
        float offset;  // chance = next draw + offset
        bool critical;
    };
    for (const Case& c : {Case{0.0f, true}, Case{1e-6f, true}, Case{-1e-6f, false}}) {
        const float r = NextRandom();
        Player::instance->IncreasePlayerCriticalChanceMultiplier(r + c.offset);
        const float before = enemy->Health();
        b->DoDamageToEnemy(enemy);
        EXPECT_FLOAT_EQ(before - enemy->Health(), c.critical ? 2 * weaponDamage : weaponDamage)
            << "r " << r << " offset " << c.offset;
    }
    EXPECT_TRUE(enemy->Alert());
}

TEST_F(ProjectileTest, DodgeWhenTheDrawIsAtOrBelowTheDodgeChance) {
    PlayerController* soldier = MakeSoldier({0, 0, 10});
    Bullet* b = Fire(bullet_kind::kPlayer, "Enemy", {0, 0, 0}, {0, 0, 1});
    struct Case {
        float offset;
        int loss;
    };
    for (const Case& c : {Case{0.0f, 0}, Case{-1e-6f, kEnemyDamage}, Case{1e-6f, 0}}) {
        const float r = NextRandom();
        Player::instance->dodgeChanceMultiplierUpgrade = r + c.offset;
        const int before = soldier->Health();
        b->DoDamageToPlayer();
        EXPECT_EQ(before - soldier->Health(), c.loss) << "r " << r << " offset " << c.offset;
    }
}

TEST_F(ProjectileTest, NoDamageToEnemiesOnceTheLevelIsOver) {
    Enemy* enemy = MakeEnemy({0, 0, 10});
    Bullet* b = Fire(bullet_kind::kPlayer, "Player", {0, 0, 0}, {0, 0, 1});
    level->gameOver = true;
    b->DoDamageToEnemy(enemy);
    b->SquadDoDamageToEnemy(enemy);
    EXPECT_FLOAT_EQ(enemy->Health(), 1000);
}

// The bell boy starts his run on the second enemy hit of the soldier's bullets in a stage, once.
TEST_F(ProjectileTest, SecondEnemyHitRaisesTheSecondShotEventOnce) {
    PlayerController* soldier = MakeSoldier({5, 0, 0});
    int raised = 0;
    soldier->onSecondBulletEvent.Add([&raised] { ++raised; });
    soldier->hasEnemyWithSecondShotEvent = true;
    soldier->bulletsShotCounter = 0;
    Enemy* enemy = MakeEnemy({0, 0, 10});
    Bullet* b = Fire(bullet_kind::kPlayer, "Player", {0, 0, 0}, {0, 0, 1});

    b->DoDamageToEnemy(enemy);
    EXPECT_EQ(raised, 0);
    b->DoDamageToEnemy(enemy);
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(soldier->hasEnemyWithSecondShotEvent);
    b->DoDamageToEnemy(enemy);
    b->SquadDoDamageToEnemy(enemy);
    EXPECT_EQ(raised, 1);
}

// A miss must not keep its bullet out of the pool for the rest of the level.
TEST_F(ProjectileTest, StraightBulletThatHitsNothingReturnsToItsPool) {
    Bullet* b = Fire(bullet_kind::kPlayer, "Player", {0, 0, 0}, {0, 0, 1});
    RunSeconds(b->maxLifetime - 0.1f);
    EXPECT_TRUE(b->gameObject->activeSelf());
    RunSeconds(0.2);
    EXPECT_FALSE(b->gameObject->activeSelf());
    EXPECT_EQ(manager->SpawnBullet(bullet_kind::kPlayer, Muzzle({0, 0, 0}), nullptr, {0, 0, 1}), b);
}

TEST_F(ProjectileTest, StraightBulletFliesAtItsSpeedAndFacesItsDirection) {
    const Vec3 dir = glm::normalize(Vec3{1, 0, 1});
    Bullet* b = Fire(bullet_kind::kPlayer, "Player", {0, 0, 0}, dir);
    Steps(5);
    const float travelled = glm::length(b->transform->position());
    EXPECT_NEAR(travelled, b->bulletSpeed * 0.1f, 1e-3f);
    EXPECT_NEAR(glm::dot(b->transform->forward(), dir), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace hf::game::test
