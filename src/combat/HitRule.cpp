#include "combat/HitRule.h"

#include "combat/enemy/Enemy.h"
#include "level/soldier/PlayerController.h"
#include "platform/core/Engine.h"

namespace hf::game {

CombatEvents& CombatEvents::Of() {
    return Engine::current().Service<CombatEvents>();
}

void ApplyHit(Enemy& enemy, const Hit& hit) {
    // An enemy that is not alert keeps any health without dying: the hit wakes it first. A
    // blast has already woken the whole line (the source does that) and singles no one out.
    if (hit.source != HitSource::Blast) enemy.Alert(true);
    enemy.Health(enemy.Health() - hit.damage);
    CombatEvents::Of().onEnemyHit.Raise(enemy, hit);
}

void HitSoldier(PlayerController& soldier, std::int32_t damage) {
    CombatEvents::Of().onSoldierHit.Raise(soldier, damage);
    soldier.Health(soldier.Health() - damage);
}

}  // namespace hf::game
