/*
 * Thin pass-through calls from the soldier to the level, enemy and squad managers and to the
 * character that is its body. Each call looks up its target afresh and null-checks it, so nothing
 * is cached between calls. An action on a missing target does nothing; a question gets a fixed
 * answer, which is false or null except in EnemiesOpenedFire. The enemy questions share one helper
 * that picks the target.
 */
#include "level/soldier/SoldierLinks.h"

#include "combat/enemy/Enemy.h"
#include "combat/enemy/EnemyManager.h"
#include "level/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "squad/SquadManager.h"
#include "squad/SquadMember.h"

namespace hf::game::soldier {

namespace {
// The front of the active list, or null when there is no manager or the list is empty. The empty
// test has to come first, since front() on an empty container is undefined.
Enemy* FirstEnemy() {
    EnemyManager* em = EnemyManager::instance;
    if (!em || em->activeEnemies.empty()) return nullptr;
    return em->activeEnemies.front();
}
}  // namespace

bool StageOver() {
    return LevelManager::instance && LevelManager::instance->gameOver;
}

bool LastStageOfSet() {
    return LevelManager::instance && LevelManager::instance->IsAllSequenceForThisLevelCompleted();
}

// Without a level the answer is true, unlike the other level questions here, so callers there act
// as if the enemies were already firing.
bool EnemiesOpenedFire() {
    return !LevelManager::instance || LevelManager::instance->enemyOpenFire;
}

bool AlertAllOnFirstShot() {
    return LevelManager::instance && LevelManager::instance->IsCurrentLevelEnemiesAlertOnceShot();
}

void ReportPlayerDeath() {
    if (LevelManager::instance) LevelManager::instance->ReportDeath(true);
}

void ResetCeaseFire() {
    if (LevelManager::instance) LevelManager::instance->ResetCeaseFireCountdown();
}

void HideHoldText() {
    if (LevelManager::instance) LevelManager::instance->SetHoldText(false);
}

void UpdateHealthBar(int health, bool heal) {
    if (LevelManager::instance) LevelManager::instance->UpdatePlayerHealthBar(health, heal);
}

// Falls back to the enemy's own transform when it has no hitbox. A dead enemy still at the front
// is returned too; FirstEnemyAlive tells the two cases apart.
Transform* FirstEnemyHitbox() {
    Enemy* e = FirstEnemy();
    if (!e) return nullptr;
    return e->hitbox ? e->hitbox : e->transform;
}

// False both when no enemy is active and when the front one is dead; later entries are not looked
// at.
bool FirstEnemyAlive() {
    Enemy* e = FirstEnemy();
    return e && !e->isDead;
}

void AlertActiveEnemies() {
    if (EnemyManager::instance) EnemyManager::instance->SetActiveEnemiesAlertState(true);
}

void BodyTrigger(SquadMember* body, std::string_view trigger) {
    if (body) body->TriggerAnim(trigger);
}
void BodyWeaponTrigger(SquadMember* body, std::string_view trigger) {
    if (body) body->TriggerWeaponAnim(trigger);
}
void BodyRotateTowards(SquadMember* body, const Vec3& point) {
    if (body) body->RotateTowards(point);
}
// The identity is set in local space, so the body lines up with its parent again, not with the
// world axes.
void BodyResetRotation(SquadMember* body) {
    if (body) body->transform->SetLocalRotation(math::Identity());
}
void BodyDance(SquadMember* body) {
    if (body) body->Dance();
}
void BodyGotHit(SquadMember* body) {
    if (body) body->GotHit();
}
void BodyShoot(SquadMember* body) {
    if (body) body->Shoot();
}
void BodyDualShoot(SquadMember* body) {
    if (body) body->DualShoot();
}

void SquadButtonsInteractable(bool on) {
    if (SquadManager::instance) SquadManager::instance->SetSquadButtonsInteractable(on);
}

}  // namespace hf::game::soldier
