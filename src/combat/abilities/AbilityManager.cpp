/*
 * Launches grenades and rockets from reusable pools and turns ability damage into hits on enemies.
 * A spawn takes a switched-off object from its pool, or builds one from the template, and passes
 * the flight and blast values to the projectile's DoFunction. After exploding, the projectile
 * hands itself back through PoolGrenade or PoolRocket. Hits from grenades, rockets and the sniper
 * all pass through HitEnemy, which drops them once the level is over.
 */
#include "combat/abilities/AbilityManager.h"

#include "combat/HitRule.h"
#include "combat/abilities/Grenade.h"
#include "combat/abilities/Rocket.h"
#include "combat/enemy/Enemy.h"
#include "combat/enemy/EnemyManager.h"
#include "economy/Player.h"
#include "economy/UpgradeClasses.h"
#include "level/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace hf::game {
namespace {
constexpr const char* kTag = "abilities";

// A pooled object is free while it is switched off.
template <class T>
T* FirstFree(const std::vector<T*>& pool) {
    // Entries must not be null. With everything in flight the result is null and the caller builds
    // a new object, so a pool grows only as far as the most ever in flight at once.
    for (T* item : pool) {
        if (!item->gameObject->activeSelf()) return item;
    }
    return nullptr;
}
}  // namespace

void AbilityManager::Awake() {
    if (!ClaimInstance(Persist::TopLevel)) return;
}

void AbilityManager::OnDestroy() {
    ReleaseInstance();
}

float AbilityManager::CalculatAbilityUpgradeCountMultiplier(
    const BaseUpgradeClass* upgradeClass) const {
    if (!upgradeClass) return 0;
    const std::int32_t n = upgradeClass->upgradeCount;
    // The first level is the baseline: with a multiplier of 1, a count of 1 gives 0 and a count of
    // 3 gives 2. A count of 0 stays 0 instead of turning into a penalty.
    return baseSkillUpgradeMultiplyer * static_cast<float>(n > 0 ? n - 1 : n);
}

float AbilityManager::EquippedWeaponDamage() {
    // Without a Player the weapon damage is 0, which makes every AbilityDamage result 0 as well.
    return Player::instance ? Player::instance->weaponStats.damage : 0;
}

template <class Rule>
const BaseUpgradeClass* AbilityManager::CharacterRule() {
    return Player::instance ? Player::instance->CharacterRule<Rule>() : nullptr;
}

// The template's body is in this source file, so a rule class that other files pass to
// AbilityDamage needs its own line here or the program will not link.
template const BaseUpgradeClass* AbilityManager::CharacterRule<WeaponDamageUpgradeClass>();
template const BaseUpgradeClass* AbilityManager::CharacterRule<CriticalChanceUpgradeClass>();
template const BaseUpgradeClass* AbilityManager::CharacterRule<DoubleShotUpgradeClass>();
template const BaseUpgradeClass* AbilityManager::CharacterRule<WeaponDiscountClass>();

Grenade* AbilityManager::SpawnGrenade(const Vec3& startPos, const Vec3& endPos) {
    Grenade* grenade = FirstFree(grenadePool);
    if (grenade) {
        grenade->gameObject->SetActive(true);
        // DoFunction starts its arc from wherever the grenade stands, so a reused one must be
        // moved first. Rockets skip this because their DoFunction sets the position.
        grenade->transform->SetPosition(startPos);
    } else {
        GameObject* go = Instantiate(grenadePrefab, startPos, Quat{1, 0, 0, 0});
        grenade = go ? go->GetComponent<Grenade>() : nullptr;
        if (!grenade) {
            Log::Error(kTag, "grenade template \"" + grenadePrefab + "\" has no Grenade");
            // The half-built object would otherwise stay in the scene. Callers must be ready for a
            // null result.
            if (go) GameObject::Destroy(go);
            return nullptr;
        }
        // The pool parent outlives scene loads; a grenade in flight must too.
        go->transform.SetParent(grenadeTransformPool, true);
        go->SetActive(true);  // templates are built switched off
    }
    // Fixed at the throw, so later weapon or card changes do not affect this grenade. Weapon
    // damage 20, card level 3, multiplier 1 and percentage 1 give 20 × (2 + 1) = 60.
    const float damage = AbilityDamage<WeaponDamageUpgradeClass>(grenadeDamagePercentage);
    grenade->DoFunction(endPos, grenadeJumpPower, grenadeSpeed, grenadeDelayDuration, grenadeRadius,
                        damage);
    return grenade;
}

void AbilityManager::PoolGrenade(Grenade* grenade) {
    if (!grenade) return;
    // A new grenade joins the pool on its first return; a reused one is already listed and must
    // not be counted twice.
    if (std::find(grenadePool.begin(), grenadePool.end(), grenade) == grenadePool.end()) {
        grenadePool.push_back(grenade);
    }
    grenade->transform->SetParent(grenadeTransformPool, true);
    grenade->gameObject->SetActive(false);
}

Rocket* AbilityManager::SpawnRocket(const Vec3& startPos, const Quat& rotation, float damage,
                                    const Vec3& forward) {
    Rocket* rocket = FirstFree(rocketPool);
    if (rocket) {
        rocket->gameObject->SetActive(true);
    } else {
        GameObject* go = Instantiate(rocketPrefab, startPos, Quat{1, 0, 0, 0});
        rocket = go ? go->GetComponent<Rocket>() : nullptr;
        if (!rocket) {
            Log::Error(kTag, "rocket template \"" + rocketPrefab + "\" has no Rocket");
            if (go) GameObject::Destroy(go);
            return nullptr;
        }
        go->transform.SetParent(rocketTransformPool, true);
        go->SetActive(true);
    }
    // The radius goes in twice: Rocket ignores the first and keeps the second, which it reports
    // with the blast but does not use to choose whom it hits.
    rocket->DoFunction(rocketFlySpeed, rocketExplosionRadius, startPos, rotation, damage,
                       rocketExplosionRadius, forward);
    return rocket;
}

void AbilityManager::PoolRocket(Rocket* rocket) {
    if (!rocket) return;
    if (std::find(rocketPool.begin(), rocketPool.end(), rocket) == rocketPool.end()) {
        rocketPool.push_back(rocket);
    }
    // Being switched off also marks the flight as over: Rocket::Boom returns at once on an
    // inactive rocket.
    rocket->gameObject->SetActive(false);
    rocket->transform->SetParent(rocketTransformPool, true);
}

void AbilityManager::HitEnemy(Enemy* enemy, float damage, HitSource source) {
    // Once the level is over level flow ignores deaths, so a kill now would leave a dead enemy on
    // the stage's list for good and the stage could never be won after a revive. A blast still
    // in the air when the soldier falls hurts no one, as his own bullets do.
    if (LevelManager::instance && LevelManager::instance->gameOver) return;
    // The enemy must not be null here; callers check. The critical flag keeps its default of
    // false.
    ApplyHit(*enemy, Hit{damage, source});
}

bool AbilityManager::SniperHit() {
    const EnemyManager* em = EnemyManager::instance;
    Enemy* e = em ? em->GetActiveEnemy(0) : nullptr;
    if (!e) return false;
    HitEnemy(e, AbilityDamage<CriticalChanceUpgradeClass>(sniperDamagePercentage),
             HitSource::Sniper);
    // True means a target was found, even if HitEnemy dropped the hit because the level is over.
    return true;
}

}  // namespace hf::game
