/*
 * Carries the soldier between the stage's points with tweens and passes animation and turning
 * requests on to the playing member. The run into a stage goes through mySequence and ends in
 * OnArrivedInCover, which opens input again and then runs the caller's stored action. Steps
 * between cover and shooting point share myPosTween, so a new step kills the one under way. The
 * assigned points, cover animation and default rotation are read when a move starts or ends, so
 * they must be set beforehand. Without a point he stays put, and callers waiting on an action
 * still get it.
 */
#include "level/soldier/PlayerController.h"

#include "combat/feedback/HealthBarManager.h"
#include "platform/core/StateDump.h"
#include "squad/SquadMember.h"

#include <algorithm>
#include <cmath>

#include "economy/Player.h"
#include "level/soldier/BulletCamera.h"
#include "level/soldier/GameCamera.h"
#include "level/soldier/InputController.h"
#include "level/soldier/SoldierLinks.h"
#include "lifecycle/GameManager.h"
#include "lifecycle/LevelContent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace hf::game {

namespace {
constexpr std::string_view kTag = "player";
constexpr std::string_view kIdle = "IDLE";
constexpr float kLookAtPointSeconds = 0.05f;
constexpr float kRunToCoverSeconds = 1.0f;
constexpr float kTurnDegreesPerSecond = 1.0f;
}  // namespace

void PlayerController::Awake() {
    // When the claim fails, the rest is skipped, so a second soldier does not register the dump.
    if (!ClaimInstance(Persist::Root, transform->root()->gameObject)) return;
    // What a player sees of the soldier, for scripts and the autopilot.
    StateDump::Register("soldier", [](nlohmann::ordered_json& out) {
        // Looked up at each dump rather than captured, so a dump taken while there is no soldier
        // adds nothing.
        const PlayerController* p = PlayerController::instance;
        if (!p) return;
        const Vec3 pos = p->transform->position();
        out["health"] = p->health;
        out["maxHealth"] = p->MaxHealth();
        out["position"] = {pos.x, pos.y, pos.z};
        // Within 0.05 units counts as being there; on the way between two distant points both
        // flags are false.
        out["shooting"] =
            p->assignedShootPoint && glm::length(pos - p->assignedShootPoint->position()) < 0.05f;
        out["inCover"] =
            p->assignedHidePoint && glm::length(pos - p->assignedHidePoint->position()) < 0.05f;
        out["bulletsShot"] = p->bulletsShotCounter;
    });
}

void PlayerController::OnDestroy() {
    if (ReleaseInstance()) {
        StateDump::Unregister("soldier");
    }
}

void PlayerController::Health(std::int32_t value) {
    // The argument is the new total, not the damage. Only a drop plays the hit reaction and the
    // shake; an equal or higher value just updates the bar. From 5, a value of -2 is stored as 0.
    if (value < health) {
        health = std::max<std::int32_t>(0, value);
        soldier::UpdateHealthBar(health, false);
        soldier::BodyGotHit(playingMember);
        if (HealthBarManager::instance && playingMember && playingMember->healthCanvas) {
            HealthBarManager::instance->ShowPlayerHealth(&playingMember->healthCanvas->transform);
        }
        if (GameManager::instance && GameManager::instance->gameCam) {
            GameManager::instance->gameCam->ShakeCamera();
        }
    } else {
        health = value;
        soldier::UpdateHealthBar(health, true);
    }
    // Death is reported only while an enemy lives, so a soldier who reaches 0 after the last one
    // has fallen does not lose the stage here. The hitbox goes off before the report.
    if (health <= 0 && soldier::FirstEnemyAlive()) {
        SetHitboxEnabled(false);
        soldier::ReportPlayerDeath();
    }
}

std::int32_t PlayerController::MaxHealth() const {
    std::int32_t bought = Player::instance ? Player::instance->playerHPUpgrade : 0;
    std::int32_t base =
        GameManager::instance
            ? static_cast<std::int32_t>(GameManager::instance->gameData.HPUpgrade.baseValue)
            : 0;
    // A revive to 0 health would be a second death on the spot; a soldier always has one life.
    return std::max<std::int32_t>(1, bought + base);
}

void PlayerController::AssignPlayerCoverAnim(std::int32_t animSet) {
    switch (static_cast<PlayerAnimSet>(animSet)) {
        case PlayerAnimSet::CoverL:
        case PlayerAnimSet::CoverR:
            playerCoverAnimName = "Cover_Crouch";
            break;
        case PlayerAnimSet::LeanL:
        case PlayerAnimSet::LeanR:
            playerCoverAnimName = "Cover_Stand";
            break;
        // An unknown set keeps the cover animation chosen before.
        default:
            break;
    }
}

void PlayerController::SpawnPlayerAt(Transform* point) {
    if (point) transform->SetPosition(point->position());
}

