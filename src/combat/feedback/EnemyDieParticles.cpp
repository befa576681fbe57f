#include "combat/feedback/EnemyDieParticles.h"

#include "combat/HitRule.h"
#include "combat/enemy/Enemy.h"
#include "combat/enemy/EnemyManager.h"
#include "platform/core/GameObject.h"

namespace hf::game {

// It sits beside the enemy manager, whose pool holds the effects; alone it has none to show.
void EnemyDieParticles::Awake() {
    manager_ = gameObject->GetComponent<EnemyManager>();
    if (!manager_) return;
    enemyKilled_ =
        CombatEvents::Of().onEnemyKilled.Subscribe(this, &EnemyDieParticles::OnEnemyKilled);
}

void EnemyDieParticles::OnEnemyKilled(Enemy& enemy) {
    manager_->SpawnEnemyDieParticleAt(enemy.transform->position());
}

}  // namespace hf::game
