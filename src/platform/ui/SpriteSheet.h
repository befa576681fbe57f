#pragma once
// An RGBA atlas of sprites drawn in code, with helpers to draw anti-aliased shapes into a sprite.
// Sprites are found by index (stable, in the order they were added) or by name. The game sets
// the sheet its images and rich-text icons use with SetCurrent.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Math.h"

namespace hf::ui {

struct SpriteRect {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;  // pixels in the atlas, y down from the top row
    Vec4 uv{0, 0, 1, 1};                      // u0, v0, u1, v1 with v up (GL convention)
    // Nine-slice insets in sprite pixels: left, bottom, right, top. A sliced image keeps these
    // edges at their size and stretches only the middle; all zero draws the sprite whole.
    Vec4 border{0, 0, 0, 0};
    bool HasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};

class SpriteSheet {
  public:
    explicit SpriteSheet(int width = 1024, int height = 1024);

    int width() const { return width_; }
    int height() const { return height_; }
    // Row-major RGBA8, top row first.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    // Reserves a transparent cell for a new sprite; -1 when the atlas is full.
    int Add(std::string_view name, int width, int height);
    int Find(std::string_view name) const;
    // Sets a sprite's nine-slice insets (left, bottom, right, top), each clamped to the sprite
    // and opposite pairs to its size; an unknown index is ignored.
    void SetBorder(int index, Vec4 border);
    int count() const { return static_cast<int>(sprites_.size()); }
    const SpriteRect* Get(int index) const;
    // Whether a sprite has any pixel that is not fully transparent.
    bool HasInk(int index) const;
    std::uint32_t PixelAt(int index, int x, int y) const;  // 0xRRGGBBAA

    // Drawing into sprite `index`, in its own pixel coordinates (origin top-left, y down). Shapes
    // are blended over what is there, with edges anti-aliased over one pixel.
    void FillCircle(int index, Vec2 center, float radius, Color color);
    void StrokeCircle(int index, Vec2 center, float radius, float thickness, Color color);
    void FillRoundedRect(int index, Vec2 min, Vec2 max, float radius, Color color);
    void StrokeRoundedRect(int index, Vec2 min, Vec2 max, float radius, float thickness,
                           Color color);
    // A simple (possibly concave) polygon, even-odd filled.
    void FillPolygon(int index, const std::vector<Vec2>& points, Color color);
    void StrokePolygon(int index, const std::vector<Vec2>& points, float thickness, Color color,
                       bool closed = true);
    void FillRect(int index, Vec2 min, Vec2 max, Color color);
    // A vertical gradient over the sprite's whole cell, multiplied into existing alpha.
    void Shade(int index, Color top, Color bottom);

    // The sheet images and labels draw from (not owned); nullptr when none.
    static const SpriteSheet* current();
    static void SetCurrent(const SpriteSheet* sheet);

  private:
    template <class Coverage>
    void Paint(int index, float x0, float y0, float x1, float y1, Color color, Coverage&& cover);
    void Blend(int px, int py, Color color, float coverage);

    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    std::vector<SpriteRect> sprites_;
    // Shelf packing.
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
};

}  // namespace hf::ui
