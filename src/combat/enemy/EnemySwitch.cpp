#include "combat/enemy/EnemySwitch.h"

#include "combat/enemy/EnemyLinks.h"
#include "lifecycle/Const.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace hf::game {

void EnemySwitch::Awake() {
    if (behavior == EnemySwitchBehavior::KILL_PLAYER) {
        onTriggerCallback = [] { enemy_links::ReportPlayerDeath(); };
    }
}

void EnemySwitch::OnTriggerEnter(Collider& other) {
    // Every enemy collider counts, a falling ragdoll too; level flow ignores reports once the
    // level is over.
    if (other.gameObject->CompareTag(Const::TAG_ENEMY) && onTriggerCallback) onTriggerCallback();
}

}  // namespace hf::game