void PlayerController::RunPlayerToGamePoint(Transform* point, float delay, Action action) {
    // The previous run is dropped, not completed: completing it would jump the soldier back to
    // the old cover after he was placed at the new start point, and its arrival would unblock
    // the touch surface that stage set-up has just blocked.
    mySequence.Kill();
    myRotTween.Kill();
    itsTheFinalCountdown = false;
    bulletsShotCounter = 0;
    SetHitboxEnabled(false);
    // Stored before the point is checked, because the early arrival below uses it too. An action
    // still waiting from a dropped run is replaced.
    arrivalAction_ = std::move(action);
    if (!point) {
        Log::Info(kTag, "No cover point for this stage; the soldier stays where he is");
        // Arriving on the spot still unblocks input and runs the action, so the stage does not
        // wait for a run that never starts.
        OnArrivedInCover();
        return;
    }
    const Vec3 to = point->position();
    // The trigger waits for the move itself to start, so he does not run in place during the delay
    // and the turn.
    Tween move =
        DOMove(*transform, to, kRunToCoverSeconds).OnStart([this] { TriggerBodyAnim("Run"); });
    // The move is the last part of the run, so its end is the sequence's end: arrival hangs on
    // the sequence, whose completion the timeline always reports.
    mySequence = tween::NewSequence();
    // Delay, turn and run follow one another: a delay of 0.5 makes 0.5 + 0.05 + 1.0 = 1.55 seconds
    // until arrival. A negative delay counts as none.
    mySequence.AppendInterval(std::max(0.0f, delay))
        .Append(DOLookAt(*transform, to, kLookAtPointSeconds, AxisConstraint::Y))
        .Append(move)
        .OnComplete([this] {
            // A leftover step between cover and shooting point would otherwise drag him away from
            // where he has just arrived.
            myPosTween.Kill();
            OnArrivedInCover();
        });
}

void PlayerController::OnArrivedInCover() {
    DefaultPlayerRotation();
    TriggerBodyAnim(playerCoverAnimName);
    TriggerBodyWeaponAnim(kIdle);
    if (inputController) inputController->blocked = false;
    soldier::SquadButtonsInteractable(true);
    onInCover.Raise();
    if (Player::instance && Player::instance->endGame > 0) soldier::AlertActiveEnemies();
    // Emptied before the call, so an action that starts another run can store its own follow-up
    // without it being lost.
    Action arrival = std::move(arrivalAction_);
    if (arrival) arrival();
}

void PlayerController::PositionTransition(bool shooting) {
    myPosTween.Kill();
    // Raised before the point is checked, so listeners hear of the request even when he has
    // nowhere to go.
    onPositionTransition.Raise(shooting);
    Transform* point = shooting ? assignedShootPoint : assignedHidePoint;
    if (!point) {
        Log::Info(kTag, shooting ? "No shooting point assigned" : "No cover point assigned");
        return;
    }
    // With a speed-based tween transitionSpeed is units per second: at 8, a point 4 units away
    // takes half a second.
    myPosTween = DOMove(*transform, point->position(), transitionSpeed)
                     .SetSpeedBased()
                     .SetEase(Ease::Linear);
    if (shooting) {
        myPosTween
            .OnUpdate([this] {
                // Checked on every update of the way out, since the stage can end while he is
                // still moving. OnLevelWon then kills this very tween, so the shooting animation
                // below does not follow the dance.
                if (soldier::StageOver() && playingMember && health > 0) {
                    OnLevelWon();
                } else {
                    TurnBodyTowardsFirstEnemy();
                }
            })
            .OnComplete([this] { TriggerBodyAnim("SHOOT"); });
    } else {
        // He takes the cover pose as he sets off, but his body turns back to neutral only on
        // arrival.
        myPosTween
            .OnStart([this] {
                TriggerBodyAnim(playerCoverAnimName);
                TriggerBodyWeaponAnim(kIdle);
            })
            .OnComplete([this] { TurnBodyNeutral(); });
    }
}

void PlayerController::MoveTo(Transform* point, bool shooting) {
    myPosTween.Kill();
    if (!point) {
        Log::Info(kTag, shooting ? "No shooting point assigned" : "No cover point assigned");
        // A missing point counts as arrival, so the caller is not left waiting. The action is
        // moved out first so that it may itself request the next move.
        Action done = std::move(moveAction_);
        if (done) done();
        return;
    }
    myPosTween = DOMove(*transform, point->position(), transitionSpeed)
                     .SetSpeedBased()
                     .SetEase(Ease::Linear)
                     .OnComplete([this] {
                         Action done = std::move(moveAction_);
                         if (done) done();
                     });
}

void PlayerController::MoveToShootingSpot(Action action) {
    // Must be set before MoveTo, which may run it at once. It replaces the action of an unfinished
    // move, which is then not called.
    moveAction_ = std::move(action);
    MoveTo(assignedShootPoint, true);
}

void PlayerController::MoveToHideSpot(Action action) {
    moveAction_ = std::move(action);
    MoveTo(assignedHidePoint, false);
}

void PlayerController::ResetCover() {
    TriggerBodyAnim(playerCoverAnimName);
    TriggerBodyWeaponAnim(kIdle);
}

