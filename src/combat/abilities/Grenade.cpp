/*
 * Flies a grenade along a jump tween and explodes it once per throw. DoFunction stores the blast
 * values and ties Boom to both the end and the killing of the tween, so a touch only has to kill
 * the tween. Boom collects the enemies in reach, hits them through AbilityManager, announces the
 * blast, shows the effect and finally returns the grenade to its pool.
 */
#include "combat/abilities/Grenade.h"

#include <algorithm>
#include <span>

#include "combat/HitRule.h"
#include "combat/abilities/AbilityManager.h"
#include "combat/enemy/Enemy.h"
#include "combat/enemy/EnemyCollider.h"
#include "lifecycle/Const.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/tween/Tween.h"
#include "services/audio/AudioManager.h"

namespace hf::game {

void Grenade::DoFunction(const Vec3& endPos, float jumpPower, float speed, float /*explosionDelay*/,
                         float explosionRadius, float explosionDamage) {
    // Rearms a reused grenade; with the flag still set from its last throw, Boom would do nothing.
    boomed = false;
    radius_ = explosionRadius;
    damage_ = explosionDamage;
    // Killed early (it touched something) or finished, the grenade goes off where it is.
    auto boom = [this] { Boom(transform->position(), radius_, damage_); };
    DOJump(*transform, endPos, jumpPower, 1, speed)
        .SetEase(Ease::Linear)
        .OnComplete(boom)
        .OnKill(boom);
}

void Grenade::OnTriggerEnter(Collider& /*other*/) {
    DOKill(*transform);
}

void Grenade::Boom(const Vec3& explosionPos, float explosionRadius, float explosionDamage) {
    // The tween's end and its killing can both call this for one flight. The flag is set before
    // any hit, so a repeated call stops here.
    if (boomed) return;
    boomed = true;
    const int found = Physics::OverlapSphere(explosionPos, explosionRadius,
                                             std::span<Collider*>(hits_), Const::LAYER_ENEMY);
    // The blast hits each enemy once, however many of its hit boxes lie inside the sphere.
    std::size_t count = 0;
    for (int i = 0; i < found && count < enemies_.size(); ++i) {
        Collider* hit = hits_[static_cast<std::size_t>(i)];
        auto* box = hit ? hit->gameObject->GetComponent<EnemyCollider>() : nullptr;
        Enemy* enemy = box ? box->enemyScript : nullptr;
        if (!enemy) continue;
        const auto end = enemies_.begin() + static_cast<std::ptrdiff_t>(count);
        // Only the filled part of the array is searched: boxes belonging to A, A and B leave A and
        // B with a count of 2.
        if (std::find(enemies_.begin(), end, enemy) == end) enemies_[count++] = enemy;
    }
    for (std::size_t i = 0; i < count; ++i) {
        Enemy* enemy = enemies_[i];
        // Health is read just before the hit, so a body already at zero raises no further hit
        // event.
        if (enemy->Health() <= 0) continue;
        AbilityManager::HitEnemy(enemy, explosionDamage, HitSource::Grenade);
    }
    // Leaves no pointers behind to enemies or colliders that may be gone by the next throw.
    enemies_.fill(nullptr);
    hits_.fill(nullptr);
    CombatEvents::Of().onBlast.Raise(Detonation{explosionPos, explosionRadius, HitSource::Grenade});

    AbilityManager* am = AbilityManager::instance;
    if (!spawnedExplosion && !explosionPrefab.empty()) {
        // Made once and kept for later throws. It is not a child of the grenade, which is switched
        // off below and would hide the burst with it.
        spawnedExplosion = Instantiate(explosionPrefab, am ? am->grenadeTransformPool : nullptr);
    }
    if (AudioManager::instance) AudioManager::instance->PlayGunImpactSFX(0);
    if (spawnedExplosion) {
        spawnedExplosion->transform.SetPosition(explosionPos);
        // Replays the burst when the effect is still showing from the last throw.
        spawnedExplosion->SetActive(false);
        spawnedExplosion->SetActive(true);
    }
    if (am) {
        // Must stay last: once pooled, this grenade is free for the next SpawnGrenade.
        am->PoolGrenade(this);
    } else {
        gameObject->SetActive(false);
    }
}

}  // namespace hf::game
