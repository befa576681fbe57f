/*
 * Answers enemies' questions about the level and the soldier, and passes their shots, deaths and
 * input blocks on to the managers. The functions keep no state: each looks up the manager instance
 * anew on every call, so a manager may come or go between calls. When it is absent, queries return
 * a neutral value and commands do nothing. Pointers returned from here can therefore be null and
 * need a test by the caller.
 */
#include "combat/enemy/EnemyLinks.h"

#include "combat/enemy/Enemy.h"
#include "combat/projectiles/Bullet.h"
#include "combat/projectiles/BulletManager.h"
#include "economy/Player.h"
#include "level/LevelManager.h"
#include "level/soldier/InputController.h"
#include "level/soldier/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace hf::game::enemy_links {

bool LevelOver() {
    return LevelManager::instance && LevelManager::instance->gameOver;
}

// Without a level manager firing is allowed; with one, its flag decides.
bool EnemyOpenFire() {
    return !LevelManager::instance || LevelManager::instance->enemyOpenFire;
}

bool InChallengeLevel() {
    return Player::instance && Player::instance->endGame >= 1;
}

std::int32_t CurrentSequence() {
    return LevelManager::instance ? LevelManager::instance->currentSequence : 0;
}

void ReportEnemyDeath(Enemy* enemy) {
    if (LevelManager::instance) LevelManager::instance->ReportDeath(false, enemy);
}

void ReportPlayerDeath() {
    if (LevelManager::instance) LevelManager::instance->ReportDeath(true);
}

// The current level data takes precedence, and the result can still be null if the soldier has no
// assigned point.
Transform* PlayerShootPoint() {
    const LevelManager* lm = LevelManager::instance;
    if (lm && lm->currentLevelData && lm->currentLevelData->playerShootPoint) {
        return lm->currentLevelData->playerShootPoint;
    }
    // Between stages the soldier still knows where he shoots from.
    if (PlayerController* pc = PlayerController::instance) return pc->assignedShootPoint;
    return nullptr;
}

Transform* PlayerHitbox() {
    PlayerController* pc = PlayerController::instance;
    return pc && pc->hitbox ? pc->hitbox->transform : nullptr;
}

Transform* PlayerTransform() {
    return PlayerController::instance ? PlayerController::instance->transform : nullptr;
}

Vec3 PlayerComeOutPoint(const Vec3& fallback) {
    PlayerController* pc = PlayerController::instance;
    if (!pc || !pc->assignedShootPoint || !pc->hitbox) return fallback;
    return pc->GetPlayerComeOutPoint();
}

// The pointer is released before the block is set, so the release does not run under the block
// made here.
void ReleaseAndBlockInput() {
    PlayerController* pc = PlayerController::instance;
    if (!pc || !pc->inputController) return;
    pc->inputController->PointerUpFunc();
    pc->inputController->blocked = true;
}

GameObject* FireEnemyBullet(std::int32_t bulletType, Transform* gunPoint, Transform* target,
                            const Vec3& direction, bool enableCollider) {
    if (!BulletManager::instance) return nullptr;
    Bullet* b = BulletManager::instance->SpawnBullet(bulletType, gunPoint, target, direction);
    if (!b) return nullptr;
    b->shotBy = "Enemy";
    // When enableCollider is false, the collider is left as the spawn set it, not switched off.
    if (enableCollider && b->thisCollider) b->thisCollider->SetEnabled(true);
    return b->gameObject;
}

void SpawnMuzzle(std::int32_t muzzleType, Transform* gunPoint) {
    if (BulletManager::instance) BulletManager::instance->SpawnMuzzle(muzzleType, gunPoint);
}

void AddPriorityTarget(GameObject* object) {
    if (LevelManager::instance) LevelManager::instance->AddPriorityTarget(object);
}

void SubscribeSecondBullet(Enemy* enemy, bool on, Subscription& held) {
    PlayerController* pc = PlayerController::instance;
    // Dropped before the player check, so unsubscribing works even when the soldier is already
    // gone.
    if (!on) held.Reset();
    if (!pc) return;
    // One flag on the soldier serves all enemies, so the latest call decides its value.
    pc->hasEnemyWithSecondShotEvent = on;
    if (on) held = pc->onSecondBulletEvent.Subscribe(enemy, &Enemy::Instance_onSecondBulletEvent);
}

}  // namespace hf::game::enemy_links
