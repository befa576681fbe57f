#include "combat/HitRule.h"
#include "combat/abilities/AbilityFixture.h"
#include "combat/relays/SniperEventAnimReceiver.h"
#include "platform/render/ParticleSystem.h"

namespace hf::game::test {
namespace {

TEST_F(AbilityTest, TheCardLevelAddsAStepPerUpgradeAfterTheFirst) {
    struct Case {
        float step;
        int count;
        float bonus;
    };
    // The bonus is step * (count - 1) and does not fall below 0: a step of 2.5 with 3 upgrades
    // gives 2.5 * 2 = 5, while counts 0 and 1 both give 0.
    for (const Case& c : {Case{1, 0, 0}, Case{1, 1, 0}, Case{1, 2, 1}, Case{1, 5, 4},
                          Case{2.5f, 3, 5}, Case{2.5f, 1, 0}}) {
        abilities->baseSkillUpgradeMultiplyer = c.step;
        damageRule.upgradeCount = c.count;
        EXPECT_FLOAT_EQ(abilities->CalculatAbilityUpgradeCountMultiplier(&damageRule), c.bonus)
            << "step " << c.step << " count " << c.count;
    }
    // A missing card counts as no bonus.
    EXPECT_FLOAT_EQ(abilities->CalculatAbilityUpgradeCountMultiplier(nullptr), 0);
}

// Each ability reads its own card: a wrong card would make these four differ.
TEST_F(AbilityTest, EachAbilityScalesTheWeaponByItsOwnCard) {
    damageRule.upgradeCount = 3;      // bonus 2
    doubleShotRule.upgradeCount = 2;  // bonus 1
    criticalRule.upgradeCount = 1;    // bonus 0
    discountRule.upgradeCount = 5;    // bonus 4
    // The bonus is added to the ability's own share before multiplying by the weapon damage, so a
    // bonus of 2 gives 0.5 + 2 = 2.5 times the weapon.
    const float p = 0.5f;
    EXPECT_FLOAT_EQ(abilities->AbilityDamage<WeaponDamageUpgradeClass>(p), weaponDamage * 2.5f);
    EXPECT_FLOAT_EQ(abilities->AbilityDamage<DoubleShotUpgradeClass>(p), weaponDamage * 1.5f);
    EXPECT_FLOAT_EQ(abilities->AbilityDamage<CriticalChanceUpgradeClass>(p), weaponDamage * 0.5f);
    EXPECT_FLOAT_EQ(abilities->AbilityDamage<WeaponDiscountClass>(p), weaponDamage * 4.5f);
}

TEST_F(AbilityTest, AGrenadeReachingItsEndExplodesThereOnce) {
    // One upgrade means a bonus of 0, so the expected damage is the grenade's percentage of the
    // weapon damage alone.
    damageRule.upgradeCount = 1;
    Enemy* near = ActiveEnemy({0, 0, 10});
    Enemy* far = ActiveEnemy({0, 0, 20});
    Grenade* g = abilities->SpawnGrenade({0, 1, 0}, {0, 1, 10});
    ASSERT_NE(g, nullptr);
    // grenadeSpeed serves as the flight time in seconds, not as a velocity; the extra 0.3 s leaves
    // room for the explosion.
    RunSeconds(abilities->grenadeSpeed + 0.3);

    EXPECT_FLOAT_EQ(near->Health(), 1000 - weaponDamage * abilities->grenadeDamagePercentage);
    EXPECT_TRUE(near->Alert());
    EXPECT_FLOAT_EQ(far->Health(), 1000);
    EXPECT_TRUE(g->boomed);
    EXPECT_FALSE(g->gameObject->activeSelf());
    ASSERT_EQ(abilities->grenadePool.size(), 1u);
    ASSERT_NE(g->spawnedExplosion, nullptr);
    EXPECT_LT(glm::distance(g->spawnedExplosion->transform.position(), Vec3{0, 1, 10}), 1.0f);

    // boomed is still set from the first explosion, so this call must leave health alone; 100
    // damage would be plain to see.
    g->Boom({0, 1, 10}, 5, 100);  // the same throw cannot go off again
    EXPECT_FLOAT_EQ(near->Health(), 1000 - weaponDamage * abilities->grenadeDamagePercentage);

    // Thrown again, the pooled grenade is reused and explodes anew.
    EXPECT_EQ(abilities->SpawnGrenade({0, 1, 0}, {0, 1, 10}), g);
    RunSeconds(abilities->grenadeSpeed + 0.3);
    EXPECT_FLOAT_EQ(near->Health(), 1000 - 2 * weaponDamage * abilities->grenadeDamagePercentage);
    // Still one entry: the second throw took the inactive grenade instead of adding another.
    EXPECT_EQ(abilities->grenadePool.size(), 1u);
}

TEST_F(AbilityTest, AGrenadeExplodesWhereItFirstTouchesSomething) {
    damageRule.upgradeCount = 1;
    Enemy* target = ActiveEnemy({0, 0, 16});
    // A wall across the arc, well short of the target: the blast stays by the wall.
    GameObject* wall = Wall({0, 2, 6});
    wall->GetComponent<BoxCollider>()->size = {12, 12, 0.4f};
    Enemy* byTheWall = ActiveEnemy({0, 0, 5});
    Grenade* g = abilities->SpawnGrenade({0, 1, 0}, {0, 1, 16});
    RunSeconds(abilities->grenadeSpeed + 0.3);

    ASSERT_NE(g->spawnedExplosion, nullptr);
    // The blast may lie between z 5.2 and 6.8, which is far from the throw's end at z 16.
    EXPECT_NEAR(g->spawnedExplosion->transform.position().z, 6, 0.8f);
    EXPECT_FLOAT_EQ(target->Health(), 1000);
    EXPECT_LT(byTheWall->Health(), 1000);
    EXPECT_EQ(abilities->grenadePool.size(), 1u);
}

TEST_F(AbilityTest, ABlastSkipsTheDeadAndWhatIsNotOnTheEnemyLayer) {
    Enemy* dead = ActiveEnemy({0, 0, 10}, 1000);
    // Set directly, so no damage call runs and the enemy stays in the active list with 0 health.
    dead->health = 0;
    Enemy* off = ActiveEnemy({1, 0, 10});
    off->gameObject->layer = 0;
    Enemy* hit = ActiveEnemy({-1, 0, 10});
    Grenade* g = abilities->SpawnGrenade({0, 1, 0}, {0, 1, 10});
    DOKill(*g->transform);  // no flight: it goes off where it stands
    // Boom does nothing while boomed is set, so it is cleared to make sure the call below counts.
    g->boomed = false;
    // The radius is 3 and the damage 9. The two side enemies stand about 1.4 from the blast, so
    // distance does not explain why one of them is spared; the one on the enemy layer drops to
    // 1000 - 9 = 991.
    g->Boom({0, 1, 10}, 3, 9);
    EXPECT_FLOAT_EQ(dead->Health(), 0);
    EXPECT_FLOAT_EQ(off->Health(), 1000);
    EXPECT_FLOAT_EQ(hit->Health(), 991);
}

// The game's enemies carry a hit box on every ragdoll part besides the body; a blast counts the
// enemy, not its boxes, and so reaches the neighbour whose boxes come after the first one's.
TEST_F(AbilityTest, AGrenadeHitsEachEnemyInItsBlastOnce) {
    damageRule.upgradeCount = 1;
    const float damage = weaponDamage * abilities->grenadeDamagePercentage;
    Enemy* first = BoxedEnemy({-0.5f, 0, 10}, 11);
    Enemy* second = BoxedEnemy({0.5f, 0, 10}, 11);
    Grenade* g = abilities->SpawnGrenade({0, 1, 0}, {0, 1, 10});
    DOKill(*g->transform);
    g->boomed = false;
    g->Boom({0, 1, 10}, 3, damage);
    EXPECT_FLOAT_EQ(first->Health(), 1000 - damage);
    EXPECT_FLOAT_EQ(second->Health(), 1000 - damage);
}

TEST_F(AbilityTest, ABarrageHitsEveryActiveEnemyExactlyOnce) {
    std::vector<Enemy*> enemies = {ActiveEnemy({-4, 0, 12}), ActiveEnemy({0, 0, 20}),
                                   ActiveEnemy({6, 0, 15})};
    // Clearing rocketed arms one damaging barrage. The five rockets below carry 7 damage apiece,
    // yet an enemy loses 7 in total, not 35.
    abilities->rocketed = false;
    for (int n = 0; n < 5; ++n) {
        const Vec3 dir = glm::normalize(Vec3{static_cast<float>(n) - 2, 1, 0.3f});
        abilities->SpawnRocket({0, 1, 0}, math::LookRotation(dir), 7, dir);
    }
    RunSeconds(0.8);
    for (Enemy* e : enemies) EXPECT_FLOAT_EQ(e->Health(), 993);
    // All five were in flight together, so none could be reused and the pool grew to five.
    EXPECT_EQ(abilities->rocketPool.size(), 5u);

    // Before the ability's animation ends a second barrage only shows its blasts.
    abilities->SpawnRocket({0, 1, 0}, Quat{1, 0, 0, 0}, 7, {0, 1, 0});
    RunSeconds(0.8);
    for (Enemy* e : enemies) EXPECT_FLOAT_EQ(e->Health(), 993);
    EXPECT_EQ(abilities->rocketPool.size(), 5u);  // the free rocket was reused

    // Armed again, the next rocket takes the enemies from 993 to 986.
    abilities->rocketed = false;
    abilities->SpawnRocket({0, 1, 0}, Quat{1, 0, 0, 0}, 7, {0, 1, 0});
    RunSeconds(0.8);
    for (Enemy* e : enemies) EXPECT_FLOAT_EQ(e->Health(), 986);
}

// A kill level flow would ignore must not happen: after a revive the stage could never end.
TEST_F(AbilityTest, AbilitiesHurtNoOneOnceTheLevelIsOver) {
    Enemy* e = ActiveEnemy({0, 0, 10});
    level->gameOver = true;
    // Cleared so that the game over state, not a spent barrage, is what keeps the rocket from
    // hurting anyone.
    abilities->rocketed = false;
    abilities->SpawnRocket({0, 1, 0}, Quat{1, 0, 0, 0}, 7, {0, 1, 0});
    abilities->SpawnGrenade({0, 1, 0}, {0, 1, 10});
    RunSeconds(1.2);
    EXPECT_FLOAT_EQ(e->Health(), 1000);
    // Called directly, without the relay and its delay, to show that the sniper's damage has the
    // same guard.
    abilities->SniperHit();
    EXPECT_FLOAT_EQ(e->Health(), 1000);
}

TEST_F(AbilityTest, ARocketThatHitsNothingExplodesHalfASecondAfterLaunch) {
    // Two units a step at ten steps a second for half a second put the blast near x = 10.
    abilities->rocketFlySpeed = 2;
    Rocket* r = abilities->SpawnRocket({0, 50, 0}, Quat{1, 0, 0, 0}, 1, {1, 0, 0});
    ASSERT_NE(r, nullptr);
    // The checks at 0.45 s and 0.55 s bracket the half second limit.
    RunSeconds(0.45);
    EXPECT_TRUE(r->gameObject->activeSelf());
    RunSeconds(0.1);
    EXPECT_FALSE(r->gameObject->activeSelf());
    ASSERT_NE(r->spawnedRocket, nullptr);
    // Ten steps of `speed` a second along its direction.
    EXPECT_NEAR(r->spawnedRocket->transform.position().x, 10, 0.7f);
    EXPECT_NEAR(r->spawnedRocket->transform.position().y, 50, 1e-3f);
}

TEST_F(AbilityTest, TheSniperHitLandsOnTheFirstEnemyOneShotAfterItsMark) {
    criticalRule.upgradeCount = 2;  // bonus 1
    Enemy* first = ActiveEnemy({0, 0, 12});
    Enemy* second = ActiveEnemy({3, 0, 12});
    auto* relay = GameObject::Create("Sniper")->AddComponent<SniperEventAnimReceiver>();
    relay->abilityParticlePrefab = kSniperMarkTemplate;
    // The bonus of 1 from the second upgrade is added to the sniper's percentage.
    const float damage = weaponDamage * (1 + abilities->sniperDamagePercentage);

    relay->ParticleStart();
    relay->ParticleStart();  // repeated inside one shot: ignored
    ASSERT_NE(relay->spawnedAbilityParticle, nullptr);
    // The mark is a child of the enemy, so it moves along with its target.
    EXPECT_EQ(relay->spawnedAbilityParticle->transform.parent(), first->transform);
    // The hit is due between 0.5 s and 0.6 s after the mark, so health must still be full here. A
    // second hit from the repeated ParticleStart would show up as double damage below.
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(first->Health(), 1000);
    EXPECT_TRUE(relay->partiStartOnce);
    RunSeconds(0.1);
    EXPECT_FLOAT_EQ(first->Health(), 1000 - damage);
    EXPECT_TRUE(first->Alert());
    EXPECT_FLOAT_EQ(second->Health(), 1000);
    // Both flags have to drop after the hit, or the relay would ignore the next shot.
    EXPECT_FALSE(relay->partiStartOnce);
    EXPECT_FALSE(relay->partiOnOnce);

    // With nobody left the shot still runs out and frees the next one.
    EnemyManager::instance->activeEnemies.clear();
    relay->ParticleStart();
    RunSeconds(0.6);
    EXPECT_FALSE(relay->partiStartOnce);
    EXPECT_FLOAT_EQ(first->Health(), 1000 - damage);
}

// Every source of damage goes through the one hit rule, so a new kind of feedback sees them all
// by subscribing once.
TEST_F(AbilityTest, EverySourceHitsThroughTheOneRule) {
    Enemy* enemy = ActiveEnemy({0, 0, 10});
    std::vector<HitSource> seen;
    float dealt = 0;
    Subscription s = CombatEvents::Of().onEnemyHit.Subscribe([&](Enemy& e, const Hit& hit) {
        if (&e != enemy) return;
        seen.push_back(hit.source);
        dealt += hit.damage;
    });
    Fire(bullet_kind::kPlayer, "Player", {0, 0, 0}, {0, 0, -1})->DoDamageToEnemy(enemy);
    Fire(bullet_kind::kPlayer, "Squad", {0, 0, 0}, {0, 0, -1})->SquadDoDamageToEnemy(enemy);
    Grenade* g = abilities->SpawnGrenade({0, 1, 0}, {0, 1, 10});
    DOKill(*g->transform);  // goes off where it stands, out of reach
    g->boomed = false;
    g->Boom({0, 1, 10}, 3, 4);
    abilities->rocketed = false;
    abilities->SpawnRocket({0, 50, 0}, Quat{1, 0, 0, 0}, 6, {1, 0, 0});
    RunSeconds(0.6);
    abilities->SniperHit();
    manager->SpawnExplosion("Player", explosion_kind::kDefault, enemy->transform->position(), 0, 8);
    RunSeconds(0.1);

    const std::vector<HitSource> expected = {HitSource::Soldier, HitSource::Squad,
                                             HitSource::Grenade, HitSource::Rocket,
                                             HitSource::Sniper,  HitSource::Blast};
    EXPECT_EQ(seen, expected);
    EXPECT_FLOAT_EQ(enemy->Health(), 1000 - dealt);
}

TEST_F(AbilityTest, SquadBulletsFollowTheSprayRuleWithoutCriticalOrMarker) {
    doubleShotRule.upgradeCount = 3;  // bonus 2
    abilities->sprayDamagePercentage = 0.5f;
    Player::instance->IncreasePlayerCriticalChanceMultiplier(1);  // every soldier hit: critical
    Enemy* enemy = ActiveEnemy({0, 0, 10});
    Bullet* b = Fire(bullet_kind::kPlayer, "Squad", {0, 0, 0}, {0, 0, 1});
    b->SquadDoDamageToEnemy(enemy);
    EXPECT_FLOAT_EQ(enemy->Health(), 1000 - weaponDamage * 2.5f);
    EXPECT_EQ(enemy->hitMarker, nullptr);
}

}  // namespace
}  // namespace hf::game::test

