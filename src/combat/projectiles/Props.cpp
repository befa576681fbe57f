/*
 * Couples health to collision: waking restores both, while raising health after it reached zero
 * leaves the collider off.
 */
#include "combat/projectiles/Props.h"

#include "platform/physics/Collider.h"

namespace hf::game {

void Props::OnEnable() {
    if (myCollider != nullptr) myCollider->SetEnabled(true);
    health = 1;
}

void Props::SetHealth(float value) {
    health = value;
    if (health <= 0 && myCollider != nullptr) myCollider->SetEnabled(false);
}

}  // namespace hf::game
