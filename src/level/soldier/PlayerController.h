#pragma once
// The player's soldier in the level. It survives scene loads with its whole tree (hitbox, spawn
// point, the character that is its body) and moves between the stage's start, cover and shooting
// points. Damage becomes health, a camera shake and, at 0, the death report to level flow.
// Every move is a tween kept in one handle, so a new request stops the one before it.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/InlineFunction.h"
#include "platform/core/Math.h"
#include "platform/core/SceneSingleton.h"
#include "platform/tween/Tween.h"

namespace hf {
class Collider;
class Transform;
}  // namespace hf

namespace hf::game {

class InputController;
class SquadMember;

class PlayerController : public SceneSingleton<PlayerController> {
  public:
    InputController* inputController = nullptr;
    float transitionSpeed = 8;  // units per second
    Transform* playingMemberSpawnPoint = nullptr;
    SquadMember* playingMember = nullptr;
    Collider* hitbox = nullptr;
    Transform* assignedHidePoint = nullptr;
    Transform* assignedShootPoint = nullptr;
    Vec3 assignedDefaultRot{0, 0, 0};
    std::string playerCoverAnimName;
    std::int32_t countUntilLastHit = 0;
    bool itsTheFinalCountdown = false;
    float enemyHealthRef = 0;
    float playerDamageRef = 1;
    Event<> onSecondBulletEvent;
    std::int32_t bulletsShotCounter = 0;
    bool hasEnemyWithSecondShotEvent = false;
    std::int32_t health = 1;
    Sequence mySequence;
    Tween myPosTween;
    Tween myRotTween;

    // Raised with every move between cover (false) and the shooting point (true), so that
    // feedback and tutorials can follow the soldier without being called from here.
    Event<bool> onPositionTransition;
    // Raised when the soldier has run into the stage's cover and the touch surface takes touches
    // again, before the stage's own arrival step; the tutorials start their lessons from it.
    Event<> onInCover;

    void Awake() override;
    void OnDestroy() override;

    std::int32_t Health() const { return health; }
    void Health(std::int32_t value);
    // The wallet's bought health plus the whole part of the balance data's base health.
    std::int32_t MaxHealth() const;

    void AssignPlayerCoverAnim(std::int32_t animSet);
    void SpawnPlayerAt(Transform* point);
    // The run from the start point into cover; the touch surface stays blocked until arrival,
    // then `action` runs.
    void RunPlayerToGamePoint(Transform* point, float delay, Action action);
    void PositionTransition(bool shooting);
    void MoveToShootingSpot(Action action);
    void MoveToHideSpot(Action action);
    void ResetCover();
    void ReviveTransition();
    void Shoot();
    void DualShoot();
    void OnPlayerDeath();
    void OnLevelWon();
    void DefaultPlayerRotation();
    void UpdatePlayerDirection(const Vec3& point);
    // Where enemies aim: the shooting point at the height of the hitbox.
    Vec3 GetPlayerComeOutPoint() const;
    void RaiseSecondShotEvent();
    void ItsTheFinalCountdown(float enemyHealth);

    // The body's animator, through the character when there is one.
    void TriggerBodyAnim(std::string_view trigger);
    void TriggerBodyWeaponAnim(std::string_view trigger);
    void SetHitboxEnabled(bool on);

  private:
    void OnArrivedInCover();
    void MoveTo(Transform* point, bool shooting);
    void TurnBodyTowardsFirstEnemy();
    void TurnBodyNeutral();

    Action arrivalAction_;
    Action moveAction_;
};

}  // namespace hf::game
