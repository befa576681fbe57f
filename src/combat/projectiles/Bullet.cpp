/*
 * Flies a shot and settles what it meets. Activation picks the flight: an arc follows a jump tween
 * to a fixed point and explodes there, while other shots get a velocity and rely on collisions. A
 * collision is sorted by the other object's tag and then by who fired, and ImpactStep leaves the
 * marks and deactivates the bullet. Bullets are put away by deactivation rather than destroyed, so
 * trajectory, direction and target must be set before the object is activated.
 */
#include "combat/projectiles/Bullet.h"

#include "combat/HitRule.h"
#include "combat/abilities/AbilityManager.h"
#include "combat/enemy/Enemy.h"
#include "combat/enemy/EnemyCollider.h"
#include "combat/enemy/EnemyManager.h"
#include "combat/projectiles/BulletManager.h"
#include "economy/Player.h"
#include "economy/UpgradeClasses.h"
#include "level/LevelManager.h"
#include "level/soldier/PlayerController.h"
#include "lifecycle/Const.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "services/audio/AudioManager.h"
#include "squad/SquadMember.h"

namespace hf::game {

namespace {
// What a shot leaves where it meets a body.
constexpr const char* kBodyHitEffect = "fx_blood";
}  // namespace

namespace {

// An exact comparison: it detects a direction that is all zeros, not one that is merely short.
bool IsZero(const Vec3& v) {
    return v.x == 0 && v.y == 0 && v.z == 0;
}

void RemovePriority(GameObject* object) {
    if (LevelManager::instance != nullptr) LevelManager::instance->RemovePriorityTarget(object);
}

bool LevelOver() {
    return LevelManager::instance != nullptr && LevelManager::instance->gameOver;
}

void AlertAllActiveEnemies() {
    if (EnemyManager::instance != nullptr) EnemyManager::instance->SetActiveEnemiesAlertState(true);
}

}  // namespace

void Bullet::OnEnable() {
    // The same object may be activated again, and an old flight time would cut the new flight
    // short.
    flightTime_ = 0;
    if (trajectory == static_cast<std::int32_t>(TrajectoryStyle::Arc)) {
        StartArc();
        return;
    }
    if (thisRigidbody == nullptr) return;
    if (IsZero(travelDir)) travelDir = transform->forward();
    // Shooters pass a unit direction; it is not normalised here, so a longer one flies faster.
    thisRigidbody->SetVelocity(travelDir * bulletSpeed);
}

void Bullet::OnDisable() {
    // A bullet put away mid-arc (shot down, level reset) must not land later.
    arcTween.Kill();
}

// Lands on the given target, else on the first active enemy, else at a set distance straight
// ahead, so an arc always has an end point.
void Bullet::StartArc() {
    Vec3 landing;
    if (target != nullptr) {
        landing = target->position();
    } else if (Enemy* first = EnemyManager::instance != nullptr
                                  ? EnemyManager::instance->GetActiveEnemy(0)
                                  : nullptr) {
        landing = first->transform->position();
    } else {
        landing = transform->position() + transform->forward() * kArcFallbackDistance;
    }
    arcTween.Kill();
    // The landing point is fixed now: a grenade does not steer after a moving target.
    arcTween = DOJump(*transform, landing, bulletArcHeight, 1, bulletSpeed);
    // The callback uses this bullet, which is why OnDisable kills the tween.
    arcTween.SetEase(Ease::Linear).OnComplete([this] { OnArcLanded(); });
}

// An arc does its damage through the explosion, which carries baseDamage and the shooter; no
// direct hit is applied here.
void Bullet::OnArcLanded() {
    if (BulletManager::instance != nullptr) {
        BulletManager::instance->SpawnExplosion(shotBy, explosion_kind::kDefault,
                                                transform->position(), kArcExplosionDelay,
                                                baseDamage);
    }
    RemovePriority(gameObject);
    gameObject->SetActive(false);
}

void Bullet::FixedUpdate() {
    if (trajectory != static_cast<std::int32_t>(TrajectoryStyle::Straight)) return;
    if (lookRotation && !IsZero(travelDir)) transform->SetRotation(math::LookRotation(travelDir));
    flightTime_ += Time::deltaTime();
    // A maxLifetime of 0 or less means no time limit. With a limit of 3, the bullet goes in the
    // first step where the summed time reaches 3.
    if (maxLifetime > 0 && flightTime_ >= maxLifetime) {
        if (destructable) RemovePriority(gameObject);
        gameObject->SetActive(false);
    }
}

void Bullet::OnCollisionEnter(const Collision& collision) {
    // ImpactStep deactivates the bullet, so a further contact reported after the first is ignored
    // and one bullet does not score twice.
    if (!isActiveAndEnabled() || collision.gameObject == nullptr) return;
    GameObject& other = *collision.gameObject;

    if (other.CompareTag(Const::TAG_UNTAGGED)) {
        ImpactStep();
        return;
    }
    if (other.CompareTag(Const::TAG_PLAYER)) {
        // The soldier's and the squad's own bullets start inside him: they pass.
        if (shotBy != SHOT_BY_ENEMY) return;
        DoDamageToPlayer();
        ImpactStep();
        return;
    }
    if (other.CompareTag(Const::TAG_ENEMY)) {
        auto* hitBox = other.GetComponent<EnemyCollider>();
        // A hit box without its enemy, or a shot fired by another enemy, does no damage, yet the
        // bullet still stops and leaves its puff.
        Enemy* enemy = hitBox != nullptr ? hitBox->enemyScript : nullptr;
        if (enemy != nullptr) {
            if (shotBy == SHOT_BY_PLAYER) {
                DoDamageToEnemy(enemy);
            } else if (shotBy == SHOT_BY_SQUAD) {
                SquadDoDamageToEnemy(enemy);
            }
        }
        ImpactStep(kBodyHitEffect);
        return;
    }
    if (other.CompareTag(Const::TAG_BULLET)) {
        if (shotBy != SHOT_BY_PLAYER) return;
        auto* hit = other.GetComponent<Bullet>();
        if (hit == nullptr || !hit->destructable) return;
        // Only the soldier's bullets wear down destructible ones. With baseHealth 20 and
        // baseDamage 8 the target falls to 12, then 4, then -4, and is put away on the third hit.
        hit->baseHealth -= baseDamage;
        if (hit->baseHealth <= 0) {
            DOKill(*hit->transform);
            hit->gameObject->SetActive(false);
            RemovePriority(hit->gameObject);
        }
        ImpactStep();
        return;
    }
    // "Squad" and any other tag: assisting members stand in the line of fire and must not stop it.
}

// Deactivation comes last because the decal and the puff are placed from this transform. A null
// effect means no puff, and a negative sound id means silence.
void Bullet::ImpactStep(const char* bodyEffect) {
    if (destructable) RemovePriority(gameObject);
    if (BulletManager::instance != nullptr) {
        BulletManager::instance->SpawnDecal(decalType, transform);
        // A body also gets a puff where the shot went in.
        if (bodyEffect != nullptr) BulletManager::instance->SpawnHitEffect(bodyEffect, transform);
    }
    if (impactSFXId >= 0 && AudioManager::instance) {
        AudioManager::instance->PlayGunImpactSFX(impactSFXId);
    }
    gameObject->SetActive(false);
}

void Bullet::DoDamageToPlayer() {
    const float dodge = Player::instance->dodgeChanceMultiplierUpgrade;
    // With a dodge chance of 0.25, rolls up to 0.25 skip both sound and damage. The caller still
    // runs ImpactStep, so a dodged bullet disappears as well.
    if (Random::Value() <= dodge) return;
    if (AudioManager::instance) AudioManager::instance->PlayPlayerHitSFX();
    // The amount comes from the level, not from the bullet's own baseDamage.
    const int d = LevelManager::instance->GetCurrentLevelEnemyDamage();
    if (PlayerController* player = PlayerController::instance) HitSoldier(*player, d);
}

void Bullet::DoDamageToEnemy(Enemy* enemy) {
    if (LevelOver()) return;
    const WeaponStats stats = Player::instance->weaponStats;
    // Critical hits deal double the weapon's damage, 20 instead of 10 for instance, and carry the
    // flag along in the Hit.
    const bool critical = Random::Value() <= stats.critChance;
    // Counted while the enemy is still up: this hit may be the one that ends the level.
    LevelManager::instance->SoldierHit(*enemy);
    ApplyHit(*enemy, Hit{critical ? stats.damage * 2 : stats.damage, HitSource::Soldier, critical});
    if (PlayerController* player = PlayerController::instance;
        player != nullptr && player->hasEnemyWithSecondShotEvent) {
        // This counts hits on enemies, not trigger pulls. Starting from 0, the second hit makes
        // the counter 2 and raises the event; clearing the flag first keeps later hits from
        // raising it again.
        player->bulletsShotCounter += 1;
        if (player->bulletsShotCounter > 1) {
            player->hasEnemyWithSecondShotEvent = false;
            player->RaiseSecondShotEvent();
        }
    }
    if (LevelManager::instance->IsCurrentLevelEnemiesAlertOnceShot()) {
        AlertAllActiveEnemies();
    }
}

void Bullet::SquadDoDamageToEnemy(Enemy* enemy) {
    // Done before the level-over test, so the other enemies are alerted even when the damage is
    // then dropped.
    if (!enemy->Alert()) AlertAllActiveEnemies();
    if (LevelOver()) return;
    // The spray's rule: the weapon's damage scaled by the double-shot character's level.
    const AbilityManager* am = AbilityManager::instance;
    // Without an ability manager the equipped weapon's damage is used unscaled. Unlike the
    // soldier's hits, no critical roll is made.
    const float damage = am ? am->AbilityDamage<DoubleShotUpgradeClass>(am->sprayDamagePercentage)
                            : AbilityManager::EquippedWeaponDamage();
    ApplyHit(*enemy, Hit{damage, HitSource::Squad});
}

}  // namespace hf::game
