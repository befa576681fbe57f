#pragma once
// Small value types shared by the UI toolkit.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hf::ui {

// An axis-aligned rectangle: x, y is the lower-left corner (y up).
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(const Vec2& p) const {
        return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax();
    }
    bool operator==(const Rect&) const = default;
    static Rect MinMax(const Vec2& lo, const Vec2& hi) {
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    Rect Intersect(const Rect& o) const;
};

// Where content sits inside its rectangle (labels, layout groups).
enum class TextAnchor : std::uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
// 0 left/top, 0.5 centre, 1 right/bottom.
inline float HorizontalFactor(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
inline float VerticalFactor(TextAnchor a) {
    // The anchor's row: the whole part of the division is the point.
    return static_cast<float>(static_cast<int>(a) / 3) * 0.5f;  // NOLINT(bugprone-integer-division)
}

enum class Axis : std::uint8_t { Horizontal, Vertical };

// Base of every toolkit component. `version()` grows on every change that can alter layout or
// what is drawn, so the UI system re-lays out and redraws only when one of them moved.
class UiBehaviour : public Component {
  public:
    UiBehaviour() { SetFamily(ComponentFamily::Ui); }
    std::uint32_t version() const { return version_; }
    // Toolkit components that only show something (rects, images, labels, layouts) are passive:
    // pointer events bubble past them to the nearest object that handles input.
    virtual bool handlesPointer() const { return false; }
    // Folds settings held in public fields into the change check.
    virtual std::uint32_t SettingsHash() const { return 0; }
    void MarkChanged() { ++version_; }

  private:
    std::uint32_t version_ = 1;
};

// FNV-style folding of plain values for change checks.
inline std::uint32_t HashCombine(std::uint32_t h, std::uint32_t v) {
    return (h ^ v) * 16777619u;
}
std::uint32_t HashBytes(const void* data, std::size_t size, std::uint32_t h = 2166136261u);

}  // namespace hf::ui
