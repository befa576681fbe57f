#pragma once
// The rectangle of a UI object, kept beside its Transform. The rectangle is placed inside the
// parent's rectangle by anchors (fractions of the parent), a pivot (fraction of itself), an
// anchored position (pivot offset from the anchor reference point) and a size delta (size beyond
// the anchors' span). The Transform keeps rotation and scale and receives the local position that
// these values give, so moving the Transform directly (tweens of local position) also works:
// the anchored position follows it.
#include "platform/ui/UiTypes.h"

namespace hf {
class GameObject;
}

namespace hf::ui {

class Canvas;

class RectTransform : public UiBehaviour {
  public:
    // The object's RectTransform, added when missing (every UI object has one).
    static RectTransform* Of(GameObject* object);

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition() const;
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(const Vec2& v);
    void SetAnchorMax(const Vec2& v);
    void SetAnchors(const Vec2& min, const Vec2& max);
    void SetPivot(const Vec2& v);
    void SetAnchoredPosition(const Vec2& v);
    void SetAnchoredPositionX(float x) { SetAnchoredPosition({x, anchoredPosition().y}); }
    void SetAnchoredPositionY(float y) { SetAnchoredPosition({anchoredPosition().x, y}); }
    void SetSizeDelta(const Vec2& v);
    // Lower-left corner relative to the lower-left anchor, and upper-right corner relative to the
    // upper-right anchor (left/bottom and right/top offsets of a stretched rectangle).
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(const Vec2& v);
    void SetOffsetMax(const Vec2& v);
    // Size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Convenience for builders: anchors, pivot, position and size in one call.
    void Set(const Vec2& anchorMin, const Vec2& anchorMax, const Vec2& pivot,
             const Vec2& anchoredPosition, const Vec2& sizeDelta);
    // Stretch over the whole parent with no offsets.
    void StretchToParent();

    // The rectangle in the object's own space (origin at the pivot), from the current values.
    Rect rect() const;
    // World corners: lower-left, upper-left, upper-right, lower-right. For screen-space canvases
    // world space is screen pixels.
    void GetWorldCorners(Vec3 corners[4]) const;
    // Axis-aligned screen bounds of the world corners (screen-space canvases; world-space
    // canvases project through their camera when they have one).
    Rect screenRect() const;
    // Whether a screen point lies inside the (possibly rotated) rectangle.
    bool ContainsScreenPoint(const Vec2& screen) const;

    RectTransform* parentRect() const;
    // The nearest canvas above (or on) this object.
    Canvas* canvas() const;

    // Layout writes the Transform's local position from the values above.
    void ApplyLocalPosition();
    // The same two, given the rectangle of the parent's RectTransform (nullptr: it has none).
    // Layout walks down the tree and knows it already; looking it up climbs to the root.
    Rect RectWithin(const Rect* parent) const;
    void ApplyLocalPositionWithin(const Rect* parent);
    void OnDestroy() override;

  private:
    // The parent's RectTransform when this rectangle depends on it (not on a root overlay
    // canvas, which covers the screen).
    const RectTransform* LaidOutParent() const;
    Vec2 AnchorReference() const;
    Vec2 AnchorReference(const Rect* parent) const;
    void SyncFromTransform() const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    mutable Vec2 anchoredPosition_{0, 0};
    // The local position this rect last wrote; a different one was set through the Transform.
    mutable Vec2 writtenLocal_{0, 0};
    // Lookups cached against the objects' component versions: layout asks for the parent's and
    // the own canvas's rectangle many times a frame.
    const Canvas* RootOverlayCanvas() const;
    mutable const Transform* cachedParent_ = nullptr;
    mutable RectTransform* cachedParentRect_ = nullptr;
    mutable std::uint32_t cachedParentVersion_ = ~0u;
    mutable const Canvas* cachedCanvas_ = nullptr;
    mutable std::uint32_t cachedCanvasVersion_ = ~0u;
};

}  // namespace hf::ui
