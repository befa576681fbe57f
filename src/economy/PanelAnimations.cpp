// The shared panel animations. They tween the rectangle's Transform, so killing the tweens of
// that Transform (or destroying the panel) stops them.
#include "economy/PanelAnimations.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace hf::game {
namespace {
constexpr float kPanelSeconds = 0.5f;
}

void PanelAnimations::DoOpenPanelAnimation(ui::RectTransform* rect, Action callBack) {
    if (!rect) return;
    Transform& t = *rect->transform;
    t.SetLocalScale(Vec3(0));
    Tween tw = DOScale(t, 1.0f, kPanelSeconds).SetEase(Ease::OutBack);
    if (callBack) tw.OnComplete(std::move(callBack));
}

void PanelAnimations::DOClosePanelAnimation(ui::RectTransform* rect, Action callBack) {
    if (!rect) return;
    Transform* t = rect->transform;
    // Back to full size at the end, so a panel that is shown again is not stuck at zero; the
    // step hook runs after the final value is written and before the caller's callback.
    Tween tw = DOScale(*t, 0.0f, kPanelSeconds).SetEase(Ease::InBack).OnStepComplete([t] {
        t->SetLocalScale(Vec3(1));
    });
    if (callBack) tw.OnComplete(std::move(callBack));
}

void PanelAnimations::DoSlideInPanelAnimation(ui::RectTransform* rect, glm::vec3 endPos,
                                              Action callBack) {
    if (!rect) return;
    Tween tw = DOLocalMove(*rect->transform, endPos, kPanelSeconds).SetEase(Ease::OutBack);
    if (callBack) tw.OnComplete(std::move(callBack));
}

void PanelAnimations::DoSlideOutPanelAnimation(ui::RectTransform* rect, glm::vec3 endPos,
                                               Action callBack) {
    if (!rect) return;
    Tween tw = DOLocalMove(*rect->transform, endPos, kPanelSeconds).SetEase(Ease::OutBack);
    if (callBack) tw.OnComplete(std::move(callBack));
}

void PanelAnimations::SetDisabledSprite(ui::Button* button, int sprite) {
    if (!button) return;
    ui::SpriteState states;
    states.highlightedSprite = -1;
    states.pressedSprite = -1;
    states.selectedSprite = -1;
    states.disabledSprite = sprite;
    button->SetSpriteState(states);
}

}  // namespace hf::game
