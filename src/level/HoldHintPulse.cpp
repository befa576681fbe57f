/*
 * Runs an endless scale tween while the component is enabled.
 */
#include "level/HoldHintPulse.h"

#include "platform/core/GameObject.h"

namespace hf::game {

void HoldHintPulse::OnEnable() {
    // Two live tweens would fight over the same scale, so the old one goes before the reset.
    pulse_.Kill();
    transform->SetLocalScale(Vec3(1));
    pulse_ = DOScale(*transform, pulseScale, pulseTime)
                 .SetEase(Ease::InOutSine)
                 .SetLoops(-1, LoopType::Yoyo)
                 .SetLink(gameObject);
}

void HoldHintPulse::OnDisable() {
    pulse_.Kill();
    transform->SetLocalScale(Vec3(1));
}

}  // namespace hf::game