namespace hf::game::test {
namespace {

// Whatever goes off (a grenade, a rocket of a barrage, a fused charge) tells once where and how
// far it reaches, whether it hit anyone or not, so fire, smoke and a shaking view can follow.
TEST_F(AbilityTest, EveryBlastIsToldOnceWithWhereItWentOffAndItsReach) {
    std::vector<Detonation> told;
    Subscription listen = CombatEvents::Of().onBlast.Subscribe(
        Event<const Detonation&>::Callable([&](const Detonation& d) { told.push_back(d); }));

    Grenade* g = abilities->SpawnGrenade({0, 1, 0}, {0, 1, 10});
    RunSeconds(abilities->grenadeSpeed + 0.3);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].source, HitSource::Grenade);
    EXPECT_FLOAT_EQ(told[0].radius, abilities->grenadeRadius);
    EXPECT_LT(glm::distance(told[0].position, Vec3{0, 1, 10}), 1.0f);
    g->Boom({0, 1, 10}, 5, 100);  // a grenade that went off stays quiet
    EXPECT_EQ(told.size(), 1u);

    told.clear();
    abilities->rocketFlySpeed = 2;
    for (int i = 0; i < 3; ++i) {
        abilities->SpawnRocket({0, 50, 0}, Quat{1, 0, 0, 0}, 1, {1, 0, static_cast<float>(i)});
    }
    RunSeconds(0.6);
    ASSERT_EQ(told.size(), 3u) << "each rocket of a barrage, not only the one that hits";
    for (const Detonation& d : told) {
        EXPECT_EQ(d.source, HitSource::Rocket);
        EXPECT_FLOAT_EQ(d.radius, abilities->rocketExplosionRadius);
        EXPECT_NEAR(d.position.y, 50, 1e-3f);
    }

