#pragma once
// Tween shortcuts for UI: anchored moves and sizes of rectangles, colour and alpha of images and
// labels, fill amounts. Each targets its component (tween::KillTarget(&image) reaches it) and
// dies with the component's object. Scales use the Transform: hf::DOScale(*rect.transform, ...).
#include "platform/tween/Tween.h"

namespace hf::ui {

class Graphic;
class Image;
class RectTransform;

Tween DOAnchorPos(RectTransform& rect, const Vec2& to, float duration);
Tween DOAnchorPosX(RectTransform& rect, float to, float duration);
Tween DOAnchorPosY(RectTransform& rect, float to, float duration);
Tween DOSizeDelta(RectTransform& rect, const Vec2& to, float duration);
Tween DOColor(Graphic& graphic, const Color& to, float duration);
// Alpha only, the colour's rgb untouched.
Tween DOFade(Graphic& graphic, float to, float duration);
Tween DOFillAmount(Image& image, float to, float duration);
Tween DOScale(RectTransform& rect, float to, float duration);

}  // namespace hf::ui
