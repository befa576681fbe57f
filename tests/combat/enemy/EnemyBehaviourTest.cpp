/*
 * Checks what each spawn behaviour makes an enemy do and what an alert changes in it. Spawn places
 * and tunes an enemy, Start runs its AI setup and lists it as active, and then Run or RunFrames
 * moves time on; the number after the template id picks the behaviour. Results are read from the
 * position, the shot count, the last animation name and the log. The bell boy tests create the
 * soldier before Start, because starting that enemy raises a flag on the soldier.
 */
#include "EnemyFixture.h"
#include "combat/enemy/EnemySwitch.h"
#include "level/soldier/PlayerController.h"
#include "platform/physics/Collider.h"

namespace hf::game::test {
namespace {

using Behaviours = EnemyStage;

// A closed loop with sides of 6 and 24 units round. Spawn puts the enemy on the first corner, so
// distance from kSquare[0] shows how far it has got.
const std::vector<Vec3> kSquare = {{0, 0, 10}, {6, 0, 10}, {6, 0, 16}, {0, 0, 16}};

// The checks fall at 0.1 s, inside the one-second turn, and at 1.2 s, just after it. The alert
// pose must show at once, while the pre-shoot may start only when the turn is over.
TEST_F(Behaviours, OnSpotTurnsToTheShootingPointWithItsAlertAnimThenPreShoots) {
    level->currentLevelData = nullptr;
    PlayerController* pc = GameObject::Create("Soldier")->AddComponent<PlayerController>();
    pc->assignedShootPoint = Point({10, 0, 10});
    Enemy* e = Start(Spawn("enemy_rifle", 0, {{0, 0, 10}}));
    e->rotateSpeed = 90;  // a quarter turn: one second
    e->alertAnimTrigger = {"Cover_Stand"};
    e->Alert(true);
    Run(0.1);
    EXPECT_EQ(e->lastAnimString, "Cover_Stand");
    EXPECT_FALSE(e->preShootRoutine.IsRunning());
    Run(1.1);
    // The turn ends near 1.0 s and the pre-shoot lasts 0.5 s, so at 1.2 s it should still be
    // running; a shot already begun is accepted too.
    EXPECT_TRUE(e->preShootRoutine.IsRunning() || e->lastAnimString == "SHOOT");
    EXPECT_GT(e->transform->forward().x, 0.99f);
}

TEST_F(Behaviours, APatrolWalksItsLoopAndStopsForGoodWhenAlerted) {
    Enemy* e = Start(Spawn("enemy_rifle", 1, kSquare));
    Run(3);
    const Vec3 walked = e->transform->position();
    // Distance is measured straight from the first corner, so a run long enough to bring the loop
    // back round to it would fail even though the enemy walked.
    EXPECT_GT(glm::length(walked - kSquare[0]), 1.0f);
    e->Alert(true);
    // Taken right after the alert with no frame between, so the walk has to end at once, without
    // finishing its leg.
    const Vec3 stop = e->transform->position();
    Run(4);
    EXPECT_LT(glm::length(e->transform->position() - stop), 1e-3f);
}

// Alert(true) is never called here: Spawn leaves the enemy unalerted, and reaching the last
// waypoint alone has to start the shooting.
TEST_F(Behaviours, AGoToEnemyNeverAlertedShootsAtTheEndOfItsPath) {
    Enemy* e = Start(Spawn("enemy_rifle", 2, {{0, 0, 10}, {3, 0, 10}}));
    Run(4);
    EXPECT_LT(glm::length(e->transform->position() - Vec3(3, 0, 10)), 1e-2f);
    EXPECT_GT(e->totalShots, 0);
}

TEST_F(Behaviours, AGoToTurnKeepsTheCurrentWaypointsHeight) {
    Enemy* e = Start(Spawn("enemy_rifle", 2, {{0, 0, 10}, {4, 4, 10}}));
    // Slow enough to keep the enemy on its first leg for the whole run, while the fixture's turn
    // rate of 720 degrees a second finishes a quarter turn in 0.125 s.
    e->pathingSpeed = 0.5f;
    Run(0.3);
    // A full look at the next waypoint would tilt the enemy about 45 degrees upward.
    EXPECT_GT(e->transform->forward().x, 0.95f);
    EXPECT_LT(std::abs(e->transform->forward().y), 0.1f);
}

TEST_F(Behaviours, RunAndGunShorterIntervalThanTheTurnAndPreShootShootsWhileRunning) {
    Enemy* e = Start(Spawn("enemy_rifle", 3, kSquare));
    // The interval of 0.1 s is over long before the 0.4 s pre-shoot, so the next leg starts while
    // the enemy is still getting ready. Shots must come all the same, and from a moving enemy.
    e->pathingInterval = 0.1f;
    e->preShootDelay = 0.4f;
    e->Alert(true);
    Vec3 atShot{0};
    int shots = 0;
    bool movedDuringBurst = false;
    for (int f = 0; f < 60 * 6; ++f) {
        engine.RunFrames(1);
        if (e->totalShots != shots) {
            // Compares the positions at two successive counted shots. The first shot has nothing
            // before it to compare with, so it only sets atShot.
            if (shots > 0 && glm::length(e->transform->position() - atShot) > 0.1f) {
                movedDuringBurst = true;
            }
            shots = e->totalShots;
            atShot = e->transform->position();
        }
    }
    EXPECT_GT(shots, 0);
    EXPECT_TRUE(movedDuringBurst);
}

// With duckAmount at 0 the enemy must keep running and hold its fire for the whole 5 s, although
// it is alert and the stage allows shooting.
TEST_F(Behaviours, RunAndGunAndDuckWithNoDucksRunsOnWithoutShooting) {
    Enemy* e = Start(Spawn("enemy_rifle", 4, kSquare));
    e->duckAmount = 0;
    e->shootCooldownTime = 100;
    e->Alert(true);
    Run(5);
    EXPECT_EQ(e->totalShots, 0);
    EXPECT_GT(glm::length(e->transform->position() - kSquare[0]), 1.0f);
}

TEST_F(Behaviours, RunAndGunAndDuckShootsThenDucksOutOfReachOfItsBody) {
    Enemy* e = Start(Spawn("enemy_rifle", 4, kSquare));
    e->duckAmount = 1;
    e->duckDuration = 1;
    e->shootCooldownTime = 100;
    e->Alert(true);
    bool ducked = false;
    // Stops at the first frame with the body collider off, so totalShots below is the count at the
    // moment of ducking and proves the order. Looking every frame also keeps the one-second duck
    // from being missed.
    for (int f = 0; f < 60 * 4 && !ducked; ++f) {
        engine.RunFrames(1);
        ducked = !e->myCol->enabled();
    }
    EXPECT_TRUE(ducked);
    EXPECT_GE(e->totalShots, 1) << "shoots before it ducks";
}

TEST_F(Behaviours, CoverAndShootGoesOutToShootAndBackToCover) {
    Transform* spot = Point({4, 0, 10});
    Enemy* e = Start(Spawn("enemy_rifle", 6, {{0, 0, 10}}, spot));
    // One shot ends the burst, and a cooldown of 100 s outlasts the 7 s of the test, so exactly
    // one trip out of cover with one shot is expected.
    e->shotsTillReload = 1;
    e->shootCooldownTime = 100;
    e->Alert(true);
    bool reachedSpot = false;
    for (int f = 0; f < 60 * 4; ++f) {
        engine.RunFrames(1);
        // Remembered once true, because the enemy may have left the spot again before the 4 s are
        // over.
        reachedSpot =
            reachedSpot || glm::length(e->transform->position() - spot->position()) < 0.05f;
    }
    EXPECT_TRUE(reachedSpot);
    EXPECT_EQ(e->totalShots, 1);
    bool backInCover = false;
    for (int f = 0; f < 60 * 3 && !backInCover; ++f) {
        engine.RunFrames(1);
        backInCover = glm::length(e->transform->position() - Vec3(0, 0, 10)) < 0.05f;
    }
    EXPECT_TRUE(backInCover);
}

TEST_F(Behaviours, ABellBoyRunsToItsSwitchOnTheSecondHitEventOnce) {
    PlayerController* pc = GameObject::Create("Soldier")->AddComponent<PlayerController>();
    GameObject* sw = Instantiate("switch_alarm");
    sw->transform.SetPosition({5, 0, 10});
    Enemy* e = Spawn("enemy_bellboy", 5, {{0, 0, 10}});
    // Set between Spawn and Start so that the switch is already in place when the AI is
    // initialised.
    e->enemySwitch = sw;
    Start(e);
    // Starting the bell boy raises this flag on the soldier, and the event below clears it, which
    // is what limits the run to one.
    EXPECT_TRUE(pc->hasEnemyWithSecondShotEvent);
    pc->onSecondBulletEvent.Raise();
    EXPECT_FALSE(pc->hasEnemyWithSecondShotEvent);
    Run(1.0);
    EXPECT_GT(e->transform->position().x, 1.0f);
    // The switch kills the player when the bell boy walks in.
    Run(2.0);
    EXPECT_TRUE(level->gameOver);
    EXPECT_FALSE(level->LastLevelWon());
}

// The missing switch is reported only when the event arrives. The run animation is still
// triggered, but with nowhere to go the enemy must stay where it stands.
TEST_F(Behaviours, ABellBoyWithoutASwitchLogsAndStops) {
    PlayerController* pc = GameObject::Create("Soldier")->AddComponent<PlayerController>();
    Enemy* e = Start(Spawn("enemy_bellboy", 5, {{0, 0, 10}}));
    pc->onSecondBulletEvent.Raise();
    EXPECT_TRUE(Log::Contains("WOI SOMEONE DIDNT ASSIGN ENEMY SWITCH IN EDITOR"));
    EXPECT_EQ(e->lastAnimString, "RUN");
    Run(1);
    EXPECT_LT(glm::length(e->transform->position() - Vec3(0, 0, 10)), 1e-3f);
}

TEST_F(Behaviours, ASwitchIgnoresCollidersThatAreNotEnemies) {
    GameObject* sw = Instantiate("switch_alarm");
    sw->transform.SetPosition({0, 0, 0});
    GameObject* crate = GameObject::Create("Crate");
    crate->AddComponent<BoxCollider>();
    // Starts well away from the switch and is moved onto it after a few frames, so that the
    // overlap begins during the run.
    crate->transform.SetPosition({20, 0, 0});
    Run(0.1);
    crate->transform.SetPosition({0, 0.5f, 0});
    Run(0.3);
    EXPECT_FALSE(level->gameOver);
}

TEST_F(Behaviours, TheBossWindsUpVisiblyBeforeEveryAttackUntilItDies) {
    Enemy* e = Start(Spawn("boss_brute", 0, {{0, 0, 10}}));
    // The cast is unchecked and relies on the boss_brute template carrying a Boss.
    auto* boss = static_cast<Boss*>(e);
    boss->bossAttacks = {{BossAttackType::Attack1, 0.5f, 1.0f}};
    boss->StartBossChoreo();
    // The checks come at 0.5, 1.1 and 2.6 s: marker up and no attack yet, first attack made and
    // marker down, second attack made.
    Run(0.5);
    ASSERT_NE(boss->windUpMarker, nullptr);
    EXPECT_TRUE(boss->windUpMarker->activeSelf());
    EXPECT_EQ(Log::Count("DOING ATTACK 1"), 0u);
    Run(0.6);
    EXPECT_EQ(Log::Count("DOING ATTACK 1"), 1u);
    EXPECT_FALSE(boss->windUpMarker->activeSelf());
    // One whole cycle of the two times above, 0.5 + 1.0 s, so exactly one more attack falls within
    // it.
    Run(1.5);
    EXPECT_EQ(Log::Count("DOING ATTACK 1"), 2u);
    // Written to the field and not through Health(), so the attack loop has to notice the empty
    // health by itself. One attack already under way may still land; in 4 s a loop that carried on
    // would add at least two and break the limit of three.
    boss->health = 0;
    Run(4);
    EXPECT_LE(Log::Count("DOING ATTACK 1"), 3u);
    EXPECT_FALSE(boss->choreoRoutine.IsRunning());
}

}  // namespace
}  // namespace hf::game::test