    told.clear();
    manager->SpawnExplosion("Enemy", explosion_kind::kDefault, {3, 0, 4}, 0.2f, 1);
    RunSeconds(0.1);
    EXPECT_TRUE(told.empty()) << "a fused charge is told when it blows, not when it is laid";
    RunSeconds(0.2);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].source, HitSource::Blast);
    EXPECT_EQ(told[0].position, (Vec3{3, 0, 4}));
    EXPECT_FLOAT_EQ(told[0].radius, content.explosions.front().radius);
}

// Rockets and grenades leave smoke along their path while they fly, and none once put away.
TEST_F(AbilityTest, RocketsAndGrenadesTrailSmokeWhileTheyFly) {
    auto trailOf = [](Component* c) -> ParticleSystem* {
        for (Transform* child : c->transform->children()) {
            if (child->gameObject->name == "SmokeTrail") {
                return child->gameObject->GetComponent<ParticleSystem>();
            }
        }
        return nullptr;
    };
    abilities->rocketFlySpeed = 2;
    Rocket* r = abilities->SpawnRocket({0, 50, 0}, Quat{1, 0, 0, 0}, 1, {1, 0, 0});
    Grenade* g = abilities->SpawnGrenade({0, 1, 0}, {0, 1, 10});
    ParticleSystem* rocketSmoke = trailOf(r);
    ParticleSystem* grenadeSmoke = trailOf(g);
    ASSERT_NE(rocketSmoke, nullptr);
    ASSERT_NE(grenadeSmoke, nullptr);
    RunSeconds(0.3);
    EXPECT_TRUE(rocketSmoke->isEmitting());
    EXPECT_GT(rocketSmoke->particleCount(), 5);
    EXPECT_GT(grenadeSmoke->particleCount(), 5);
    RunSeconds(abilities->grenadeSpeed + 0.3);
    EXPECT_FALSE(r->gameObject->activeSelf());
    EXPECT_EQ(rocketSmoke->particleCount(), 0);
    EXPECT_EQ(grenadeSmoke->particleCount(), 0);
}

}  // namespace
}  // namespace hf::game::test
