/*
 * Turns each enemy-killed broadcast into the shared death sound; while no AudioManager instance
 * exists, the kill passes in silence.
 */
#include "services/audio/EnemySounds.h"

#include "combat/HitRule.h"
#include "services/audio/AudioManager.h"

namespace hf::game {

void EnemySounds::Awake() {
    enemyKilled_ = CombatEvents::Of().onEnemyKilled.Subscribe(this, &EnemySounds::OnEnemyKilled);
}

void EnemySounds::OnEnemyKilled(Enemy& /*enemy*/) {
    if (AudioManager* audio = AudioManager::instance) audio->PlayEnemyDieSFX();
}

}  // namespace hf::game
