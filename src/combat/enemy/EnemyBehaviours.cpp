// The spawn behaviours of Enemy: what it does from its spawn and the attack it starts when first
// alerted.
#include "combat/enemy/Enemy.h"
#include "combat/enemy/EnemyLinks.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

namespace hf::game {

namespace {

// A negative or too large index gives an empty view, which callers take as "play nothing", so the
// current animation stays. The view points into the enemy's own string list and is valid only
// while that list is unchanged.
std::string_view TriggerAt(const std::vector<std::string>& names, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= names.size()) return {};
    return names[static_cast<std::size_t>(index)];
}

}  // namespace

// Starts the spawn movement at once and stores the attack in alertAction for later. The old tween
// is killed first, so a path left from an earlier run cannot keep moving the enemy. An index
// without a case leaves alertAction as it was.
void Enemy::SelectBehaviour() {
    myTween.Kill();
    switch (spawnBehaviourIndex) {
        case static_cast<std::int32_t>(SpawnBehaviour::OnSpot):
            if (auto t = TriggerAt(idleAnimTrigger, idleIndex); !t.empty()) TriggerAnim(t);
            alertAction = [this] { AlertThenShoot(); };
            break;
        case static_cast<std::int32_t>(SpawnBehaviour::Patrol):
            TriggerAnim("RUN");
            Patrol();
            alertAction = [this] { AlertThenShoot(); };
            break;
        case static_cast<std::int32_t>(SpawnBehaviour::GoTo):
            // GoTo may run before alertAction is set, because its completion callback reads the
            // member when the path ends, not when it is built.
            GoTo();
            alertAction = [this] { AlertThenShoot(); };
            break;
        case static_cast<std::int32_t>(SpawnBehaviour::RunAndGun):
            alertAction = [this] { RunAndGun(); };
            break;
        case static_cast<std::int32_t>(SpawnBehaviour::RunAndGunAndDuck):
            alertAction = [this] { RunAndGunAndDuck(); };
            break;
        case static_cast<std::int32_t>(SpawnBehaviour::BellBoy):
            SubscribeSecondBullet(true);
            alertAction = [this] { LookAtPlayerAndShoot(); };
            break;
        case kSpawnBehaviourCoverAndShoot:
            alertAction = [this] { CoverAndShoot(); };
            break;
        default:
            break;
    }
}

void Enemy::AlertThenShoot() {
    if (spawnBehaviourIndex == static_cast<std::int32_t>(SpawnBehaviour::Patrol)) {
        // The patrol stops where the enemy is and never resumes.
        myTween.Kill();
        // A pause still counting down would otherwise call DOPlay on the transform in the middle
        // of the attack.
        patrolPause_.Stop();
    }
    // Without a shooting point there is nothing to turn to, so the burst starts directly and the
    // alert animation is skipped.
    Transform* shootPoint = enemy_links::PlayerShootPoint();
    if (!shootPoint) {
        PreTriggerShoot();
        return;
    }
    // The alert animation plays as the turn begins, and the shot is prepared only once the enemy
    // faces the point.
    TurnTo(shootPoint->position())
        .OnStart([this] {
            if (auto t = TriggerAt(alertAnimTrigger, alertIndex); !t.empty()) TriggerAnim(t);
        })
        .OnComplete([this] { PreTriggerShoot(); });
}

// Same turn and shot as AlertThenShoot, but without an alert animation and without stopping a
// patrol.
void Enemy::LookAtPlayerAndShoot() {
    Transform* shootPoint = enemy_links::PlayerShootPoint();
    if (!shootPoint) {
        PreTriggerShoot();
        return;
    }
    TurnTo(shootPoint->position()).OnComplete([this] { PreTriggerShoot(); });
}

// Builds an endless closed path and keeps it in myTween; callers hang their callbacks on the
// returned handle. With the enemy at A and waypoints A, B, C, the list holds B and C, and closing
// the path leads from C back to A. If no point is left, the returned tween is empty and myTween is
// untouched, so callers must test it.
Tween Enemy::BuildLoopPath() {
    pathPoints_.clear();
    const Vec3 here = transform->position();
    for (const CombatPositions& spot : assignedCombatSpots) {
        if (!spot.waypoint) continue;
        const Vec3 p = spot.waypoint->position();
        // The enemy stands on its first waypoint: the path's start point already is that one.
        if (pathPoints_.empty() && glm::length(p - here) < 1e-3f) continue;
        pathPoints_.push_back(p);
    }
    if (pathPoints_.empty()) return {};
    Tween path =
        DOPath(*transform, pathPoints_, pathingSpeed, PathType::CatmullRom, PathMode::Full3D, 10)
            .SetClosedPath(true)
            .SetSpeedBased()
            .SetEase(Ease::Linear)
            .SetLoops(-1)
            .SetLookAt(0)
            .OnUpdate([this] { CheckHPUIPos(); });
    myTween = path;
    return path;
}

