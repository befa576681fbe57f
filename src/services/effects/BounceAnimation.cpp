/*
 * Runs an endless scale sequence on one object, built once in Start, while the start and stop
 * calls merely swap that object with its still counterpart.
 */
#include "services/effects/BounceAnimation.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace hf::game {

void BounceAnimation::Start() {
    // Built once the authored fields are set (the builders set them after AddComponent).
    if (!animatingGO || seq) return;
    Transform& t = animatingGO->transform;
    seq = tween::NewSequence();
    // One cycle lasts 1.0 + 0.5 + 0.1 + 0.5 = 2.1 seconds and ends at scale 1.0, so the restart
    // shows no jump.
    seq.AppendInterval(1.0f)
        .Append(DOScale(t, 1.1f, 0.5f).SetEase(Ease::Linear))
        .AppendInterval(0.1f)
        .Append(DOScale(t, 1.0f, 0.5f).SetEase(Ease::Linear))
        .SetLoops(-1, LoopType::Restart)
        .SetLink(animatingGO);
}

void BounceAnimation::OnDestroy() {
    seq.Kill();
}

void BounceAnimation::StartAnimation() {
    if (animatingGO) animatingGO->SetActive(true);
    if (notAnimatingGO) notAnimatingGO->SetActive(false);
}

void BounceAnimation::StopAnimation() {
    if (animatingGO) animatingGO->SetActive(false);
    if (notAnimatingGO) notAnimatingGO->SetActive(true);
}

}  // namespace hf::game
