/*
 * Turns anchors, pivot, size delta and anchored position into a rectangle in the object's own
 * space and a local position on its Transform. Sizes are not stored: rect() climbs through the
 * parents until one has no RectTransform above it or is a root overlay canvas, then resolves each
 * level on the way down. A value change first takes in any outside move of the Transform, then
 * stores the value, rewrites the local position and marks the component changed. writtenLocal_
 * links the two directions, since a local position that differs from it counts as an outside move.
 * The screen queries at the end build on the world corners.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiScripting.h"

namespace hf::ui {

// Returns null only for a null object; otherwise the call may add a component, even when the
// caller only wants to read.
RectTransform* RectTransform::Of(GameObject* object) {
    if (!object) return nullptr;
    if (auto* rt = object->GetComponent<RectTransform>()) return rt;
    return object->AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform->parent();
    if (!p) return nullptr;
    // The lookup is repeated when the parent or its component version differs from the cached
    // pair. A parent without a RectTransform is cached too, as null.
    const std::uint32_t v = p->gameObject->componentsVersion();
    if (p != cachedParent_ || v != cachedParentVersion_) {
        cachedParent_ = p;
        cachedParentVersion_ = v;
        cachedParentRect_ = p->gameObject->GetComponent<RectTransform>();
    }
    return cachedParentRect_;
}

// A root overlay canvas covers the screen; its rectangle comes from the screen, not its values.
const Canvas* RectTransform::RootOverlayCanvas() const {
    const std::uint32_t v = gameObject->componentsVersion();
    if (v != cachedCanvasVersion_) {
        cachedCanvasVersion_ = v;
        cachedCanvas_ = gameObject->GetComponent<Canvas>();
    }
    const Canvas* c = cachedCanvas_;
    // Only the component lookup is cached. Render mode and root status are read on each call,
    // because they can change without a component being added or removed.
    if (c && c->renderMode == RenderMode::ScreenSpaceOverlay && c->isRootCanvas()) return c;
    return nullptr;
}

Canvas* RectTransform::canvas() const {
    return gameObject->GetComponentInParent<Canvas>();
}

const RectTransform* RectTransform::LaidOutParent() const {
    return RootOverlayCanvas() ? nullptr : parentRect();
}

Rect RectTransform::rect() const {
    if (const RectTransform* p = LaidOutParent()) {
        const Rect pr = p->rect();
        return RectWithin(&pr);
    }
    return RectWithin(nullptr);
}

// Without a parent rectangle the size delta is the whole size. With one, a parent 200 wide,
// anchors 0.25 to 0.75 and a size delta of 20 give 200 * 0.5 + 20 = 120; a pivot of 0.5 then puts
// the left edge at -60.
Rect RectTransform::RectWithin(const Rect* parent) const {
    Vec2 size = sizeDelta_;
    if (const Canvas* c = RootOverlayCanvas()) {
        const float s = c->scaleFactor();
        // Dividing by the scale factor undoes the scale that ApplyLocalPositionWithin puts on the
        // Transform: a 1920 pixel screen at factor 2 is 960 units wide and still covers 1920
        // pixels.
        size = Vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) / s;
    } else if (parent) {
        size = (anchorMax_ - anchorMin_) * parent->size() + sizeDelta_;
    }
    const Vec2 lo = -pivot_ * size;
    return {lo.x, lo.y, size.x, size.y};
}

Vec2 RectTransform::AnchorReference() const {
    const RectTransform* p = parentRect();
    if (!p) return {0, 0};
    const Rect pr = p->rect();
    return AnchorReference(&pr);
}

// The point from which the anchored position is measured: the pivot's fraction of the way between
// the two anchors, in the parent's space. For a parent spanning -100 to 100, anchors 0 to 0.5 and
// pivot 0.5 it is halfway between -100 and 0, so -50.
Vec2 RectTransform::AnchorReference(const Rect* parent) const {
    if (!parent) return {0, 0};
    const Vec2 lo = parent->min() + anchorMin_ * parent->size();
    const Vec2 hi = parent->min() + anchorMax_ * parent->size();
    return lo + (hi - lo) * pivot_;
}

// Const because getters need it too; it changes only the mutable pair. The comparison is exact, so
// writtenLocal_ must hold precisely what was last written or read.
void RectTransform::SyncFromTransform() const {
    const Vec2 local(transform->localPosition());
    if (local != writtenLocal_) {
        anchoredPosition_ = local - AnchorReference();
        writtenLocal_ = local;
    }
}

Vec2 RectTransform::anchoredPosition() const {
    SyncFromTransform();
    return anchoredPosition_;
}

void RectTransform::ApplyLocalPosition() {
    if (const RectTransform* p = LaidOutParent()) {
        const Rect pr = p->rect();
        ApplyLocalPositionWithin(&pr);
        return;
    }
    ApplyLocalPositionWithin(nullptr);
}

void RectTransform::ApplyLocalPositionWithin(const Rect* parent) {
    if (const Canvas* c = RootOverlayCanvas()) {
        const float s = c->scaleFactor();
        const Vec2 screen(static_cast<float>(Screen::width()),
                          static_cast<float>(Screen::height()));
        // The origin sits at the pivot, so this offset brings the canvas's lower-left corner to
        // screen pixel (0, 0).
        const Vec3 pos(screen * pivot_, 0);
        if (transform->localPosition() != pos) transform->SetLocalPosition(pos);
        if (transform->localScale() != Vec3(s, s, 1)) transform->SetLocalScale({s, s, 1});
        if (transform->localRotation() != Quat(1, 0, 0, 0))
            transform->SetLocalRotation({1, 0, 0, 0});
        // Recording the position keeps the next sync from taking the canvas placement for an
        // outside move and overwriting the anchored position.
        writtenLocal_ = Vec2(pos);
        return;
    }
    const Vec2 reference = AnchorReference(parent);
    // As SyncFromTransform, against the rectangle given.
    if (const Vec2 local(transform->localPosition()); local != writtenLocal_) {
        anchoredPosition_ = local - reference;
        writtenLocal_ = local;
    }
    const Vec2 want = reference + anchoredPosition_;
    const Vec3 cur = transform->localPosition();
    // Only x and y come from the rectangle; z stays as set on the Transform. An unchanged position
    // is not written again.
    if (Vec2(cur) != want) transform->SetLocalPosition({want.x, want.y, cur.z});
    writtenLocal_ = want;
}

void RectTransform::SetAnchorMin(const Vec2& v) {
    SetAnchors(v, anchorMax_);
}
void RectTransform::SetAnchorMax(const Vec2& v) {
    SetAnchors(anchorMin_, v);
}

void RectTransform::SetAnchors(const Vec2& min, const Vec2& max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    // Must run before the anchors change: an outside move has to be converted against the
    // reference point that was in force when it happened.
    SyncFromTransform();
    anchorMin_ = min;
    anchorMax_ = max;
    ApplyLocalPosition();
    MarkChanged();
}

void RectTransform::SetPivot(const Vec2& v) {
    if (v == pivot_) return;
    SyncFromTransform();
    pivot_ = v;
    ApplyLocalPosition();
    MarkChanged();
}

void RectTransform::SetAnchoredPosition(const Vec2& v) {
    // Syncing before the comparison matters: after an outside move the stored value is stale, and
    // asking for that same old value would otherwise return without moving anything back.
    SyncFromTransform();
    if (v == anchoredPosition_) return;
    anchoredPosition_ = v;
    ApplyLocalPosition();
    MarkChanged();
}

void RectTransform::SetSizeDelta(const Vec2& v) {
    if (v == sizeDelta_) return;
    SyncFromTransform();
    sizeDelta_ = v;
    ApplyLocalPosition();
    MarkChanged();
}

Vec2 RectTransform::offsetMin() const {
    return anchoredPosition() - sizeDelta_ * pivot_;
}
Vec2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDelta_ * (Vec2(1, 1) - pivot_);
}

// Moves the lower-left corner and leaves the upper-right one in place. With pivot 0.5, size delta
// 100 and position 0 the offset is -50; setting -30 gives d = 20, size delta 80 and position 10,
// so the corners lie at -30 and still at 50.
void RectTransform::SetOffsetMin(const Vec2& v) {
    const Vec2 d = v - offsetMin();
    const Vec2 ap = anchoredPosition();
    SetSizeDelta(sizeDelta_ - d);
    SetAnchoredPosition(ap + d * (Vec2(1, 1) - pivot_));
}

void RectTransform::SetOffsetMax(const Vec2& v) {
    const Vec2 d = v - offsetMax();
    const Vec2 ap = anchoredPosition();
    SetSizeDelta(sizeDelta_ + d);
    // Growing by d about the pivot pushes the lower-left corner out by d * pivot; this shift
    // cancels that.
    SetAnchoredPosition(ap + d * pivot_);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    const RectTransform* p = parentRect();
    const float parentSize = p ? p->rect().size()[i] : 0.0f;
    Vec2 sd = sizeDelta_;
    // Solves the size formula of RectWithin for the size delta. A stretched child of a 200 wide
    // parent needs 150 - 200 = -50 to become 150 wide.
    sd[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(sd);
}

void RectTransform::Set(const Vec2& aMin, const Vec2& aMax, const Vec2& piv, const Vec2& pos,
                        const Vec2& size) {
    // The synced anchored position is replaced below, but the updated writtenLocal_ is needed:
    // otherwise ApplyLocalPosition would see a pending outside move and overwrite the position
    // given here.
    SyncFromTransform();
    anchorMin_ = aMin;
    anchorMax_ = aMax;
    pivot_ = piv;
    sizeDelta_ = size;
    anchoredPosition_ = pos;
    ApplyLocalPosition();
    MarkChanged();
}

void RectTransform::StretchToParent() {
    Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

void RectTransform::GetWorldCorners(Vec3 corners[4]) const {
    const Rect r = rect();
    const glm::mat4 m = transform->localToWorldMatrix();
    // The corners follow the outline, which ContainsScreenPoint relies on when it joins neighbours
    // into edges.
    const Vec2 pts[4] = {
        {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    for (int i = 0; i < 4; ++i) {
        const glm::vec4 w = m * glm::vec4(pts[i], 0, 1);
        corners[i] = Vec3(w);
    }
}

namespace {
// Corners are projected only for a world-space root canvas with a camera. In all other cases,
// including no canvas at all, world x and y are taken as pixels.
void ScreenCorners(const RectTransform& rt, Vec2 out[4]) {
    Vec3 c[4];
    rt.GetWorldCorners(c);
    const Canvas* canvas = rt.canvas();
    const Canvas* root = canvas ? const_cast<Canvas*>(canvas)->rootCanvas() : nullptr;
    const bool world = root && root->renderMode == RenderMode::WorldSpace;
    for (int i = 0; i < 4; ++i) {
        if (world && root->worldCamera) {
            out[i] = Vec2(root->worldCamera->WorldToScreenPoint(c[i]));
        } else {
            out[i] = Vec2(c[i]);
        }
    }
}
}  // namespace

Rect RectTransform::screenRect() const {
    Vec2 c[4];
    ScreenCorners(*this, c);
    Vec2 lo = c[0], hi = c[0];
    for (int i = 1; i < 4; ++i) {
        lo = glm::min(lo, c[i]);
        hi = glm::max(hi, c[i]);
    }
    return Rect::MinMax(lo, hi);
}

bool RectTransform::ContainsScreenPoint(const Vec2& p) const {
    Vec2 c[4];
    ScreenCorners(*this, c);
    // Inside a convex quad when on the same side of all four edges (either winding).
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        const Vec2 a = c[i], b = c[(i + 1) % 4];
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        // A point on the line through an edge, or an edge of zero length, favours neither side, so
        // points on the border count as inside.
        if (cross == 0) continue;
        const int s = cross > 0 ? 1 : -1;
        if (sign == 0) sign = s;
        if (s != sign) return false;
    }
    // The sign stays 0 only when no edge could decide, as when the rectangle has collapsed to a
    // point; the bounds then give the answer.
    return sign != 0 || screenRect().Contains(p);
}

void RectTransform::OnDestroy() {
    // The play area is a global pointer to this component and would dangle if it were left set.
    if (UiScripting::playArea() == this) UiScripting::SetPlayArea(nullptr);
    if (EventSystem* es = EventSystem::current()) es->Forget(gameObject);
}

}  // namespace hf::ui