void PlayerController::ReviveTransition() {
    myPosTween.Kill();
    if (!assignedHidePoint) {
        // With nowhere to go, input returns immediately; otherwise it returns only once he has
        // reached cover.
        if (inputController) inputController->AllowInteraction();
        return;
    }
    myPosTween = DOMove(*transform, assignedHidePoint->position(), transitionSpeed)
                     .SetSpeedBased()
                     .SetEase(Ease::Linear)
                     .OnStart([this] {
                         TriggerBodyAnim(playerCoverAnimName);
                         TriggerBodyWeaponAnim(kIdle);
                     })
                     .OnComplete([this] {
                         if (inputController) inputController->AllowInteraction();
                         TurnBodyNeutral();
                     });
}

void PlayerController::Shoot() {
    // Once the stage is over a shot request is dropped silently.
    if (soldier::StageOver()) return;
    soldier::BodyShoot(playingMember);
}

void PlayerController::DualShoot() {
    soldier::BodyDualShoot(playingMember);
}

void PlayerController::OnPlayerDeath() {
    Log::Info(kTag, "dead");
    if (inputController) inputController->KillInteraction();
    // Stops a step in progress, so the dead soldier does not glide on to its end.
    myPosTween.Kill();
}

void PlayerController::OnLevelWon() {
    SetHitboxEnabled(false);
    if (inputController) inputController->blocked = true;
    TriggerBodyWeaponAnim(kIdle);
    if (inputController) inputController->KillInteraction();
    DefaultPlayerRotation();
    soldier::BodyDance(playingMember);
    myPosTween.Kill();
}

void PlayerController::DefaultPlayerRotation() {
    // This is a half turn from his present facing, not a fixed heading, so the result depends on
    // the way he faced just before.
    if (soldier::StageOver() && soldier::LastStageOfSet()) {
        // Facing the camera for the victory dance.
        transform->SetRotation(math::LookRotation(-transform->forward()));
        return;
    }
    transform->SetLocalEulerAngles(assignedDefaultRot);
    soldier::BodyResetRotation(playingMember);
}

void PlayerController::UpdatePlayerDirection(const Vec3& point) {
    myRotTween.Kill();
    Vec3 dir = transform->forward();
    // The zero vector stands for "no target" and keeps his present facing.
    if (point != Vec3(0, 0, 0)) {
        dir = point - transform->position();
        // Dropping the height keeps him upright when the point lies above or below him.
        dir.y = 0;
    }
    // A point straight above or at his position leaves no direction to look in. The limit is on
    // the squared length, so it means 0.0001 units.
    if (glm::dot(dir, dir) < 1e-8f) dir = transform->forward();
    myRotTween = DORotateQuaternion(*transform, math::LookRotation(dir), kTurnDegreesPerSecond)
                     .SetSpeedBased();
}

Vec3 PlayerController::GetPlayerComeOutPoint() const {
    const Vec3 shoot = assignedShootPoint ? assignedShootPoint->position() : transform->position();
    // The height comes from the hitbox where it is now, while x and z come from the shooting
    // point. With his feet at height 0 and the box centre 0.9 up, a point at (4, 0, 7) gives (4,
    // 0.9, 7).
    const float y = hitbox ? hitbox->transform->TransformPoint(hitbox->center).y : shoot.y;
    return {shoot.x, y, shoot.z};
}

void PlayerController::RaiseSecondShotEvent() {
    onSecondBulletEvent.Raise();
}

void PlayerController::ItsTheFinalCountdown(float enemyHealth) {
    itsTheFinalCountdown = true;
    enemyHealthRef = enemyHealth;
    // Falls back to 1 so that a damage of 0 or less cannot divide by zero or turn the count
    // negative.
    const float perShot = playerDamageRef > 0 ? playerDamageRef : 1.0f;
    // The cast drops the fraction: 10 health at 4 per shot gives 2, not 3.
    countUntilLastHit = static_cast<std::int32_t>(enemyHealth / perShot);
    if (GameManager::instance && GameManager::instance->bulletCam) {
        GameManager::instance->bulletCam->SetBulletCamStartingPoint(true);
    }
}

void PlayerController::TriggerBodyAnim(std::string_view trigger) {
    // The cover animation name is empty until a set has been assigned, and an empty trigger is not
    // sent on.
    if (!trigger.empty()) soldier::BodyTrigger(playingMember, trigger);
}

void PlayerController::TriggerBodyWeaponAnim(std::string_view trigger) {
    soldier::BodyWeaponTrigger(playingMember, trigger);
}

void PlayerController::SetHitboxEnabled(bool on) {
    if (hitbox) hitbox->SetEnabled(on);
}

void PlayerController::TurnBodyTowardsFirstEnemy() {
    Transform* enemy = soldier::FirstEnemyHitbox();
    // With no enemy the zero vector is passed, the same request TurnBodyNeutral makes.
    soldier::BodyRotateTowards(playingMember, enemy ? enemy->position() : Vec3(0, 0, 0));
}

void PlayerController::TurnBodyNeutral() {
    soldier::BodyRotateTowards(playingMember, Vec3(0, 0, 0));
}

}  // namespace hf::game
