/*
 * Scrolls a content rectangle behind a view by shifting its anchored position. Drag and wheel
 * input both end in MoveContent, which limits the shift to the content's edges, while the
 * normalized setters place the content directly from a 0 to 1 fraction. Both paths measure through
 * Bounds, which expresses the content in the view's local space, and both raise onValueChanged
 * only after an actual move.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace hf::ui {

RectTransform* ScrollRect::view() const {
    return viewport ? viewport : RectTransform::Of(gameObject);
}

bool ScrollRect::Bounds(Rect& viewBounds, Rect& contentBounds) const {
    RectTransform* v = view();
    if (!content || !v) return false;
    viewBounds = v->rect();
    Vec3 c[4];
    content->GetWorldCorners(c);
    // Min and max over all four corners keep the box right when the content is rotated or scaled
    // relative to the view.
    Vec2 lo(v->transform->InverseTransformPoint(c[0]));
    Vec2 hi = lo;
    for (int i = 1; i < 4; ++i) {
        const Vec2 p(v->transform->InverseTransformPoint(c[i]));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    contentBounds = Rect::MinMax(lo, hi);
    return true;
}

void ScrollRect::MoveContent(const Vec2& delta) {
    Rect vb, cb;
    if (!Bounds(vb, cb)) return;
    Vec2 d(horizontal ? delta.x : 0.0f, vertical ? delta.y : 0.0f);
    for (int a = 0; a < 2; ++a) {
        const float lo = cb.min()[a] + d[a];
        const float size = cb.size()[a];
        float clamped;
        if (size <= vb.size()[a]) {
            // Content smaller than the view rests at its start: left, or top.
            clamped = a == 0 ? vb.xMin() : vb.yMax() - size;
        } else {
            // Larger content must keep covering the view: with a view from 0 to 100 and content
            // 300 long, its lower edge stays between -200 and 0.
            clamped = std::clamp(lo, vb.max()[a] - size, vb.min()[a]);
        }
        d[a] = clamped - cb.min()[a];
    }
    // Clamping can produce a correction even on an axis that got no delta, so a switched-off axis
    // is zeroed again here.
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    if (d == Vec2(0, 0)) return;
    content->SetAnchoredPosition(content->anchoredPosition() + d);
    onValueChanged.Invoke(normalizedPosition());
}

Vec2 ScrollRect::normalizedPosition() const {
    Rect vb, cb;
    if (!Bounds(vb, cb)) return {0, 0};
    Vec2 out;
    for (int a = 0; a < 2; ++a) {
        const float hidden = cb.size()[a] - vb.size()[a];
        if (hidden <= 0.001f) {
            // With nothing to scroll there is no fraction to compute, so the result is 1 if the
            // content starts below the view's lower edge, else 0.
            out[a] = vb.min()[a] > cb.min()[a] + 0.001f ? 1.0f : 0.0f;
        } else {
            out[a] = (vb.min()[a] - cb.min()[a]) / hidden;
        }
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(const Vec2& p) {
    Rect vb, cb;
    if (!Bounds(vb, cb)) return;
    Vec2 d(0, 0);
    for (int a = 0; a < 2; ++a) {
        const float hidden = cb.size()[a] - vb.size()[a];
        if (hidden <= 0) continue;
        // Inverse of normalizedPosition(): with the view's edge at 0 and 200 hidden, 0.25 puts the
        // content's edge at -50, which reads back as 0.25.
        const float want = vb.min()[a] - std::clamp(p[a], 0.0f, 1.0f) * hidden;
        d[a] = want - cb.min()[a];
    }
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    if (d == Vec2(0, 0)) return;
    content->SetAnchoredPosition(content->anchoredPosition() + d);
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
    const bool h = horizontal;
    // SetNormalizedPosition drops movement on a switched-off axis, so the flag is raised for the
    // call and then restored.
    horizontal = true;
    SetNormalizedPosition({x, normalizedPosition().y});
    horizontal = h;
}
void ScrollRect::SetVerticalNormalizedPosition(float y) {
    const bool v = vertical;
    vertical = true;
    SetNormalizedPosition({normalizedPosition().x, y});
    vertical = v;
}

void ScrollRect::OnDrag(const Vec2& screenDelta) {
    const Canvas* c = view()->canvas();
    // Drags arrive in screen pixels but content moves in canvas units: 30 pixels at scale 2 move
    // it by 15.
    const float s = c ? const_cast<Canvas*>(c)->rootCanvas()->scaleFactor() : 1.0f;
    MoveContent(screenDelta / (s > 0 ? s : 1.0f));
}

// The wheel drives the horizontal axis only when vertical scrolling is off; MoveContent discards
// the y part in that case.
void ScrollRect::OnScroll(float steps) {
    // Wheel up shows what lies above (or to the left): the content moves down (or right).
    MoveContent(Vec2(horizontal && !vertical ? steps : 0.0f, -steps) * scrollSensitivity);
}

std::uint32_t ScrollRect::SettingsHash() const {
    std::uint32_t h = HashCombine(horizontal, vertical);
    // The content's address is the setting: another content object is another layout.
    return HashBytes(&content, sizeof(content), h);  // NOLINT(bugprone-sizeof-expression)
}

}  // namespace hf::ui
