/*
 * Keeps a graphic's colour and state tint, reporting only real changes, and looks up its rectangle
 * once, on first use.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace hf::ui {

void Graphic::SetColor(const Color& c) {
    if (c == color_) return;
    color_ = c;
    MarkChanged();
}

void Graphic::SetStateTint(const Color& c) {
    if (c == tint_) return;
    tint_ = c;
    MarkChanged();
}

RectTransform* Graphic::rectTransform() {
    if (!rect_) rect_ = RectTransform::Of(gameObject);
    return rect_;
}

}  // namespace hf::ui
