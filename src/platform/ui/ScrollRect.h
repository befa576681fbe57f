#pragma once
// A scroll view: the content rectangle moves inside the viewport when dragged or scrolled with
// the wheel, and stays within the viewport's bounds. Put a RectMask2D on the viewport to clip.
// Normalized positions are 0 at the left/bottom end and 1 at the right/top end.
#include "platform/ui/UiEvent.h"
#include "platform/ui/UiTypes.h"

namespace hf::ui {

class RectTransform;

class ScrollRect : public UiBehaviour {
  public:
    RectTransform* content = nullptr;
    // Defaults to this object's rectangle.
    RectTransform* viewport = nullptr;
    bool horizontal = false;
    bool vertical = true;
    // Canvas units per wheel step.
    float scrollSensitivity = 40;
    UiEvent<Vec2> onValueChanged;

    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(const Vec2& p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);

    // Event system calls: a drag of `screenDelta` pixels, a wheel movement of `steps`.
    void OnDrag(const Vec2& screenDelta);
    void OnScroll(float steps);
    // Moves the content by canvas units on the enabled axes, kept inside the bounds.
    void MoveContent(const Vec2& delta);

    bool handlesPointer() const override { return true; }
    std::uint32_t SettingsHash() const override;

  private:
    RectTransform* view() const;
    // Content and viewport bounds in the viewport's space.
    bool Bounds(Rect& viewBounds, Rect& contentBounds) const;
};

// Clips the drawing and the pointer hits of its descendants to its rectangle.
class RectMask2D : public UiBehaviour {};

}  // namespace hf::ui
