/*
 * Cancels a gun's pending shot animation; a gun without an animator is skipped.
 */
#include "economy/weapons/WeaponObject.h"

#include "lifecycle/Const.h"
#include "platform/anim/Animator.h"

namespace hf::game {

void WeaponObject::ResetTrigger() {
    if (weaponAnim) weaponAnim->ResetTrigger(Const::MODEL_SHOOT);
}

}  // namespace hf::game