// The walk and the pauses drive each other: reaching a waypoint pauses the tween, OnPause plays
// the idle animation and starts the timer, and the timer's DOPlay fires OnPlay, which brings back
// the run animation.
void Enemy::Patrol() {
    Tween path = BuildLoopPath();
    if (!path) return;  // a single waypoint: nothing to walk
    path.OnWaypointChange([this](int) { DOPause(*transform); })
        .OnPause([this] {
            if (auto t = TriggerAt(idleAnimTrigger, idleIndex); !t.empty()) TriggerAnim(t);
            patrolPause_.Stop();
            patrolPause_ = StartRoutine(this, PatrolPauseTask());
        })
        .OnPlay([this] { TriggerAnim("RUN"); });
}

Routine Enemy::PatrolPauseTask() {
    co_await Seconds(pathingInterval);
    DOPlay(*transform);
}

// Walks the waypoints once, then attacks. Unlike BuildLoopPath it keeps the waypoint the enemy
// stands on, and the index arithmetic in the callback relies on that.
void Enemy::GoTo() {
    pathPoints_.clear();
    for (const CombatPositions& spot : assignedCombatSpots) {
        if (spot.waypoint) pathPoints_.push_back(spot.waypoint->position());
    }
    if (pathPoints_.empty()) return;
    // Copied for the turns: the path tween keeps its own copy, and pathPoints_ is rebuilt by the
    // next behaviour.
    myTween =
        DOPath(*transform, pathPoints_, pathingSpeed, PathType::CatmullRom, PathMode::Full3D, 10)
            .SetSpeedBased()
            .SetEase(Ease::Linear)
            .OnUpdate([this] { CheckHPUIPos(); })
            .OnWaypointChange([this](int i) {
                // Point 0 is the start (where the enemy stands, waypoint 0); point k + 1 is
                // waypoint k, so the start and waypoint 0 both turn toward waypoint 1.
                const int reached = i == 0 ? 0 : i - 1;
                // With three waypoints, i = 2 gives reached 1 and next 2, a turn toward the last
                // one; i = 3 gives next 3, which is past the end, so the final waypoint causes no
                // turn.
                const std::size_t next = static_cast<std::size_t>(reached) + 1;
                if (next >= pathPoints_.size()) return;
                const Vec3& cur = pathPoints_[static_cast<std::size_t>(reached)];
                const Vec3& nxt = pathPoints_[next];
                // Takes the height of the reached waypoint, so a difference in height to the next
                // one does not tilt the turn.
                TurnTo({nxt.x, cur.y, nxt.z});
            })
            .OnComplete([this] {
                // Arriving starts the attack by itself, without looking at the alert flag.
                if (alertAction) alertAction();
            });
}

// Fires at each waypoint pause and moves on after pathingInterval. With no path to walk, the same
// steps run once on the spot.
void Enemy::RunAndGun() {
    Tween path = BuildLoopPath();
    auto atWaypoint = [this] {
        if (Transform* hit = enemy_links::PlayerHitbox()) {
            TurnTo(hit->position()).OnComplete([this] { PreTriggerShoot(); });
        } else {
            PreTriggerShoot();
        }
        pathResume_.Stop();
        pathResume_ = StartRoutine(this, RunAndGunPauseTask());
    };
    if (!path) {
        atWaypoint();
        return;
    }
    path.OnWaypointChange([this](int) { DOPause(*transform); }).OnPause(atWaypoint).OnPlay([this] {
        TriggerAnim("RUN");
    });
}

Routine Enemy::RunAndGunPauseTask() {
    // The path moves on whether or not the burst has started or finished.
    co_await Seconds(pathingInterval);
    DOPlay(*transform);
}

void Enemy::RunAndGunAndDuck() {
    duckCycle_.Stop();
    duckCycle_ = {};
    Tween path = BuildLoopPath();
    auto atWaypoint = [this] {
        // A pause during a running cycle must not start a second one; the handle is cleared by the
        // end callback, which lets the next waypoint begin a new cycle.
        if (duckCycle_) return;
        duckCycle_ = StartRoutine(this, DuckAndShoot([this] {
                                      DOPlay(*transform);
                                      duckCycle_ = {};
                                  }));
    };
    if (!path) {
        atWaypoint();
        return;
    }
    path.OnWaypointChange([this](int) { DOPause(*transform); }).OnPause(atWaypoint).OnPlay([this] {
        TriggerAnim("RUN");
    });
}

