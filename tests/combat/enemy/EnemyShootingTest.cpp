/*
 * Checks the rhythm of an alerted enemy's fire: pre-shoot delay, burst, reload, and again. Time
 * runs in frames on the real animator, whose clip events reach the enemy through
 * AnimEventReceiver, and totalShots is compared at chosen moments. The timings follow from the
 * values Spawn sets, such as a 0.5 s pre-shoot and three shots to a burst, unless a test overrides
 * them.
 */
#include "EnemyFixture.h"
#include "combat/enemy/AnimEventReceiver.h"
#include "platform/anim/AnimationEvent.h"

namespace hf::game::test {
namespace {

using Shooting = EnemyStage;

TEST_F(Shooting, BurstsOfShotsTillReloadThenAReloadPause) {
    Enemy* e = Start(Spawn("enemy_rifle", 0, {{0, 0, 10}}));
    e->Alert(true);
    Run(0.4);
    EXPECT_EQ(e->totalShots, 0) << "the sign shows for preShootDelay before any shot";
    Run(1.2);
    EXPECT_EQ(e->totalShots, 3);
    EXPECT_EQ(e->lastAnimString, "AIM");
    Run(1.4);  // 3.0 s: the reload (2..3 s) and the next pre-shoot are not over yet
    EXPECT_EQ(e->totalShots, 3);
    Run(3.0);  // 6.0 s: the second burst has run, the third cannot have begun
    EXPECT_EQ(e->totalShots, 6);
}

TEST_F(Shooting, SingleShotBurstsReloadAfterEveryShotWithinOneAndAHalfCooldowns) {
    Enemy* e = Start(Spawn("enemy_rifle", 0, {{0, 0, 10}}));
    e->shotsTillReload = 1;
    e->preShootDelay = 0.2f;
    e->shootCooldownTime = 1;
    e->Alert(true);
    std::vector<double> times;
    for (int f = 0; f < 60 * 12; ++f) {
        const int before = e->totalShots;
        engine.RunFrames(1);
        if (e->totalShots != before) times.push_back(Time::time());
        // At most one shot a frame, so each entry in times stands for exactly one shot.
        ASSERT_LE(e->totalShots - before, 1);
    }
    ASSERT_GE(times.size(), 5u);
    for (std::size_t i = 1; i < times.size(); ++i) {
        const double gap = times[i] - times[i - 1];
        // reload [1, 1.5] + pre-shoot 0.2 + the clip's way to its bullet event
        EXPECT_GE(gap, 1.2) << i;
        // The longest reload and the pre-shoot make 1.5 + 0.2 = 1.7 s, which leaves 0.15 s for the
        // clip to reach its bullet and for rounding to whole frames.
        EXPECT_LE(gap, 1.85) << i;
    }
}

TEST_F(Shooting, CeaseFireHoldsReloadedEnemiesButNotABurstUnderWay) {
    Enemy* e = Start(Spawn("enemy_rifle", 0, {{0, 0, 10}}));
    e->Alert(true);
    Run(0.6);  // the burst has begun
    level->enemyOpenFire = false;
    Run(1.0);
    EXPECT_EQ(e->totalShots, 3) << "the burst under way completes";
    // Far longer than the longest reload of 3 s, so only the cease-fire can be holding the enemy
    // back.
    Run(8.0);
    EXPECT_EQ(e->totalShots, 3) << "held after its reload";
    EXPECT_FALSE(e->preShootRoutine.IsRunning());
    level->enemyOpenFire = true;
    // Covers the 0.5 s pre-shoot and the first bullet: the enemy resumes by itself, with no new
    // alert.
    Run(1.0);
    EXPECT_GT(e->totalShots, 3);
}

TEST_F(Shooting, PreShootDoesNothingForAnEnemyWithoutHealth) {
    Enemy* e = Start(Spawn("enemy_rifle", 0, {{0, 0, 10}}));
    // Set directly, so the death handling in Health() does not run and the refusal has to come
    // from PreTriggerShoot.
    e->health = 0;
    e->PreTriggerShoot();
    EXPECT_FALSE(e->preShootRoutine.IsRunning());
    Run(2);
    EXPECT_EQ(e->totalShots, 0);
}

TEST_F(Shooting, TheRelayForwardsEnemyEventsByName) {
    Enemy* e = Start(Spawn("enemy_rifle", 0, {{0, 0, 10}}));
    auto* relay = e->anim->gameObject->GetComponent<AnimEventReceiver>();
    ASSERT_NE(relay, nullptr);
    ASSERT_EQ(relay->enemyRef, e);
    struct Case {
        const char* event;
        int shots;
        bool endShoot;
    };
    const Case cases[] = {{"BulletEvent", 1, false},       {"DualBulletEvent", 1, false},
                          {"OnEndShootEvent", 0, true},    {"PreShootEvent", 0, false},
                          {"SquadAbilityEvent", 0, false}, {"FootStep", 0, false}};
    for (const Case& c : cases) {
        // Both fields keep their values between events, so they are reset to make each case
        // independent. The total keeps growing and is compared by difference.
        e->isEndShoot = false;
        e->shotsFired = 0;
        const int before = e->totalShots;
        // Events are handed straight to the relay, so no clip has to play. A dual bullet counts as
        // one shot, and names that mean nothing to the shooting leave both results unchanged.
        AnimationEvent ev;
        ev.name = c.event;
        relay->OnAnimationEvent(ev);
        EXPECT_EQ(e->totalShots - before, c.shots) << c.event;
        EXPECT_EQ(e->isEndShoot, c.endShoot) << c.event;
    }
}

TEST_F(Shooting, AStandByEnemyIgnoresAlertsAndNeverDies) {
    Enemy* e = Start(Spawn("enemy_rifle", 0, {{0, 0, 10}}));
    e->attackBehaviourIndex = static_cast<int>(AttackBehaviour::StandBy);
    e->Alert(true);
    EXPECT_FALSE(e->alert);
    // The refused alert also protects the enemy: health only kills one that is alert.
    e->Health(0);
    EXPECT_FALSE(e->isDead);
    Run(2);
    EXPECT_EQ(e->totalShots, 0);
}

}  // namespace
}  // namespace hf::game::test
