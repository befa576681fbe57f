#include "combat/relays/SniperEventAnimReceiver.h"

#include "combat/abilities/AbilityManager.h"
#include "combat/enemy/Enemy.h"
#include "combat/enemy/EnemyManager.h"
#include "economy/weapons/WeaponObject.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "services/audio/AudioManager.h"
#include "squad/SquadMember.h"

namespace hf::game {

void SniperEventAnimReceiver::ParticleOn() {
    if (partiOnOnce) return;
    partiOnOnce = true;
    if (!squadRef || !squadRef->equippedWeapon || !squadRef->equippedWeapon->gunPoint) return;
    if (!spawnedParticleLaser && !laserParticlePrefab.empty()) {
        spawnedParticleLaser = Instantiate(laserParticlePrefab);
    }
    if (spawnedParticleLaser) {
        Transform& t = spawnedParticleLaser->transform;
        t.SetParent(squadRef->equippedWeapon->gunPoint, false);
        t.SetLocalPosition(Vec3{0, 0, 0});
        t.SetLocalEulerAngles(Vec3{-90, 0, 0});
        spawnedParticleLaser->SetActive(true);
    }
    if (AudioManager::instance) AudioManager::instance->PlaySniperPreShootSFX();
}

void SniperEventAnimReceiver::ParticleStart() {
    if (partiStartOnce) return;
    partiStartOnce = true;
    const EnemyManager* em = EnemyManager::instance;
    Enemy* target = em ? em->GetActiveEnemy(0) : nullptr;
    if (target) {
        if (!spawnedAbilityParticle && !abilityParticlePrefab.empty()) {
            spawnedAbilityParticle = Instantiate(abilityParticlePrefab);
        }
        if (spawnedAbilityParticle) {
            Transform& t = spawnedAbilityParticle->transform;
            t.SetParent(target->transform, false);
            t.SetLocalPosition(Vec3{0, 0, 0});
            spawnedAbilityParticle->SetActive(false);
            spawnedAbilityParticle->SetActive(true);
        }
    }
    // The shot is timed even without a target: it is what frees the flags for the next one.
    shot_.Stop();
    shot_ = StartRoutine(this, SniperShot());
}

void SniperEventAnimReceiver::ParticleOff() {
    if (spawnedParticleLaser) spawnedParticleLaser->SetActive(false);
}

void SniperEventAnimReceiver::OnDisable() {
    partiOnOnce = false;
    partiStartOnce = false;
    ParticleOff();
}

Routine SniperEventAnimReceiver::SniperShot() {
    co_await Seconds(kHitDelay);
    if (AbilityManager::instance) AbilityManager::instance->SniperHit();
    partiOnOnce = false;
    partiStartOnce = false;
}

}  // namespace hf::game