// Repeats burst, duck and rise. With duckAmount 2 it does so twice, and the third check calls the
// callback; with 0 it calls it without a shot. Losing the alert is noticed only at this check, so
// a begun round is finished first.
Routine Enemy::DuckAndShoot(Action endCycleCallback) {
    int counter = 0;
    while (true) {
        if (counter >= duckAmount || !alert) {
            // The callback clears the handle of this very routine, which then simply ends.
            endCycleCallback();
            co_return;
        }
        // Cleared before the burst is requested; a flag left from the last burst would end the
        // wait below at once.
        isEndShoot = false;
        if (Transform* hit = enemy_links::PlayerHitbox()) {
            TurnTo(hit->position()).OnComplete([this] { PreTriggerShoot(); });
        } else {
            PreTriggerShoot();
        }
        co_await Until([this] { return isEndShoot; });
        TriggerAnim("AIM");
        co_await Seconds(0.2f);
        Duck();
        // Counted from the start of the 0.1 second move down, so a duration of 1 leaves about 0.9
        // seconds fully down.
        co_await Seconds(duckDuration);
        UnDuck();
        ++counter;
        co_await NextFrame();
    }
}

// The move is relative, so each Duck needs one UnDuck to return to the old height. The collider
// goes off only when the move down is complete.
void Enemy::Duck() {
    DOMove(*transform, {0, -0.1f, 0}, 0.1f).SetRelative().OnComplete([this] {
        if (myCol) myCol->SetEnabled(false);
    });
}

// The collider stays off during the rise and returns when the enemy is fully up.
void Enemy::UnDuck() {
    DOMove(*transform, {0, 0.1f, 0}, 0.1f).SetRelative().OnComplete([this] {
        if (myCol) myCol->SetEnabled(true);
    });
}

void Enemy::CoverAndShoot() {
    coverTask_.Stop();
    coverTask_ = StartRoutine(this, CoverAndShootTask());
}

Routine Enemy::CoverAndShootTask() {
    if (assignedCombatSpots.empty()) co_return;
    // Only the first spot is used, and it is copied so that changes to the list during the waits
    // do not matter.
    const CombatPositions c = assignedCombatSpots.front();
    if (!c.waypoint || !c.shootingSpot) co_return;
    DOKill(*transform);
    coverReached_ = false;
    // Checked once per round: an enemy that loses its alert still finishes the burst and runs back
    // to cover before the loop ends.
    while (alert) {
        TriggerAnim("RUN");
        coverReached_ = false;
        isEndShoot = false;
        const Vec3 spot = c.shootingSpot->position();
        // Turn, run, turn to the soldier and burst are chained through callbacks, while the
        // routine itself just waits for isEndShoot. The position is captured by value because the
        // callbacks run later.
        TurnTo(spot).OnComplete([this, spot] {
            MoveTo(spot).OnComplete([this] {
                TriggerAnim("AIM");
                Transform* hit = enemy_links::PlayerHitbox();
                if (!hit) {
                    PreTriggerShoot();
                    return;
                }
                TurnTo(hit->position()).OnComplete([this] { PreTriggerShoot(); });
            });
        });
        co_await Until([this] { return isEndShoot; });
        TriggerAnim("AIM");
        co_await Seconds(0.5f);
        const Vec3 cover = c.waypoint->position();
        TurnTo(cover).OnComplete([this, cover] {
            TriggerAnim("RUN");
            MoveTo(cover).OnComplete([this] { coverReached_ = true; });
        });
        co_await Until([this] { return coverReached_; });
        TriggerAnim("AIM");
        co_await Seconds(1.0f);
        co_await NextFrame();
    }
}

void Enemy::Instance_onSecondBulletEvent() {
    DOKill(*transform);
    TriggerAnim("RUN");
    if (!enemySwitch) {
        Log::Error("enemy", "WOI SOMEONE DIDNT ASSIGN ENEMY SWITCH IN EDITOR");
        return;
    }
    // Read once, so the enemy runs to where the switch was at the event, even if it moves
    // afterwards.
    const Vec3 target = enemySwitch->transform.position();
    myTween = TurnTo(target).OnComplete([this, target] { MoveTo(target); });
    // Clears the soldier's flag and takes this handler off the event.
    SubscribeSecondBullet(false);
}

}  // namespace hf::game
