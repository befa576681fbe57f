/*
 * Enabling the object starts an endless relative turn and disabling it ends the turn; at the
 * defaults, 360 degrees at 90 per second take four seconds a round.
 */
#include "services/effects/ObjectRotater.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace hf::game {

void ObjectRotater::OnEnable() {
    myTween.Kill();
    myTween = DOLocalRotate(*transform, rotateTargetVal, rotateSpeed, RotateMode::FastBeyond360)
                  .SetRelative()
                  .SetSpeedBased()
                  .SetEase(Ease::Linear)
                  .SetLoops(-1, LoopType::Incremental)
                  .SetLink(gameObject);
}

void ObjectRotater::OnDisable() {
    myTween.Kill();
}

}  // namespace hf::game
