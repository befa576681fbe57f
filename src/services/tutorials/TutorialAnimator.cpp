/*
 * Runs one scale tween at a time on its object: enabling starts the default state, Play swaps the
 * running tween for another, and disabling ends it and restores full size.
 */
#include "services/tutorials/TutorialAnimator.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace hf::game {

void TutorialAnimator::OnEnable() {
    if (!defaultState.empty()) Play(defaultState);
}

// Restoring the scale matters after the bubble has shrunk to zero or a press was cut short: with
// an empty default state, showing the object again would not reset it.
void TutorialAnimator::OnDisable() {
    tween_.Kill();
    transform->SetLocalScale(Vec3(1));
}

void TutorialAnimator::Play(std::string_view state) {
    Tween next;
    if (state == kBubbleIn) {
        transform->SetLocalScale(Vec3(0.2f));
        next = DOScale(*transform, 1.0f, 0.3f).SetEase(Ease::OutBack);
    } else if (state == kBubbleOut) {
        next = DOScale(*transform, 0.0f, 0.2f).SetEase(Ease::InBack);
    } else if (state == kBubbleBounce) {
        transform->SetLocalScale(Vec3(1));
        next = DOShakeScale(*transform, 0.25f, 0.15f, 12);
    } else if (state == kFingerPulse) {
        // A press and a lift, forever: the finger shows the hold without words.
        transform->SetLocalScale(Vec3(1));
        next =
            DOScale(*transform, 0.82f, 0.45f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    } else if (state == kFingerWithCrossIn) {
        transform->SetLocalScale(Vec3(1.4f));
        next = DOScale(*transform, 1.0f, 0.2f).SetEase(Ease::OutBack);
    } else {
        // Returning before the kill below leaves the running tween, the current state and the play
        // count as they were.
        Log::Info("tutorial", "No animation state " + std::string(state));
        return;
    }
    tween_.Kill();
    tween_ = next.SetLink(gameObject);
    current_ = state;
    ++plays_;
}

}  // namespace hf::game
