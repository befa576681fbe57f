/*
 * Builds a looping sequence on enable, paused, and lets a routine start it one frame later;
 * disabling stops that routine before killing the sequence, so a pending start cannot play it.
 */
#include "services/effects/ShineAnimation.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"

namespace hf::game {

void ShineAnimation::OnEnable() {
    if (!shineOBJ || !endPos) return;
    // Both are put back at zero before measuring, so the travel does not depend on where an
    // earlier sweep left the strip.
    shineOBJ->SetAnchoredPosition({0, 0});
    endPos->SetAnchoredPosition({0, 0});
    // Both hang from the same parent, so the strip's travel is the difference of their places.
    const Vec3 travel = endPos->transform->localPosition() - shineOBJ->transform->localPosition();
    ui::RectTransform* shine = shineOBJ;
    seq.Kill();
    seq = tween::NewSequence();
    seq.AppendInterval(interval)
        .Append(ui::DOAnchorPos(*shine, {travel.x, travel.y}, speed).SetEase(Ease::Linear))
        .SetLoops(-1, LoopType::Restart)
        .OnKill([shine] {
            shine->SetAnchoredPosition({0, 0});
        })
        .SetLink(gameObject);
    seq.Pause();
    start_.Stop();
    start_ = StartRoutine(this, StartNextFrame());
}

Routine ShineAnimation::StartNextFrame() {
    co_await NextFrame();
    seq.Play();
}

void ShineAnimation::OnDisable() {
    start_.Stop();
    seq.Kill();
}

}  // namespace hf::game
