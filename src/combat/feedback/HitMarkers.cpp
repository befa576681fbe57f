/*
 * Marks enemies hit by the soldier himself: the first hit spawns a marker and stores it on the
 * enemy, and later hits replay that one at the new position.
 */
#include "combat/feedback/HitMarkers.h"

#include "combat/HitRule.h"
#include "combat/enemy/Enemy.h"
#include "combat/feedback/IngameFloatUICanvas.h"
#include "platform/core/Transform.h"

namespace hf::game {

void HitMarkers::Awake() {
    enemyHit_ = CombatEvents::Of().onEnemyHit.Subscribe(this, &HitMarkers::OnEnemyHit);
}

void HitMarkers::OnEnemyHit(Enemy& enemy, const Hit& hit) {
    if (hit.source != HitSource::Soldier) return;
    IngameFloatUICanvas* floats = IngameFloatUICanvas::instance;
    if (!floats) return;
    const Vec3 at = enemy.hitbox ? enemy.hitbox->position() : enemy.transform->position();
    // An enemy with no maximum health counts as 0, which avoids dividing by zero.
    const float f = enemy.MaxHealth() > 0 ? enemy.Health() / enemy.MaxHealth() : 0.0f;
    if (enemy.hitMarker) {
        floats->ReplayHitMarker(*enemy.hitMarker, at, f);
    } else {
        enemy.hitMarker = floats->SpawnHitMarker(at, f);
    }
}

}  // namespace hf::game
