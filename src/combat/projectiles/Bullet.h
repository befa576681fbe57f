#pragma once
// Every projectile: the soldier's and the squad's shots, the enemies' shots, the boss's slow
// projectiles. A straight bullet flies under physics (a swept body, so it cannot tunnel); an arcing
// one jumps to its destination and explodes there. What a collision does is decided by the tag of
// the object hit and by `shotBy`.
#include <cstdint>
#include <string>

#include "combat/projectiles/CombatTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

namespace hf {
class Collider;
class Rigidbody;
class Transform;
}  // namespace hf

namespace hf::game {

class Enemy;

class Bullet : public Component {
  public:
    Collider* thisCollider = nullptr;
    Rigidbody* thisRigidbody = nullptr;
    std::int32_t trajectory = static_cast<std::int32_t>(TrajectoryStyle::Straight);
    float baseDamage = 1;
    float baseHealth = 1;
    // Straight: units per second. Arc: seconds of flight.
    float bulletSpeed = 1;
    float bulletArcHeight = 1;
    bool destructable = false;
    bool lookRotation = true;
    std::string shotBy;
    Vec3 travelDir{0, 0, 0};
    Transform* target = nullptr;
    std::int32_t decalType = static_cast<std::int32_t>(DecalType::None);
    std::int32_t impactSFXId = -1;

    // A straight bullet that hits nothing goes back to its pool after this many seconds, so
    // missed shots do not make the pool grow for the rest of the level.
    float maxLifetime = 4;

    // Where an arc with no target and no enemy to aim at comes down, ahead of the bullet.
    static constexpr float kArcFallbackDistance = 15;
    static constexpr float kArcExplosionDelay = 0.1f;

    float BaseDamage() const { return baseDamage; }
    float BaseHealth() const { return baseHealth; }

    // The arc flight, so shooting the bullet down can stop it.
    Tween arcTween;

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;

    void DoDamageToPlayer();
    void DoDamageToEnemy(Enemy* enemy);
    void SquadDoDamageToEnemy(Enemy* enemy);

    // Decal, impact sound, back to the pool.
    // `bodyEffect`: the puff a hit on a body shows beside the bullet's decal.
    void ImpactStep(const char* bodyEffect = nullptr);

  private:
    float flightTime_ = 0;
    void StartArc();
    void OnArcLanded();
};

}  // namespace hf::game
