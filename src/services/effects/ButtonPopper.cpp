/*
 * Turns pointer events into three named states, each a scale tween on the button, with one tween
 * handle shared by them all.
 */
#include "services/effects/ButtonPopper.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace hf::game {

namespace {
constexpr float kPressedScale = 0.92f;
constexpr float kPopScale = 1.12f;
}  // namespace

void ButtonPopper::OnPointerDown(PointerEventData& /*data*/) {
    // A press during a pop is ignored, so the pop is not cut short by it.
    if (!outsideForce && current_ != popAnimName) Play(pressAnimName);
}

void ButtonPopper::OnPointerUp(PointerEventData& /*data*/) {
    if (gameObject->activeInHierarchy()) Play(defaultAnimName);
}

void ButtonPopper::OnPointerClick(PointerEventData& /*data*/) {
    if (!outsideForce) Play(popAnimName);
}

void ButtonPopper::OnDisable() {
    // Resets the scale directly, so a button hidden while pressed or popping comes back at its
    // normal size.
    tween_.Kill();
    transform->SetLocalScale(Vec3(1));
    current_ = defaultAnimName;
}

void ButtonPopper::Play(const std::string& state) {
    tween_.Kill();
    current_ = state;
    if (state == pressAnimName) {
        tween_ =
            DOScale(*transform, kPressedScale, 0.08f).SetEase(Ease::OutQuad).SetLink(gameObject);
    } else if (state == popAnimName) {
        // Swells to 1.12 and settles back in 0.21 seconds; on completion the state returns to
        // rest, which lets presses through again.
        tween_ = tween::NewSequence()
                     .Append(DOScale(*transform, kPopScale, 0.09f).SetEase(Ease::OutQuad))
                     .Append(DOScale(*transform, 1.0f, 0.12f).SetEase(Ease::OutBack))
                     .OnComplete([this] { current_ = defaultAnimName; })
                     .SetLink(gameObject);
    } else {
        tween_ = DOScale(*transform, 1.0f, 0.08f).SetEase(Ease::OutQuad).SetLink(gameObject);
    }
}

}  // namespace hf::game
