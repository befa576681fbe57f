#pragma once
// What the squad's abilities throw and how hard they hit: the tuning of every ability, the pools
// of grenades and rockets, and the damage rule they share (the equipped weapon's damage scaled by
// one character card's upgrade level). The squad member's animation decides when an ability fires.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneSingleton.h"

namespace hf {
class Transform;
}  // namespace hf

namespace hf::game {

class BaseUpgradeClass;
class Grenade;
class Rocket;
class Enemy;
enum class HitSource : std::uint8_t;

class AbilityManager : public SceneSingleton<AbilityManager> {
  public:
    std::string grenadePrefab;    // template id (carries Grenade)
    std::string laserBeamPrefab;  // line effect no ability spawns; kept for the tuning record
    std::string rocketPrefab;     // template id (carries Rocket)
    Transform* grenadeTransformPool = nullptr;
    Transform* rocketTransformPool = nullptr;
    std::vector<Grenade*> grenadePool;
    std::vector<Rocket*> rocketPool;
    // The current barrage has dealt its damage; cleared when the ability animation ends.
    bool rocketed = false;
    float baseSkillUpgradeMultiplyer = 1;
    float grenadeSpeed = 0.8f;
    float grenadeJumpPower = 3;
    float grenadeDelayDuration = 0;
    float grenadeRadius = 3;
    float grenadeDamagePercentage = 1;
    float rocketFlySpeed = 2.5f;
    float rocketExplosionRadius = 2;
    float rocketExplosionDamagePercentage = 1;
    std::int32_t amountOfRocketToBeShot = 5;
    float rocketSpreadSize = 1;
    float sniperDamagePercentage = 1;
    float sprayDamagePercentage = 1;

    void Awake() override;
    void OnDestroy() override;
    // Start-up hook; the pools fill on demand.
    void Initialize() {}

    // The bonus of a character card's level: a card at its first level adds nothing.
    float CalculatAbilityUpgradeCountMultiplier(const BaseUpgradeClass* upgradeClass) const;

    Grenade* SpawnGrenade(const Vec3& startPos, const Vec3& endPos);
    void PoolGrenade(Grenade* grenade);
    Rocket* SpawnRocket(const Vec3& startPos, const Quat& rotation, float damage,
                        const Vec3& forward);
    void PoolRocket(Rocket* rocket);

    // The equipped weapon's damage now, from the wallet's weapon stats.
    static float EquippedWeaponDamage();
    // The wallet's first character rule of class `Rule` (its count is that character's level).
    template <class Rule>
    static const BaseUpgradeClass* CharacterRule();
    // w × (m + percentage) with the first character of rule class `Rule`.
    template <class Rule>
    float AbilityDamage(float percentage) const {
        return EquippedWeaponDamage() *
               (CalculatAbilityUpgradeCountMultiplier(CharacterRule<Rule>()) + percentage);
    }

    // The sniper's delayed hit on the first active enemy; false when none is left.
    bool SniperHit();
    // One ability hit on `enemy` through the hit rule; nothing once the level is over.
    static void HitEnemy(Enemy* enemy, float damage, HitSource source);

    // Objects made so far, for the steady-state checks.
    std::size_t PooledCount() const { return grenadePool.size() + rocketPool.size(); }
};

}  // namespace hf::game
