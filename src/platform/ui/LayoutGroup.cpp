/*
 * Measures and places the children of a row or column, and fits a rectangle to its content.
 * PreferredSizeOf and a group's preferredSize call each other, so nested groups are measured from
 * the inside out. Arrange writes anchors, size and position on each child that takes part, while
 * Fit changes only its own rectangle. A LayoutElement can override a child's preferred size, set a
 * minimum or take the child out of the layout.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace hf::ui {

namespace {
// Checks the child's own active flag, so children under an inactive parent still count. `rt` is
// non-null whenever this returns true.
bool TakesPart(Transform* child, RectTransform*& rt) {
    if (!child->gameObject->activeSelf()) return false;
    rt = child->gameObject->GetComponent<RectTransform>();
    if (!rt) return false;
    const auto* le = child->gameObject->GetComponent<LayoutElement>();
    return !(le && le->enabled() && le->ignoreLayout);
}

// What the content of a rectangle prefers: its layout group's extent, else its graphic's.
Vec2 ContentPreferred(RectTransform* rt) {
    GameObject* go = rt->gameObject;
    if (auto* g = go->GetComponent<HorizontalOrVerticalLayoutGroup>(); g && g->enabled()) {
        return g->preferredSize();
    }
    if (auto* gr = go->GetComponent<Graphic>(); gr && gr->enabled()) return gr->preferredSize();
    return rt->rect().size();
}
}  // namespace

Vec2 PreferredSizeOf(RectTransform* rt) {
    Vec2 p = ContentPreferred(rt);
    if (const auto* le = rt->gameObject->GetComponent<LayoutElement>(); le && le->enabled()) {
        // A negative value means unset. Minimums come last and win: preferred 50 with minimum 80
        // gives 80.
        if (le->preferredWidth >= 0) p.x = le->preferredWidth;
        if (le->preferredHeight >= 0) p.y = le->preferredHeight;
        if (le->minWidth >= 0) p.x = std::max(p.x, le->minWidth);
        if (le->minHeight >= 0) p.y = std::max(p.y, le->minHeight);
    }
    return p;
}

Vec2 MinSizeOf(RectTransform* rt) {
    Vec2 m(0, 0);
    if (const auto* le = rt->gameObject->GetComponent<LayoutElement>(); le && le->enabled()) {
        // The maximum with zero turns an unset, negative minimum into 0.
        m = glm::max(m, Vec2(le->minWidth, le->minHeight));
    }
    return m;
}

Vec2 HorizontalOrVerticalLayoutGroup::preferredSize() {
    // `a` indexes the main axis and `c` the cross axis of a Vec2, so one body serves both
    // directions: a column has a = 1, c = 0.
    const int a = vertical_ ? 1 : 0, c = 1 - a;
    const bool controlMain = a == 0 ? childControlWidth : childControlHeight;
    const bool controlCross = c == 0 ? childControlWidth : childControlHeight;
    float main = 0, cross = 0;
    int n = 0;
    for (Transform* t : transform->children()) {
        RectTransform* rt = nullptr;
        if (!TakesPart(t, rt)) continue;
        const Vec2 pref = PreferredSizeOf(rt);
        const Vec2 cur = rt->rect().size();
        main += controlMain ? pref[a] : cur[a];
        cross = std::max(cross, controlCross ? pref[c] : cur[c]);
        ++n;
    }
    // Three children 40 wide with spacing 10 and padding 5 on both sides need 120 + 20 + 10 = 150.
    if (n > 1) main += spacing * static_cast<float>(n - 1);
    Vec2 out;
    out[a] = main;
    out[c] = cross;
    return out + Vec2(padding.left + padding.right, padding.top + padding.bottom);
}

void HorizontalOrVerticalLayoutGroup::Arrange() {
    RectTransform* self = RectTransform::Of(gameObject);
    const Rect r = self->rect();
    const int a = vertical_ ? 1 : 0, c = 1 - a;
    const bool controlMain = a == 0 ? childControlWidth : childControlHeight;
    const bool controlCross = c == 0 ? childControlWidth : childControlHeight;
    const bool expandMain = a == 0 ? childForceExpandWidth : childForceExpandHeight;
    const bool expandCross = c == 0 ? childForceExpandWidth : childForceExpandHeight;
    const Vec2 inner = r.size() - Vec2(padding.left + padding.right, padding.top + padding.bottom);
    const float alignMain =
        a == 0 ? HorizontalFactor(childAlignment) : VerticalFactor(childAlignment);
    const float alignCross =
        c == 0 ? HorizontalFactor(childAlignment) : VerticalFactor(childAlignment);

    // First pass: the main-axis total, to know the spare room.
    float total = 0;
    int n = 0;
    for (Transform* t : transform->children()) {
        RectTransform* rt = nullptr;
        if (!TakesPart(t, rt)) continue;
        total += controlMain ? PreferredSizeOf(rt)[a] : rt->rect().size()[a];
        ++n;
    }
    // Also keeps the division by n below off zero.
    if (n == 0) return;
    total += spacing * static_cast<float>(n - 1);
    // When the children need more than the inner size, spare is 0 and they run past the end; they
    // are not shrunk.
    const float spare = std::max(0.0f, inner[a] - total);
    // In a column of inner height 200, two controlled children of 50 with spacing 10 total 110 and
    // leave 90. Expanding adds 45 to each, placing them at 0 and 105; without it, middle alignment
    // starts them at 45.
    const float perChild = expandMain ? spare / static_cast<float>(n) : 0.0f;
    float pos = expandMain ? 0.0f : spare * alignMain;

    const auto& kids = transform->children();
    for (std::size_t k = 0; k < kids.size(); ++k) {
        Transform* t = kids[reverseArrangement ? kids.size() - 1 - k : k];
        RectTransform* rt = nullptr;
        if (!TakesPart(t, rt)) continue;
        const Vec2 pref = PreferredSizeOf(rt);
        const Vec2 cur = rt->rect().size();
        Vec2 size;
        float slot = controlMain ? pref[a] : cur[a];
        size[a] = controlMain ? slot + perChild : slot;
        // A child whose size is not controlled keeps it, and its share becomes empty room within
        // the slot, divided by the alignment.
        const float offsetInSlot = controlMain ? 0.0f : perChild * alignMain;
        if (controlCross) {
            // Without expansion a controlled child is capped at the inner size; an uncontrolled
            // one may exceed it, which makes crossPos zero or negative.
            size[c] = expandCross ? inner[c] : std::min(pref[c], inner[c]);
        } else {
            size[c] = cur[c];
        }
        const float crossPos = (inner[c] - size[c]) * alignCross;
        // Positions measured from the top-left corner, y downwards.
        Vec2 fromTopLeft;
        fromTopLeft[a] = pos + offsetInSlot;
        fromTopLeft[c] = crossPos;
        const Vec2 piv = rt->pivot();
        // Converts the top-left corner to the pivot's position with y upwards. A 100×40 child with
        // a centred pivot at (0, 95) and no padding gets (50, -115).
        const Vec2 ap(padding.left + fromTopLeft.x + piv.x * size.x,
                      -(padding.top + fromTopLeft.y + (1 - piv.y) * size.y));
        // Replaces the child's own anchors: the position and size set next are relative to the
        // parent's top-left corner.
        rt->SetAnchors({0, 1}, {0, 1});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(ap);
        // Advances by the whole slot, including a share the child did not fill.
        pos += slot + perChild + spacing;
    }
}

std::uint32_t HorizontalOrVerticalLayoutGroup::SettingsHash() const {
    std::uint32_t h = HashBytes(&padding, sizeof(padding));
    h = HashBytes(&spacing, sizeof(spacing), h);
    // The alignment takes the low bits and each switch its own bit from 8 up, so switches cannot
    // mask each other: control width with expand height gives 256 + 2048.
    const std::uint32_t flags = static_cast<std::uint32_t>(childAlignment) |
                                childControlWidth << 8 | childControlHeight << 9 |
                                childForceExpandWidth << 10 | childForceExpandHeight << 11 |
                                reverseArrangement << 12;
    return HashCombine(h, flags);
}

void ContentSizeFitter::Fit() {
    RectTransform* rt = RectTransform::Of(gameObject);
    // Leaves out this object's LayoutElement, so its preferred sizes do not affect the fit; only
    // its minimums do, through MinSizeOf.
    const Vec2 pref = ContentPreferred(rt);
    const Vec2 min = MinSizeOf(rt);
    if (horizontalFit != FitMode::Unconstrained) {
        // A minimum fit without an enabled LayoutElement gives 0 and collapses the axis.
        const float w = horizontalFit == FitMode::PreferredSize ? pref.x : min.x;
        if (rt->rect().width != w) rt->SetSizeWithCurrentAnchors(Axis::Horizontal, w);
    }
    if (verticalFit != FitMode::Unconstrained) {
        float h = verticalFit == FitMode::PreferredSize ? pref.y : min.y;
        // A wrapping label grows downwards at the width it was given.
        auto* text = gameObject->GetComponent<Text>();
        // Applies only when the width is not fitted, since a fitted width already matches the
        // preferred size. A layout group on the same object takes precedence, as its extent is
        // already in pref.
        if (verticalFit == FitMode::PreferredSize && horizontalFit == FitMode::Unconstrained &&
            text && text->enabled() && text->wrap() &&
            !gameObject->GetComponent<HorizontalOrVerticalLayoutGroup>()) {
            h = text->HeightForWidth(rt->rect().width);
        }
        if (rt->rect().height != h) rt->SetSizeWithCurrentAnchors(Axis::Vertical, h);
    }
}

std::uint32_t ContentSizeFitter::SettingsHash() const {
    return HashCombine(static_cast<std::uint32_t>(horizontalFit),
                       static_cast<std::uint32_t>(verticalFit));
}

std::uint32_t LayoutElement::SettingsHash() const {
    std::uint32_t h = HashCombine(0, ignoreLayout);
    // Raw values are hashed, so -1 and -2 can give different hashes although both mean unset.
    const float v[6] = {minWidth, minHeight, preferredWidth, preferredHeight, 0, 0};
    return HashBytes(v, sizeof(v), h);
}

}  // namespace hf::ui
