#include "combat/abilities/Rocket.h"

#include "combat/HitRule.h"
#include "combat/abilities/AbilityManager.h"
#include "combat/enemy/Enemy.h"
#include "combat/enemy/EnemyManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/tween/Tween.h"
#include "services/audio/AudioManager.h"

namespace hf::game {

void Rocket::DoFunction(float flySpeed, float /*radius*/, const Vec3& startPos,
                        const Quat& rotation, float hitDamage, float blastRadius,
                        const Vec3& forward) {
    speed = flySpeed;
    explosionRadius = blastRadius;
    damage = hitDamage;
    transform->SetPosition(startPos);
    transform->SetRotation(rotation);
    // Relative steps that each start where the last ended: a steady 10 × speed per second.
    DOMove(*transform, forward * speed, kStepSeconds)
        .SetRelative()
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
    countdown.Stop();
    countdown = StartRoutine(this, Countdown());
}

Routine Rocket::Countdown() {
    co_await Seconds(kFuse);
    Boom();
}

void Rocket::OnTriggerEnter(Collider& /*other*/) {
    Boom();
}

void Rocket::Boom() {
    if (!gameObject->activeSelf()) return;  // already exploded this flight
    if (AudioManager::instance) AudioManager::instance->PlayGunImpactSFX(0);
    countdown.Stop();
    DOKill(*transform);
    AbilityManager* am = AbilityManager::instance;
    if (!spawnedRocket && !rocketExplosionVFX.empty()) {
        spawnedRocket = Instantiate(rocketExplosionVFX, am ? am->rocketTransformPool : nullptr);
    }
    if (spawnedRocket) {
        spawnedRocket->transform.SetPosition(transform->position());
        spawnedRocket->SetActive(false);
        spawnedRocket->SetActive(true);
    }
    if (am && !am->rocketed) {
        am->rocketed = true;
        // The first rocket of a barrage to go off hits every active enemy once, wherever it
        // lands. A copy: a hit can end an enemy and take it off the live list.
        if (EnemyManager* em = EnemyManager::instance) {
            hitList_.assign(em->activeEnemies.begin(), em->activeEnemies.end());
            for (Enemy* e : hitList_) {
                if (e) AbilityManager::HitEnemy(e, damage, HitSource::Rocket);
            }
            hitList_.clear();
        }
    }
    CombatEvents::Of().onBlast.Raise(
        Detonation{transform->position(), explosionRadius, HitSource::Rocket});
    if (am) {
        am->PoolRocket(this);
    } else {
        gameObject->SetActive(false);
    }
}

}  // namespace hf::game
