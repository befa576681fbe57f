// Bullet time: the last enemy of a level is confirmed when the soldier first shoots at it, and the
// shot that will bring it down is followed by the bullet camera in slow motion.
#include <algorithm>
#include <string>

#include "combat/enemy/Enemy.h"
#include "combat/enemy/EnemyManager.h"
#include "combat/projectiles/Bullet.h"
#include "economy/Player.h"
#include "level/LevelManager.h"
#include "level/soldier/BulletCamera.h"
#include "lifecycle/GameManager.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace hf::game {

namespace {

constexpr std::string_view kTag = "level";

BulletCamera* BulletCam() {
    return GameManager::instance ? GameManager::instance->bulletCam : nullptr;
}

Enemy* OnlyActiveEnemy() {
    EnemyManager* enemies = EnemyManager::instance;
    if (!enemies || enemies->activeEnemies.size() != 1) return nullptr;
    return enemies->activeEnemies.front();
}

// What one ordinary hit of the soldier's gun takes; a critical hit only takes more.
float SoldierHitDamage() {
    return Player::instance ? Player::instance->weaponStats.damage : 0;
}

}  // namespace

bool LevelManager::ItsBulletTime() {
    Enemy* last = OnlyActiveEnemy();
    if (!last) return false;
    if (lastEnemyConfirmed) {
        Log::Info(kTag, std::to_string(bulletTimeHitCount));
        return bulletTimeHitCount == 2;
    }
    if (BulletCamera* cam = BulletCam()) cam->SetBulletCamStartingPoint(true);
    lastEnemyConfirmed = true;
    bulletTimeHitCount = std::max(2, static_cast<int>(last->Health()));
    return false;
}

void LevelManager::ContributeToBulletTime() {
    if (lastEnemyConfirmed) bulletTimeHitCount -= 1;
}

void LevelManager::SoldierFired(Bullet& bullet) {
    // Slow motion is for a player watching; a headless run keeps its pace and its figures.
    if (Application::isHeadless() || gameOver || !IsAllSequenceForThisLevelCompleted()) return;
    Enemy* last = OnlyActiveEnemy();
    if (!last || last->isDead) return;
    // The first shot at the last enemy confirms it and puts the bullet camera at its start.
    ItsBulletTime();
    BulletCamera* cam = BulletCam();
    if (!cam || cam->IsFollowing()) return;
    const float damage = SoldierHitDamage();
    if (damage <= 0 || last->Health() > damage) return;
    cam->FollowBullet(bullet.transform);
}

void LevelManager::SoldierHit(const Enemy& enemy) {
    if (lastEnemyConfirmed && OnlyActiveEnemy() == &enemy) ContributeToBulletTime();
}

}  // namespace hf::game
