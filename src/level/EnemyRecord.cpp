/*
 * Copies the poses, gun settings, timings, movement values and switch of a stage record field by
 * field into an enemy, overwriting what those fields held and leaving the record unchanged.
 */
#include "level/EnemyRecord.h"

#include <cstdint>

#include "combat/enemy/Enemy.h"
#include "lifecycle/LevelContent.h"

namespace hf::game {

void ApplyEnemyRecord(Enemy& enemy, const EnemyAndBehaviour& record) {
    enemy.idleIndex = record.idleIndex;
    enemy.alertIndex = record.alertIndex;
    enemy.bulletType = record.enemyBulletType;
    // The enemy holds both behaviours as 32-bit integers, so the record's values are converted
    // explicitly.
    enemy.spawnBehaviourIndex = static_cast<std::int32_t>(record.spawnBehaviour);
    enemy.attackBehaviourIndex = static_cast<std::int32_t>(record.attackBehaviour);
    enemy.shotsTillReload = record.enemyShotsTillReload;
    enemy.preShootDelay = record.enemyPreShootDelay;
    enemy.shootCooldownTime = record.enemyShootDownTime;
    enemy.rotateSpeed = record.enemyRotateSpeed;
    enemy.pathingSpeed = record.enemyPathingSpeed;
    enemy.pathingInterval = record.enemyPathingInterval;
    enemy.duckAmount = record.duckAmount;
    enemy.duckDuration = record.duckDuration;
    enemy.enemySwitch = record.enemySwitch;
}

}  // namespace hf::game
