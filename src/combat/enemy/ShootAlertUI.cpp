/*
 * Shows or hides an enemy's warning sign by playing an animator state, with `isActive` remembering
 * the last request.
 */
#include "combat/enemy/ShootAlertUI.h"

#include "combat/enemy/EnemyManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace hf::game {

void ShootAlertUI::ToggleAlertUI(bool state) {
    // A shown sign is not replayed: its pop would restart on every call.
    if (state == isActive) return;
    const float offset =
        EnemyManager::instance ? EnemyManager::instance->enemyAlertBarOffSet : 2.3f;
    transform->SetLocalPosition(math::kUp * offset);
    if (state) {
        // Turned towards the camera once, as it appears, and not again while it is shown. The
        // position is set first because the direction depends on it.
        if (Camera* cam = Camera::main()) transform->LookAt(cam->transform->position());
        if (alertUIAnim) alertUIAnim->Play(toggleOnAnimName, -1, 0);
        isActive = true;
    } else {
        if (alertUIAnim) alertUIAnim->Play(toggleOffAnimName, -1, 0);
        isActive = false;
    }
}

}  // namespace hf::game
