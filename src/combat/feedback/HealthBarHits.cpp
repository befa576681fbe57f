/*
 * Passes the damage of each hit that is not a blast to the enemy's bar, which keeps its own
 * running total.
 */
#include "combat/feedback/HealthBarHits.h"

#include "combat/HitRule.h"
#include "combat/enemy/Enemy.h"
#include "combat/feedback/HealthBarUI.h"

namespace hf::game {

void HealthBarHits::Awake() {
    enemyHit_ = CombatEvents::Of().onEnemyHit.Subscribe(this, &HealthBarHits::OnEnemyHit);
}

void HealthBarHits::OnEnemyHit(Enemy& enemy, const Hit& hit) {
    if (hit.source == HitSource::Blast || !enemy.healthBar) return;
    enemy.healthBar->TakeDamage(hit.damage);
}

}  // namespace hf::game
