#include "combat/projectiles/Explosion.h"

#include <span>

#include "combat/HitRule.h"
#include "combat/enemy/Enemy.h"
#include "combat/enemy/EnemyManager.h"
#include "level/soldier/PlayerController.h"
#include "lifecycle/Const.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleSystem.h"
#include "squad/SquadMember.h"

namespace hf::game {

void Explosion::Detonate(Vec3 explodePos, float detonateIn, float damage) {
    // A new detonation replaces a pending one: the pooled blast is being reused.
    detonateRoutine.Stop();
    detonateRoutine = StartRoutine(this, DetonateAfter(explodePos, detonateIn, damage));
}

Routine Explosion::DetonateAfter(Vec3 explodePos, float detonateIn, float damage) {
    co_await Seconds(detonateIn);
    Blast(explodePos, damage);
    co_await Seconds(kLinger);
    gameObject->SetActive(false);
}

void Explosion::Blast(const Vec3& explodePos, float damage) {
    // The fireball shows where and when the charge goes off.
    transform->SetPosition(explodePos);
    if (auto* fire = gameObject->GetComponent<ParticleSystem>()) fire->Play();
    const int found = Physics::OverlapSphere(explodePos, radius, std::span<Collider*>(hits_));
    for (int i = 0; i < found; ++i) {
        GameObject* hit = hits_[static_cast<std::size_t>(i)]->gameObject;
        if (hit->CompareTag(Const::TAG_PLAYER)) {
            if (auto* player = hit->GetComponent<PlayerController>()) {
                HitSoldier(*player, static_cast<std::int32_t>(damage));
            }
        } else if (hit->CompareTag(Const::TAG_ENEMY)) {
            // Only the enemy's own body collider counts; its hit boxes would hurt it again.
            auto* enemy = hit->GetComponent<Enemy>();
            if (enemy == nullptr) continue;
            const float distance = glm::length(explodePos - enemy->transform->position());
            if (!enemy->Alert() && EnemyManager::instance != nullptr) {
                EnemyManager::instance->SetActiveEnemiesAlertState(true);
            }
            // An enemy whose origin lies outside the sphere while a collider reaches in would be
            // healed by a negative factor; it takes nothing instead.
            const float falloff = radius > 0 ? std::max(0.0f, 1 - distance / radius) : 0.0f;
            ApplyHit(*enemy, Hit{falloff * damage, HitSource::Blast});
        }
    }
    hits_.fill(nullptr);
    CombatEvents::Of().onBlast.Raise(Detonation{explodePos, radius, HitSource::Blast});
}

}  // namespace hf::game