namespace hf::game::test {
namespace {

// Every idle and alert pose the scenes pick by index is a pose the shipped enemies really take:
// the trigger reaches the animator and its state plays.
TEST_F(Behaviours, EachIdleAndAlertIndexPlaysItsOwnPose) {
    level->currentLevelData = nullptr;
    PlayerController* pc = GameObject::Create("Soldier")->AddComponent<PlayerController>();
    pc->assignedShootPoint = Point({10, 0, 10});
    struct Case {
        std::int32_t idle, alert;
        const char* idleState;
        const char* alertState;
    };
    const Case cases[] = {
        {0, 0, "Idle", "Aim"}, {1, 1, "Idle_Look", "Aim_Ready"}, {2, 0, "Idle_Guard", "Aim"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.idleState);
        Enemy* e = Spawn("enemy_rifle", 0, {{0, 0, 10}});
        // Both indices are set before Start, so the AI setup already sees them.
        e->idleIndex = c.idle;
        e->alertIndex = c.alert;
        e->rotateSpeed = 90;
        Start(e);
        Run(0.5);
        ASSERT_NE(e->anim, nullptr);
        EXPECT_EQ(e->anim->GetCurrentStateName(), c.idleState);
        e->Alert(true);
        Run(0.5);  // still turning: the alert pose shows
        EXPECT_EQ(e->anim->GetCurrentStateName(), c.alertState);
        // Takes the enemy out of the scene and off the active list, so the next case starts alone
        // and may be given the same pooled copy.
        e->gameObject->SetActive(false);
        manager->activeEnemies.clear();
    }
}

}  // namespace
}  // namespace hf::game::test
