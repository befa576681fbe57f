#pragma once
// One character on stage. The roster's equipped member is the player's soldier (the player
// controller drives it and it fires the soldier's shots); the others wait in the pool until
// their call button brings them in for an assist.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/routine/Routine.h"
#include "platform/tween/Tween.h"
#include "squad/SquadTypes.h"

namespace hf {
class Animator;
class GameObject;
class Transform;
namespace ui {
class Canvas;
}  // namespace ui
}  // namespace hf

namespace hf::game {

class WeaponObject;
class MaterialCrossFader;
class Bullet;

class SquadMember : public Component {
  public:
    Animator* anim = nullptr;
    Transform* rightHand = nullptr;
    Transform* leftHand = nullptr;
    MaterialCrossFader* matCrossFader = nullptr;
    GameObject* ropeGOOne = nullptr;
    GameObject* ropeGOTwo = nullptr;
    GameObject* healthCanvas = nullptr;
    std::int32_t originalWeaponIndex = 0;
    AbilityType abilityType = AbilityType::Main;
    // Indices into the game's sprite sheet for the call button (normal and while disabled).
    std::int32_t squadButtonSprite = 0;
    std::int32_t onCDSquadButtonSprite = 0;
    DanceType danceType = DanceType::BuckyDance;
    bool playerControlled = false;
    WeaponObject* equippedWeapon = nullptr;
    WeaponObject* equippedOffHandWeapon = nullptr;
    float assistDuration = 5;
    bool hold = false;
    bool assisting = false;
    float assistTimeCountdown = 0;
    RoutineHandle assistRoutine;
    std::string lastAnimString;
    std::string lastWpnAnimString;
    bool oneCast = false;
    Tween rotateTowardsTween;

    // Carried by the templates for the character's identity; no operation reads them.
    std::int32_t id = 0;
    float baseHealth = 100;
    std::int32_t upgradeCount = 0;
    Bullet* lastShotBullet = nullptr;
    // Bullets fired by each hand since start-up, for the state dump.
    std::int64_t shotsFired = 0;
    std::int64_t offHandShotsFired = 0;

    // One bullet from the main weapon at the first active enemy (or straight out of the gun
    // point when none is left).
    void Shoot();
    // One bullet from the off-hand weapon of a dual-wield pair; no spread.
    void DualShoot();
    // Each new trigger first clears the previous one, so a stale trigger cannot fire later.
    void TriggerAnim(std::string_view name);
    void TriggerWeaponAnim(std::string_view name);
    // Turns horizontally towards `point`; the zero vector turns back to the parent's facing.
    void RotateTowards(const Vec3& point);
    // Gives the weapon's pose layer full weight and silences every other layer.
    void ActiveAnimLayer(const WeaponObject* weapon);
    void Dance();
    void SquadDance();
    void Despawn();
    void GotHit();
    void ResetOneCast() { oneCast = false; }
    // The running spray or barrage of this member's ability.
    RoutineHandle abilityRoutine;

    void TriggerSquadAnimation();
    void TriggerPlayerAnimation();

    // Starts the assist of a called-in member (the call button placed and activated it).
    void Assist();
    Routine AssistRoutine();
    // The soldier performs its own ability from the shooting spot.
    void CastAbility();
    // The ability moment of the body animation: fires the ability once per cast.
    void SquadAbilityEvent();
    // Eight quick bullets at the first active enemy.
    Routine SprayTask();
    // A fan of rockets, one per frame.
    Routine ShootRocket(float finalDmg);
    // The member's own gun for its ability, and the player's gun back afterwards.
    void SwapToOriGun();
    void SwapBackToPlayerGun();
    // The rotation of rocket `n` of a barrage of `count` spread `spread` degrees apart, for a
    // member turned `rotation`.
    static Quat RocketRotation(const Quat& rotation, std::int32_t count, float spread,
                               std::int32_t n);

    void OnDisable() override;

  private:
    // Shared by Shoot and DualShoot: `from` is the gun point the bullet leaves.
    void FireFrom(Transform* from, bool withSpread);
};

}  // namespace hf::game
