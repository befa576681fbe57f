/*
 * Builds tweens that read a component's current value through one lambda and write each step
 * through another, using the component's own setters. The lambdas capture the component's address,
 * so nearly every shortcut passes its tween through Own to tie it to that component; DOScale
 * forwards to the Transform version instead.
 */
#include "platform/ui/UiTweens.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace hf::ui {

namespace {
// The target lets the tween be found by component. The link ends it with the object, without which
// the lambdas could write through a dangling pointer.
Tween Own(Tween t, Component& c) {
    t.SetTarget(&c).SetLink(c.gameObject);
    return t;
}
}  // namespace

Tween DOAnchorPos(RectTransform& r, const Vec2& to, float duration) {
    RectTransform* p = &r;
    return Own(tween::To([p] { return p->anchoredPosition(); },
                         [p](Vec2 v) { p->SetAnchoredPosition(v); }, to, duration),
               r);
}
Tween DOAnchorPosX(RectTransform& r, float to, float duration) {
    // Reads and writes x alone, so a y tween can run on the same rectangle at the same time.
    RectTransform* p = &r;
    return Own(tween::To([p] { return p->anchoredPosition().x; },
                         [p](float v) { p->SetAnchoredPositionX(v); }, to, duration),
               r);
}
Tween DOAnchorPosY(RectTransform& r, float to, float duration) {
    RectTransform* p = &r;
    return Own(tween::To([p] { return p->anchoredPosition().y; },
                         [p](float v) { p->SetAnchoredPositionY(v); }, to, duration),
               r);
}
Tween DOSizeDelta(RectTransform& r, const Vec2& to, float duration) {
    RectTransform* p = &r;
    return Own(tween::To([p] { return p->sizeDelta(); }, [p](Vec2 v) { p->SetSizeDelta(v); }, to,
                         duration),
               r);
}
Tween DOColor(Graphic& g, const Color& to, float duration) {
    Graphic* p = &g;
    return Own(
        tween::To([p] { return p->color(); }, [p](Color c) { p->SetColor(c); }, to, duration), g);
}
Tween DOFade(Graphic& g, float to, float duration) {
    Graphic* p = &g;
    return Own(
        tween::To([p] { return p->alpha(); }, [p](float a) { p->SetAlpha(a); }, to, duration), g);
}
Tween DOFillAmount(Image& i, float to, float duration) {
    Image* p = &i;
    return Own(tween::To([p] { return p->fillAmount(); }, [p](float f) { p->SetFillAmount(f); }, to,
                         duration),
               i);
}
Tween DOScale(RectTransform& r, float to, float duration) {
    // Skips Own, so the target and link are whatever hf::DOScale sets.
    return hf::DOScale(*r.transform, to, duration);
}

}  // namespace hf::ui
