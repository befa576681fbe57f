/*
 * Runs the show and timing of a sniper shot in answer to outside calls. ParticleOn puts a laser on
 * the gun and aims it, ParticleStart marks the target and starts the timed hit, and ParticleOff
 * hides the laser. Two flags let each of the first two act once per shot; the end of the timed
 * routine or a disable clears them.
 */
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
    // The flag is set before the weapon checks, so a call that finds no gun point still uses up
    // this shot's turn.
    partiOnOnce = true;
    if (!squadRef || !squadRef->equippedWeapon || !squadRef->equippedWeapon->gunPoint) return;
    if (!spawnedParticleLaser && !laserParticlePrefab.empty()) {
        spawnedParticleLaser = Instantiate(laserParticlePrefab);
    }
    if (spawnedParticleLaser) {
        Transform& t = spawnedParticleLaser->transform;
        // The one laser instance is reused and attached again each time, as the equipped weapon
        // may have changed.
        t.SetParent(squadRef->equippedWeapon->gunPoint, false);
        t.SetLocalPosition(Vec3{0, 0, 0});
        t.SetLocalEulerAngles(Vec3{-90, 0, 0});
        // Aiming needs the laser already at the muzzle, since the beam starts from its position.
        // It happens once per shot; the beam is not aimed again as the target moves.
        AimLaser();
        spawnedParticleLaser->SetActive(true);
    }
    if (AudioManager::instance) AudioManager::instance->PlaySniperPreShootSFX();
}

void SniperEventAnimReceiver::AimLaser() {
    // A gun held in a posed hand points wherever the pose left it; the beam (its first child, a
    // cylinder along its own y) is laid from the muzzle to the target instead.
    const EnemyManager* em = EnemyManager::instance;
    const Enemy* target = em ? em->GetActiveEnemy(0) : nullptr;
    Transform& laser = spawnedParticleLaser->transform;
    if (!target || laser.children().empty()) return;
    const Vec3 from = laser.position();
    const Vec3 to = target->hitbox ? target->hitbox->position() : target->transform->position();
    const float length = glm::length(to - from);
    // Guards the division below when muzzle and target coincide.
    if (length < 1e-3f) return;
    const Vec3 dir = (to - from) / length;
    Transform* beam = laser.children().front();
    // The beam is centred halfway and its y scale is half the distance, which fits a mesh two
    // units tall: for a target 8 away, the centre sits at 4 and the scale is 4.
    beam->SetPosition(from + dir * (length * 0.5f));
    // The quarter turn about x brings the cylinder's y axis onto z, which LookRotation then points
    // at the target.
    beam->SetRotation(math::LookRotation(dir) * math::AngleAxis(90, Vec3{1, 0, 0}));
    const Vec3 scale = beam->localScale();
    beam->SetLocalScale(Vec3{scale.x, length * 0.5f, scale.z});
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
            // Switching off and on wakes a reused effect afresh even if it was still active from
            // the last shot.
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
