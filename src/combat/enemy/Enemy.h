#pragma once
// An enemy soldier: stats copied from its stage record, the alert state, the shooting cycle
// (sign, burst fired by the shooting clip's events, reload), death into a ragdoll and the phase-out
// of phase-by-phase challenge enemies. Its movement and attack are the behaviours at the bottom,
// chosen by spawnBehaviourIndex when InitializeAI runs.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lifecycle/LevelContent.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/InlineFunction.h"
#include "platform/core/Math.h"
#include "platform/routine/Routine.h"
#include "platform/tween/Tween.h"

namespace hf {
class Animator;
class Collider;
class Ragdoll;
class Rigidbody;
namespace ui {
class Canvas;
}
}  // namespace hf

namespace hf::game {

class ShootAlertUI;
class HealthBarUI;
class HitMarker;
class MaterialCrossFader;
class EnemySwitch;

class Enemy : public Component {
  public:
    using AlertAction = InlineFunction<void(), 16>;

    std::int32_t id = 0;
    Animator* anim = nullptr;
    Transform* gunPoint = nullptr;
    Transform* hitbox = nullptr;
    Collider* myCol = nullptr;
    Rigidbody* myRb = nullptr;
    ui::Canvas* healthCanvas = nullptr;
    ShootAlertUI* alertUI = nullptr;
    // Combat feedback: the floating health bar (pooled, lent while the enemy is up), the hit
    // marker of the current hits, and the hit flash of its body.
    HealthBarUI* healthBar = nullptr;
    HitMarker* hitMarker = nullptr;
    MaterialCrossFader* matCrossFader = nullptr;
    Transform* healthBarAnchor = nullptr;
    Rigidbody* heldRagdollItem = nullptr;
    Rigidbody* addForceRb = nullptr;
    std::vector<Collider*> ragdollCollider;
    std::vector<Rigidbody*> ragdollRb;
    // The rig's ragdoll switch, which records and restores every bone (not only those with bodies).
    Ragdoll* ragdoll = nullptr;
    float baseHealth = 1;
    std::int32_t weaponSfxId = 0;
    Vec3 heldItemOriPos{0, 0, 0};
    Vec3 heldItemOriRot{0, 0, 0};
    std::vector<std::string> idleAnimTrigger{"IDLE"};
    std::vector<std::string> alertAnimTrigger{"AIM"};
    bool isDead = false;
    bool isBoss = false;
    bool isEngaged = false;
    bool isEndShoot = false;
    float damage = 1;
    std::int32_t bulletType = 0;
    std::int32_t muzzleType = 0;
    std::int32_t spawnBehaviourIndex = 0;
    std::int32_t attackBehaviourIndex = 0;
    std::int32_t idleIndex = 0;
    std::int32_t alertIndex = 0;
    std::int32_t shotsTillReload = 1;
    float preShootDelay = 1;
    float shootCooldownTime = 2;
    float rotateSpeed = 360;
    float pathingSpeed = 3;
    float pathingInterval = 2;
    float softHealth = 0;
    float startingHealthMultiplier = 1;
    std::int32_t duckAmount = 1;
    float duckDuration = 1;
    GameObject* enemySwitch = nullptr;
    std::vector<CombatPositions> assignedCombatSpots;
    bool alert = false;
    bool ragdollRegistered = false;
    std::int32_t shotsFired = 0;
    float health = 1;
    float maxHealth = 1;
    std::string lastAnimString;
    Tween myTween;
    RoutineHandle preShootRoutine;
    RoutineHandle reloadRoutine;
    AlertAction alertAction;
    std::vector<Vec3> ragdollDefaultLocalPos;
    std::vector<Vec3> ragdollDefaultLocalRot;

    // The template id this enemy was made from; the pools match spawn requests by it.
    std::string templateId;

    float Health() const { return health; }
    void Health(float value);
    float MaxHealth() const { return maxHealth; }
    void MaxHealth(float value) { maxHealth = value; }
    bool Alert() const { return alert; }
    void Alert(bool value);
    float Damage() const { return damage; }
    void Damage(float value) { damage = value; }
    float BaseHealth() const { return baseHealth; }

    void Awake() override;
    void OnDisable() override;

    void InitializeAI();
    // The floating health bar, lent from the feedback pool while the enemy is up.
    void ShowHealthBar();
    void ReturnHealthBar();
    void TriggerAnim(std::string_view triggerName);
    void PreTriggerShoot();
    void Shoot();
    void ToggleRagdoll(bool state);
    void RegisterDefaultRagdollValue();
    // Turns the floating health bar back to the camera; the bar rides on the enemy, so every turn
    // and move of the enemy would otherwise turn it away.
    void CheckHPUIPos();
    void ToggleAlertUI(bool state);

    // Behaviours: the attacks used as alertAction and the spawn movements.
    void AlertThenShoot();
    void LookAtPlayerAndShoot();
    void RunAndGun();
    void RunAndGunAndDuck();
    void CoverAndShoot();
    void Patrol();
    void GoTo();
    Routine DuckAndShoot(Action endCycleCallback);
    void Duck();
    void UnDuck();
    Routine CoverAndShootTask();
    void Instance_onSecondBulletEvent();

    // Reports to level flow in the current life, and shots fired in all lives (tests and dumps).
    std::int32_t deathReports = 0;
    std::int32_t totalShots = 0;

  private:
    void SelectBehaviour();
    void PhaseOut();
    void Die();
    void ReportToLevel();
    // A speed-based turn of +z toward `point` that keeps the health bar facing the camera.
    Tween TurnTo(const Vec3& point);
    Tween MoveTo(const Vec3& point);
    Tween BuildLoopPath();
    Routine PreShootTask();
    Routine ReloadTask();
    Routine RagdollOffTask();
    Routine PatrolPauseTask();
    Routine RunAndGunPauseTask();
    void SubscribeSecondBullet(bool on);

    Subscription secondBulletSubscription_;
    bool coverReached_ = false;
    float phaseOutTimer_ = 0;
    RoutineHandle patrolPause_;
    RoutineHandle pathResume_;
    RoutineHandle duckCycle_;
    RoutineHandle coverTask_;
    RoutineHandle ragdollOff_;
    RoutineHandle ragdollSettle_;
    Routine SettleRagdollTask();
    bool RagdollAtRest() const;
    std::vector<Vec3> pathPoints_;
};

}  // namespace hf::game
