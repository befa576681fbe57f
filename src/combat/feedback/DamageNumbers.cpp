#include "combat/feedback/DamageNumbers.h"

#include "combat/HitRule.h"
#include "combat/enemy/Enemy.h"
#include "combat/feedback/IngameFloatUICanvas.h"
#include "platform/core/Transform.h"

namespace hf::game {

void DamageNumbers::Awake() {
    enemyHit_ = CombatEvents::Of().onEnemyHit.Subscribe(this, &DamageNumbers::OnEnemyHit);
}

void DamageNumbers::OnEnemyHit(Enemy& enemy, const Hit& hit) {
    if (hit.source == HitSource::Blast) return;
    IngameFloatUICanvas* floats = IngameFloatUICanvas::instance;
    if (!floats) return;
    const Vec3 at = enemy.hitbox ? enemy.hitbox->position() : enemy.transform->position();
    floats->SpawnDamageText(hit.damage, at, hit.critical);
}

}  // namespace hf::game
