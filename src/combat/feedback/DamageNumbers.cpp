/*
 * Turns hit events into floating numbers: each handler works out a world point and passes it with
 * the damage to the floating-text canvas. The canvas is looked up on each hit, and without one the
 * number is simply dropped.
 */
#include "combat/feedback/DamageNumbers.h"

#include "combat/HitRule.h"
#include "combat/enemy/Enemy.h"
#include "combat/feedback/IngameFloatUICanvas.h"
#include "level/soldier/PlayerController.h"
#include "platform/core/Transform.h"
#include "squad/SquadMember.h"

namespace hf::game {

void DamageNumbers::Awake() {
    CombatEvents& events = CombatEvents::Of();
    // The subscriptions are kept in members, as the handlers are member functions bound to this
    // component.
    enemyHit_ = events.onEnemyHit.Subscribe(this, &DamageNumbers::OnEnemyHit);
    soldierHit_ = events.onSoldierHit.Subscribe(this, &DamageNumbers::OnSoldierHit);
}

void DamageNumbers::OnEnemyHit(Enemy& enemy, const Hit& hit) {
    if (hit.source == HitSource::Blast) return;
    IngameFloatUICanvas* floats = IngameFloatUICanvas::instance;
    if (!floats) return;
    // The hitbox, when there is one, gives the point to show the number at; otherwise the enemy's
    // own position does.
    const Vec3 at = enemy.hitbox ? enemy.hitbox->position() : enemy.transform->position();
    floats->SpawnDamageText(hit.damage, at, hit.critical);
}

void DamageNumbers::OnSoldierHit(PlayerController& soldier, std::int32_t damage) {
    IngameFloatUICanvas* floats = IngameFloatUICanvas::instance;
    if (!floats) return;
    // The number over the soldier is what he loses, shown where his body stands.
    const Transform* body =
        soldier.playingMember ? soldier.playingMember->transform : soldier.transform;
    floats->SpawnPlayerDamageText(static_cast<float>(damage), body->position(), false);
}

}  // namespace hf::game
