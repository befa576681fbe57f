#include "squad/SquadMember.h"

#include "combat/feedback/MaterialCrossFader.h"
#include "services/audio/AudioManager.h"

#include <string>

#include "combat/enemy/Enemy.h"
#include "combat/enemy/EnemyManager.h"
#include "combat/projectiles/Bullet.h"
#include "combat/projectiles/BulletManager.h"
#include "economy/weapons/WeaponObject.h"
#include "level/LevelManager.h"
#include "lifecycle/Const.h"
#include "lifecycle/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "squad/SquadManager.h"

namespace hf::game {
namespace {

constexpr const char* kTag = "squad";
// The authored layer of the rifles whose firing clip runs at the weapon's own speed.
constexpr std::int32_t kRifleAltLayer = 6;
constexpr float kTurnSeconds = 0.0025f;

Transform* FirstEnemyHitbox() {
    const EnemyManager* em = EnemyManager::instance;
    const Enemy* e = em ? em->GetActiveEnemy(0) : nullptr;
    return e ? e->hitbox : nullptr;
}

float SpreadOf(std::int32_t weaponId) {
    const GameManager* gm = GameManager::instance;
    if (!gm || weaponId < 0) return 0;
    const auto& list = gm->gameData.fullWeaponList;
    return static_cast<std::size_t>(weaponId) < list.size()
               ? list[static_cast<std::size_t>(weaponId)].spread
               : 0;
}

}  // namespace

void SquadMember::Shoot() {
    if (!equippedWeapon || !equippedWeapon->gunPoint) {
        Log::Info(kTag, gameObject->name + " has no weapon to shoot");
        return;
    }
    FireFrom(equippedWeapon->gunPoint, true);
    ++shotsFired;
    // The first shot of a stage is what lets the enemies shoot back.
    if (LevelManager* lm = LevelManager::instance; lm && !lm->enemyOpenFire) {
        lm->enemyOpenFire = true;
    }
}

void SquadMember::DualShoot() {
    if (!equippedWeapon || !equippedOffHandWeapon || !equippedOffHandWeapon->gunPoint) {
        Log::Info(kTag, gameObject->name + " has no off-hand weapon to shoot");
        return;
    }
    FireFrom(equippedOffHandWeapon->gunPoint, false);
    ++offHandShotsFired;
}

void SquadMember::FireFrom(Transform* from, bool withSpread) {
    Vec3 s{0, 0, 0};
    if (withSpread) {
        const Vec2 c = Random::InsideUnitCircle() * SpreadOf(equippedWeapon->weaponId);
        s = Vec3{c.x, c.y, 0};
    }
    Transform* hitbox = FirstEnemyHitbox();
    const Vec3 origin = from->position();
    Vec3 aim = origin;
    const LevelManager* lm = LevelManager::instance;
    if (GameObject* priority = lm ? lm->GetPriorityTarget() : nullptr) {
        aim = priority->transform.position();
    } else if (hitbox) {
        aim = hitbox->position();
    }
    Vec3 dir = aim - origin + s;
    // With no enemy and no spread the aim is the muzzle itself; a zero direction would make the
    // bullet's heading undefined, so it leaves along the barrel instead.
    const float len = glm::length(dir);
    dir = len > 1e-5f ? dir / len : from->forward();

    BulletManager* bm = BulletManager::instance;
    if (!bm) {
        Log::Info(kTag, "no bullet pools: " + gameObject->name + " cannot shoot");
        return;
    }
    bm->SpawnMuzzle(equippedWeapon->muzzleType, from);
    Bullet* bullet = bm->SpawnBullet(equippedWeapon->bulletType, from, hitbox, dir);
    if (bullet) {
        bullet->decalType = static_cast<std::int32_t>(equippedWeapon->decalType);
        bullet->shotBy = gameObject->tag;
        bullet->impactSFXId = equippedWeapon->impactSfxId;
        if (bullet->thisCollider) bullet->thisCollider->SetEnabled(true);
        lastShotBullet = bullet;
        if (bullet->shotBy == Const::TAG_PLAYER && LevelManager::instance)
            LevelManager::instance->SoldierFired(*bullet);
    }
    TriggerWeaponAnim("IDLE");
    if (AudioManager::instance) AudioManager::instance->PlayGunSFX(equippedWeapon->sfxId);
}

void SquadMember::TriggerAnim(std::string_view name) {
    if (!anim) return;
    if (!lastAnimString.empty()) anim->ResetTrigger(lastAnimString);
    lastAnimString.assign(name);
    anim->SetTrigger(name);
}

void SquadMember::TriggerWeaponAnim(std::string_view name) {
    if (!equippedWeapon || !equippedWeapon->weaponAnim) return;
    // The previous weapon trigger is cleared on the body, whose shooting pose shares the names.
    if (!lastWpnAnimString.empty() && anim) anim->ResetTrigger(lastWpnAnimString);
    lastWpnAnimString.assign(name);
    equippedWeapon->weaponAnim->SetTrigger(name);
}

void SquadMember::RotateTowards(const Vec3& point) {
    rotateTowardsTween.Kill();
    if (glm::length(point) < 0.00001f) {
        rotateTowardsTween = DOLocalRotate(*transform, Vec3{0, 0, 0}, kTurnSeconds);
        return;
    }
    const Vec3 d = point - transform->position();
    const Vec3 flat{d.x, 0, d.z};
    // A point straight above or below has no heading: keep the current one.
    if (glm::length(flat) < 0.00001f) return;
    rotateTowardsTween = DORotateQuaternion(*transform, math::LookRotation(flat), kTurnSeconds);
}

void SquadMember::ActiveAnimLayer(const WeaponObject* weapon) {
    if (!anim || !weapon) {
        Log::Info(kTag, gameObject->name + ": no animator or weapon for a pose layer");
        return;
    }
    const std::int32_t index = weapon->weponAnimLayerIndex;
    if (index == kRifleAltLayer) anim->SetFloat("RifleFireSpeed", weapon->rifleAltSpeed);
    const int count = anim->layerCount();
    for (int i = 0; i < count; ++i) anim->SetLayerWeight(i, i == index ? 1.0f : 0.0f);
}

void SquadMember::Dance() {
    TriggerAnim(ToString(danceType));
}

void SquadMember::SquadDance() {
    Dance();
    TriggerWeaponAnim("IDLE");
}

void SquadMember::TriggerSquadAnimation() {
    if (ropeGOOne) ropeGOOne->SetActive(true);
    if (ropeGOTwo) ropeGOTwo->SetActive(true);
    if (std::string_view t = SquadAbilityTrigger(abilityType); !t.empty()) TriggerAnim(t);
}

void SquadMember::TriggerPlayerAnimation() {
    if (std::string_view t = PlayerAbilityTrigger(abilityType); !t.empty()) TriggerAnim(t);
}

void SquadMember::Despawn() {
    hold = false;
    assisting = false;
    // Deactivating ends every routine running on the member: assist, spray, barrage.
    gameObject->SetActive(false);
    if (SquadManager* sm = SquadManager::instance) {
        // Another member's assist is not this member's to forget.
        if (!sm->currentAssistingMember || sm->currentAssistingMember == this) {
            sm->assistRoutine = {};
            sm->currentAssistingMember = nullptr;
        }
    }
}

void SquadMember::GotHit() {
    if (!matCrossFader) return;
    matCrossFader->CrossFadeMaterial();
}

void SquadMember::OnDisable() {
    // A turn left running would rotate a member that is back in the pool.
    rotateTowardsTween.Kill();
}

}  // namespace hf::game
