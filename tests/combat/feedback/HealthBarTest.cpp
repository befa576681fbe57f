/*
 * Tests the health bars over enemies and over the soldier, from spawning through damage to reuse.
 * The bars manager parents a bar to the transform it is given, and the fill is then read after
 * enough time for its animation. Enemy bars go back to a pool when released, while the soldier has
 * a single bar that is shown again on each hit and fades out by itself. The last test runs a real
 * enemy patrol to check the bar's facing frame by frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "combat/enemy/Enemy.h"
#include "combat/feedback/FeedbackFixture.h"
#include "combat/feedback/HealthBarUI.h"
#include "economy/Player.h"
#include "level/soldier/PlayerController.h"
#include "platform/core/StateDump.h"
#include "platform/ui/Image.h"

namespace hf::game::testing {
namespace {

class HealthBarTest : public FeedbackFixture {
  protected:
    // Makes a bare object whose transform serves as the canvas a bar hangs from.
    Transform* Holder(const char* name) { return &GameObject::Create(name)->transform; }
    static float Fill(const HealthBarUI* bar) { return bar->healthBarFill->fillAmount(); }
};

TEST_F(HealthBarTest, EnemyBarFollowsTheDamageAndReturnsToThePoolAtDeath) {
    Transform* enemyCanvas = Holder("EnemyCanvas");
    HealthBarUI* bar = bars->SpawnEnemyHealthBarUI(100, enemyCanvas);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->transform->parent(), enemyCanvas);
    EXPECT_TRUE(bar->assigned);
    EXPECT_FLOAT_EQ(Fill(bar), 1);

    bar->TakeDamage(30);
    Seconds(0.2);
    EXPECT_FLOAT_EQ(Fill(bar), 0.7f);
    EXPECT_EQ(bar->healthBarFill->color(), bar->oriColor) << "the white tint goes back";

    // Two hits inside 0.1 s: the first lands at once, then the bar animates to the total.
    bar->TakeDamage(20);
    Frames(2);
    bar->TakeDamage(20);
    // With 30 and 20 of 100 already taken, the bar jumps to 0.5 when the second hit arrives, then
    // animates to 0.3.
    EXPECT_FLOAT_EQ(Fill(bar), 0.5f);
    Seconds(0.2);
    EXPECT_FLOAT_EQ(Fill(bar), 0.3f);

    bars->PoolEnemyHealthBar(bar, nullptr);
    EXPECT_FALSE(bar->gameObject->activeSelf());
    // Being inactive is not enough to make a bar free; assigned has to be cleared too, or the bar
    // would never be handed out again.
    EXPECT_FALSE(bar->assigned);
    EXPECT_EQ(bars->ActiveEnemyBarCount(), 0);
    // Leaving the enemy's canvas matters because a bar still parented there would be destroyed
    // along with it.
    EXPECT_EQ(bar->transform->parent(), bars->transform) << "a free bar waits under the manager";
    EXPECT_EQ(enemyCanvas->childCount(), 0);

    Transform* next = Holder("NextEnemyCanvas");
    HealthBarUI* again = bars->SpawnEnemyHealthBarUI(40, next);
    EXPECT_EQ(again, bar) << "a free bar is reused";
    EXPECT_EQ(again->transform->parent(), next);
    // The old enemy took 70 damage, more than the new maximum of 40, so a total carried over would
    // show here as an empty bar.
    EXPECT_FLOAT_EQ(Fill(again), 1);
    EXPECT_FLOAT_EQ(again->totalDamageTaken, 0);
    EXPECT_EQ(bars->enemyHealthList.size(), 1u);
}

TEST_F(HealthBarTest, BusyBarsAreNeverHandedOutTwice) {
    HealthBarUI* a = bars->SpawnEnemyHealthBarUI(10, Holder("A"));
    // An enemy pooled between stages keeps its bar: inactive but still assigned.
    a->gameObject->SetActive(false);
    HealthBarUI* b = bars->SpawnEnemyHealthBarUI(10, Holder("B"));
    EXPECT_NE(a, b);
    EXPECT_EQ(bars->enemyHealthList.size(), 2u);
}

TEST_F(HealthBarTest, BarWithoutMaximumShowsEmptyInsteadOfNaN) {
    // With a maximum of zero, health divided by maximum has no usable value, so the fill must be
    // forced to 0.
    HealthBarUI* bar = bars->SpawnEnemyHealthBarUI(0, Holder("E"));
    bar->TakeDamage(5);
    Seconds(0.2);
    EXPECT_FALSE(std::isnan(Fill(bar)));
    EXPECT_FLOAT_EQ(Fill(bar), 0);
}

TEST_F(HealthBarTest, BarDestroyedWithItsOwnerLeavesThePool) {
    GameObject* owner = GameObject::Create("Owner");
    bars->SpawnEnemyHealthBarUI(10, &owner->transform);
    GameObject::Destroy(owner);
    Frames(1);
    // The list must drop the destroyed bar, since the next spawn looks through it for a free one
    // and would meet a dead pointer.
    EXPECT_TRUE(bars->enemyHealthList.empty());
    HealthBarUI* fresh = bars->SpawnEnemyHealthBarUI(10, Holder("Other"));
    EXPECT_NE(fresh, nullptr);
}

TEST_F(HealthBarTest, BarTurnsToFaceTheCamera) {
    camera->transform->SetEulerAngles({20, 30, 0});
    HealthBarUI* bar = bars->SpawnEnemyHealthBarUI(10, Holder("E"));
    // The camera turns after the spawn, so a rotation taken only at spawn time would fail.
    camera->transform->SetEulerAngles({10, -40, 0});
    bar->RepositionHPBar();
    const Quat want = camera->transform->rotation();
    // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1
    // when the two match; hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(bar->transform->rotation(), want)), 1.0f, 1e-5f);
}

TEST_F(HealthBarTest, SoldierBarShowsHisHealthThenFadesOutAndIsReused) {
    // This upgrade value is the soldier's maximum: health 4 of 10 gives the fill of 0.4 below, and
    // health 1 gives 0.1.
    GameObject::Create("Player")->AddComponent<Player>()->playerHPUpgrade = 10;
    PlayerController* soldier =
        GameObject::Create("PlayerController")->AddComponent<PlayerController>();
    soldier->health = 4;
    Transform* canvas = Holder("HealthCanvas");
    bars->playerHealthUIOffSet = 0.5f;

    bars->ShowPlayerHealth(canvas);
    HealthBarUI* bar = bars->spawnedPlayerHealthUI;
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->transform->parent(), canvas);
    EXPECT_EQ(bar->transform->localPosition(), Vec3(0, 0.5f, 0));
    Seconds(0.2);
    EXPECT_TRUE(bar->gameObject->activeInHierarchy());
    EXPECT_FLOAT_EQ(Fill(bar), 0.4f);
    EXPECT_FLOAT_EQ(StateDump::Collect()["feedback"]["soldierHealthBar"].get<float>(), 0.4f);
    EXPECT_EQ(StateDump::Collect()["feedback"]["soldierHealthBarShown"], true);

    // This makes 1.7 s since the hit, with the fade under way; at 2.2 s the bar is gone. Alpha is
    // then back at 1, ready for the next hit.
    Seconds(1.5);
    EXPECT_TRUE(bar->gameObject->activeInHierarchy());
    EXPECT_LT(bar->healthBarFill->alpha(), 1) << "fading in its last second";
    Seconds(0.5);
    EXPECT_FALSE(bar->gameObject->activeInHierarchy());
    EXPECT_FLOAT_EQ(bar->healthBarFill->alpha(), 1);
    EXPECT_FLOAT_EQ(bar->healthBarBackFill->alpha(), 1);

    // A hit during the fade shows the bar again at full alpha; still one bar.
    soldier->health = 1;
    bars->ShowPlayerHealth(canvas);
    Seconds(1.5);
    bars->ShowPlayerHealth(canvas);
    EXPECT_FLOAT_EQ(bar->healthBarFill->alpha(), 1);
    // Now 3 s after the first of these two hits, when its own fade would have hidden the bar, but
    // only 1.5 s after the second.
    Seconds(1.5);
    EXPECT_TRUE(bar->gameObject->activeInHierarchy()) << "the second hit restarted the fade";
    EXPECT_EQ(bars->spawnedPlayerHealthUI, bar);
    EXPECT_FLOAT_EQ(Fill(bar), 0.1f);
}

}  // namespace
}  // namespace hf::game::testing

namespace hf::game::testing {
namespace {

// The bar rides on the enemy: when the enemy turns and runs its patrol, the bar must keep facing
// the camera.
TEST_F(HealthBarTest, AnEnemysBarKeepsFacingTheCameraWhileItPatrols) {
    GameObject* body = GameObject::Create("enemy");
    body->transform.SetPosition({0, 0, 10});
    auto* enemy = body->AddComponent<Enemy>();
    enemy->pathingSpeed = 4;
    enemy->pathingInterval = 0.2f;
    // The route is an L, 6 units along x and then 6 along z, so the enemy has to turn well away
    // from its starting direction.
    for (const Vec3& p : {Vec3{0, 0, 10}, Vec3{6, 0, 10}, Vec3{6, 0, 16}}) {
        GameObject* point = GameObject::Create("waypoint");
        point->transform.SetPosition(p);
        enemy->assignedCombatSpots.push_back({&point->transform, &point->transform});
    }
    // The bar is a child of the moving body, so it would turn with the enemy unless its rotation
    // were corrected.
    HealthBarUI* bar = bars->SpawnEnemyHealthBarUI(10, &body->transform);
    enemy->healthBar = bar;
    camera->transform->SetRotation(math::Euler(10, 5, 0));
    enemy->Patrol();
    float turned = 0, worst = 0;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        turned = std::max(turned, math::Angle(body->transform.rotation(), math::Identity()));
        // Keeping the largest angle over the run means a single frame with the bar out of line
        // fails the test, even if it recovers later.
        worst =
            std::max(worst, math::Angle(bar->transform->rotation(), camera->transform->rotation()));
    }
    // Guards against an empty pass: if the enemy never turned, the bar's facing would hardly be
    // put to the test.
    EXPECT_GT(turned, 45.0f) << "the patrol turned the enemy";
    EXPECT_LT(worst, 0.5f) << "degrees between the bar and the camera";
}

}  // namespace
}  // namespace hf::game::testing
