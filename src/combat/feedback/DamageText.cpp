/*
 * Animates one pooled number with two tweens: the font size runs from zero to a target while the
 * anchored y rises by a relative height. The canvas in settingRef supplies the sizes, heights and
 * times, and takes the number back when the rise ends. The enemy and soldier variants share one
 * routine and differ in the settings they read and the pool they return to.
 */
#include "combat/feedback/DamageText.h"

#include "combat/feedback/IngameFloatUICanvas.h"
#include "lifecycle/screens/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

namespace hf::game {

void DamageText::Awake() {
    // A canvas that is already set is kept; otherwise the screen manager's overlay is tried before
    // the singleton.
    if (!settingRef && UIManager::instance) {
        settingRef = dynamic_cast<IngameFloatUICanvas*>(UIManager::instance->inGameFloatUICanvas);
    }
    if (!settingRef) settingRef = IngameFloatUICanvas::instance;
    FindParts();
}

void DamageText::OnEnable() {
    FindParts();
}

void DamageText::OnDisable() {
    fontTween_.Kill();
    floatTween_.Kill();
}

void DamageText::FindParts() {
    if (!myRect) myRect = ui::RectTransform::Of(gameObject);
    if (!damageText) damageText = gameObject->GetComponent<ui::Text>();
}

int DamageText::DrawJitter(bool left) {
    return left ? Random::Range(-20, -10) : Random::Range(10, 20);
}

void DamageText::DoFunction(bool left) {
    if (!settingRef) return;
    const IngameFloatUICanvas& s = *settingRef;
    // The scale multiplies the size and the height but not the times, so a larger screen gives a
    // longer rise in the same time.
    const float k = s.NumberScale();
    Animate(left, s.damageSize * k, s.fontScaleTime, s.fontFloatTime, s.damageHeight * k,
            s.damageFontScaleGraph, false);
}

void DamageText::DoPlayerFunction(bool left) {
    if (!settingRef) return;
    const IngameFloatUICanvas& s = *settingRef;
    const float k = s.NumberScale();
    Animate(left, s.damagePlayerSize * k, s.fontPlayerScaleTime, s.fontPlayerFloatTime,
            s.damagePlayerHeight * k, s.damagePlayerFontScaleGraph, true);
}

void DamageText::Animate(bool left, float size, float scaleTime, float floatTime, float height,
                         Ease ease, bool player) {
    FindParts();
    if (!damageText || !myRect) return;
    // A reused number may still hold its last animation; two live pairs of tweens would fight over
    // the same size and position.
    fontTween_.Kill();
    floatTween_.Kill();
    damageText->SetFontSize(0);
    // The start size is read when the tween starts, so a critical number set to its larger size
    // right after this call grows from there down to the normal size.
    ui::Text* label = damageText;
    fontTween_ = tween::To([label] { return label->fontSize(); },
                           [label](float v) { label->SetFontSize(v); }, size, scaleTime)
                     .SetEase(ease)
                     .SetTarget(label)
                     .SetLink(gameObject);
    const Vec2 at = myRect->anchoredPosition();
    // The jitter, like the size and the rise, grows with the screen.
    const float jitter = static_cast<float>(DrawJitter(left)) * settingRef->NumberScale();
    // A draw of -15 at a scale of 2 moves a number from x = 100 to x = 70. The rise changes only
    // y, so the shift stays.
    myRect->SetAnchoredPosition({at.x + jitter, at.y});
    floatTween_ =
        ui::DOAnchorPosY(*myRect, height, floatTime).SetRelative().OnComplete([this, player] {
            // With no canvas there is no pool to return to, so the number hides itself, which also
            // ends its tweens through OnDisable().
            if (!settingRef) {
                gameObject->SetActive(false);
                return;
            }
            if (player) {
                settingRef->PoolPlayerDamageText(this);
            } else {
                settingRef->PoolDamageText(this);
            }
        });
}

}  // namespace hf::game
