/*
 * Packs named sprites into one RGBA byte buffer and rasterises shapes into them. Add reserves a
 * cell and returns the index that the drawing calls take. Each shape gives Paint a bounding box
 * and a function that turns a pixel centre into coverage, mostly from its distance to the outline;
 * Paint clips to the cell and Blend mixes the colour in. Shade skips that path and scales the
 * bytes already there, so it has an effect only after something has been drawn.
 */
#include "platform/ui/SpriteSheet.h"

#include <algorithm>
#include <cmath>

namespace hf::ui {

namespace {
const SpriteSheet* g_current = nullptr;
constexpr int kPadding = 2;  // transparent gutter so filtering never bleeds between sprites

float Saturate(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Signed distance to the outline, negative inside. For a box from 0 to 10 with radius 2, the
// centre gives q = -3 on both axes and a result of -3 - 2 = -5.
float RoundedRectDistance(Vec2 p, Vec2 min, Vec2 max, float radius) {
    const Vec2 c = (min + max) * 0.5f;
    const Vec2 half = (max - min) * 0.5f;
    // A radius above half the shorter side would make the corner arcs overlap; capped, it gives a
    // pill shape.
    radius = std::min(radius, std::min(half.x, half.y));
    const Vec2 q = glm::abs(p - c) - half + Vec2(radius);
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // Clamping t measures to the nearer end beyond the segment. Two equal points would divide by
    // zero, so they count as a single point.
    const float t = len2 > 0 ? Saturate(glm::dot(p - a, ab) / len2) : 0.0f;
    return glm::length(p - (a + ab * t));
}

// Even-odd test: flips for every edge that a ray from p towards larger x crosses. Comparing both
// ends with the same strict > counts a shared corner once and skips horizontal edges, so the
// division never sees a zero height.
bool InsidePolygon(Vec2 p, const std::vector<Vec2>& pts) {
    bool inside = false;
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const Vec2 a = pts[i], b = pts[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}
}  // namespace

// The pixel buffer is sized from the clamped members, which are declared before it and so are set
// first. Its zero bytes make every new cell transparent.
SpriteSheet::SpriteSheet(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0) {}

const SpriteSheet* SpriteSheet::current() {
    return g_current;
}
void SpriteSheet::SetCurrent(const SpriteSheet* sheet) {
    g_current = sheet;
}

// Fills shelves from left to right, each as high as its tallest sprite, and never returns to a
// closed one. On a sheet 1024 wide, sprites of 100 take 102 each, so ten fit (1020) and the
// eleventh opens a new shelf. Names are not checked for duplicates.
int SpriteSheet::Add(std::string_view name, int w, int h) {
    if (w <= 0 || h <= 0 || w + kPadding > width_) return -1;
    if (shelfX_ + w + kPadding > width_) {
        shelfY_ += shelfH_;
        shelfX_ = 0;
        shelfH_ = 0;
    }
    if (shelfY_ + h + kPadding > height_) return -1;
    SpriteRect r;
    r.name = std::string(name);
    // Half the padding lies on each side, so a sprite sits one pixel inside its cell and two from
    // its neighbour.
    r.x = shelfX_ + kPadding / 2;
    r.y = shelfY_ + kPadding / 2;
    r.width = w;
    r.height = h;
    // For a sheet 100 high, a sprite at y = 1 with height 20 gets v from 1 - 0.21 = 0.79 to 1 -
    // 0.01 = 0.99.
    const float W = static_cast<float>(width_), H = static_cast<float>(height_);
    // v grows upwards while rows grow downwards: the sprite's bottom row has the smaller v.
    r.uv = {static_cast<float>(r.x) / W, 1.0f - static_cast<float>(r.y + h) / H,
            static_cast<float>(r.x + w) / W, 1.0f - static_cast<float>(r.y) / H};
    shelfX_ += w + kPadding;
    shelfH_ = std::max(shelfH_, h + kPadding);
    sprites_.push_back(std::move(r));
    return static_cast<int>(sprites_.size()) - 1;
}

int SpriteSheet::Find(std::string_view name) const {
    // Linear search; with duplicate names the sprite added first is found.
    for (std::size_t i = 0; i < sprites_.size(); ++i) {
        if (sprites_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

void SpriteSheet::SetBorder(int index, Vec4 border) {
    if (index < 0 || index >= count()) return;
    SpriteRect& s = sprites_[static_cast<std::size_t>(index)];
    const auto w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    // Negative insets become zero first, so the sums below are true widths. Left 30 and right 10
    // on a sprite 20 wide are scaled by 20 / 40 to 15 and 5.
    border = glm::max(border, Vec4(0));
    // Insets wider than the sprite would cross over; they shrink in proportion.
    if (border.x + border.z > w)
        border *= Vec4(w / (border.x + border.z), 1, w / (border.x + border.z), 1);
    if (border.y + border.w > h)
        border *= Vec4(1, h / (border.y + border.w), 1, h / (border.y + border.w));
    s.border = border;
}

// The pointer holds only until the next Add, which may move the vector's storage.
const SpriteRect* SpriteSheet::Get(int index) const {
    if (index < 0 || index >= count()) return nullptr;
    return &sprites_[static_cast<std::size_t>(index)];
}

std::uint32_t SpriteSheet::PixelAt(int index, int x, int y) const {
    const SpriteRect* r = Get(index);
    // Outside the sprite the result is 0, the same as a fully transparent black pixel.
    if (!r || x < 0 || y < 0 || x >= r->width || y >= r->height) return 0;
    const std::size_t o = (static_cast<std::size_t>(r->y + y) * static_cast<std::size_t>(width_) +
                           static_cast<std::size_t>(r->x + x)) *
                          4;
    // Red lands in the top byte and alpha in the lowest, which is the byte HasInk masks out.
    return static_cast<std::uint32_t>(pixels_[o]) << 24 |
           static_cast<std::uint32_t>(pixels_[o + 1]) << 16 |
           static_cast<std::uint32_t>(pixels_[o + 2]) << 8 | pixels_[o + 3];
}

bool SpriteSheet::HasInk(int index) const {
    const SpriteRect* r = Get(index);
    if (!r) return false;
    for (int y = 0; y < r->height; ++y) {
        for (int x = 0; x < r->width; ++x) {
            if (PixelAt(index, x, y) & 0xFF) return true;
        }
    }
    return false;
}

// Takes atlas coordinates and does not check them; Paint has already clipped to the cell.
void SpriteSheet::Blend(int px, int py, Color c, float coverage) {
    const float a = Saturate(c.a * coverage);
    if (a <= 0) return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(py) * static_cast<std::size_t>(width_) +
                                static_cast<std::size_t>(px)) *
                               4];
    // Straight-alpha "over".
    const float da = p[3] / 255.0f;
    // Colours are weighted by alpha and divided by the result, since the bytes are not
    // premultiplied. White at coverage 0.5 over opaque black gives grey 128 with alpha 255; over
    // an empty pixel it stays white 255 with alpha 128.
    const float outA = a + da * (1 - a);
    const float src[3] = {c.r, c.g, c.b};
    for (int k = 0; k < 3; ++k) {
        const float d = p[k] / 255.0f;
        const float v = outA > 0 ? (src[k] * a + d * da * (1 - a)) / outA : 0.0f;
        p[k] = static_cast<std::uint8_t>(std::lround(Saturate(v) * 255));
    }
    p[3] = static_cast<std::uint8_t>(std::lround(Saturate(outA) * 255));
}

// Grows the box by a pixel to hold the soft edge, then clips it to the cell so that no shape
// spills into a neighbour. A span from 2.5 to 7.5 visits columns 1 to 8. Coverage is sampled at
// pixel centres, hence the added 0.5.
template <class Coverage>
void SpriteSheet::Paint(int index, float x0, float y0, float x1, float y1, Color color,
                        Coverage&& cover) {
    const SpriteRect* r = Get(index);
    if (!r) return;
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    const int ix1 = std::min(r->width, static_cast<int>(std::ceil(x1)) + 1);
    const int iy1 = std::min(r->height, static_cast<int>(std::ceil(y1)) + 1);
    for (int y = iy0; y < iy1; ++y) {
        for (int x = ix0; x < ix1; ++x) {
            const float c = cover(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
            if (c > 0) Blend(r->x + x, r->y + y, color, c);
        }
    }
}

// Coverage falls from 1 to 0 across the edge: with radius 5, a distance of 4.5 gives 1, 5 gives
// 0.5 and 5.5 gives 0.
void SpriteSheet::FillCircle(int index, Vec2 c, float radius, Color color) {
    Paint(index, c.x - radius, c.y - radius, c.x + radius, c.y + radius, color,
          [&](Vec2 p) { return Saturate(radius - glm::length(p - c) + 0.5f); });
}

// The stroke is centred on the radius: radius 10 with thickness 4 covers distances from 8 to 12.
void SpriteSheet::StrokeCircle(int index, Vec2 c, float radius, float t, Color color) {
    const float o = radius + t * 0.5f;
    Paint(index, c.x - o, c.y - o, c.x + o, c.y + o, color, [&](Vec2 p) {
        return Saturate(t * 0.5f - std::abs(glm::length(p - c) - radius) + 0.5f);
    });
}

void SpriteSheet::FillRoundedRect(int index, Vec2 min, Vec2 max, float radius, Color color) {
    Paint(index, min.x, min.y, max.x, max.y, color,
          [&](Vec2 p) { return Saturate(0.5f - RoundedRectDistance(p, min, max, radius)); });
}

void SpriteSheet::StrokeRoundedRect(int index, Vec2 min, Vec2 max, float radius, float t,
                                    Color color) {
    // Only half the thickness lies outside the outline; the rest of the wider box gets zero
    // coverage and is skipped.
    Paint(index, min.x - t, min.y - t, max.x + t, max.y + t, color, [&](Vec2 p) {
        return Saturate(t * 0.5f - std::abs(RoundedRectDistance(p, min, max, radius)) + 0.5f);
    });
}

void SpriteSheet::FillRect(int index, Vec2 min, Vec2 max, Color color) {
    FillRoundedRect(index, min, max, 0, color);
}

void SpriteSheet::FillPolygon(int index, const std::vector<Vec2>& pts, Color color) {
    if (pts.size() < 3) return;
    Vec2 lo = pts[0], hi = pts[0];
    for (const Vec2& p : pts) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    Paint(index, lo.x, lo.y, hi.x, hi.y, color, [&](Vec2 p) {
        float d = 1e9f;
        for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            d = std::min(d, SegmentDistance(p, pts[j], pts[i]));
        }
        // The edge distance has no sign, so the inside test supplies it: 0.25 inside gives
        // coverage 0.75, and 0.25 outside gives 0.25.
        return Saturate(InsidePolygon(p, pts) ? 0.5f + d : 0.5f - d);
    });
}

void SpriteSheet::StrokePolygon(int index, const std::vector<Vec2>& pts, float t, Color color,
                                bool closed) {
    if (pts.size() < 2) return;
    Vec2 lo = pts[0], hi = pts[0];
    for (const Vec2& p : pts) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    Paint(index, lo.x - t, lo.y - t, hi.x + t, hi.y + t, color, [&](Vec2 p) {
        // Taking the nearest segment paints each pixel once, so a translucent stroke does not
        // darken where segments meet, and the joints come out round.
        float d = 1e9f;
        for (std::size_t i = 1; i < pts.size(); ++i)
            d = std::min(d, SegmentDistance(p, pts[i - 1], pts[i]));
        if (closed) d = std::min(d, SegmentDistance(p, pts.back(), pts.front()));
        return Saturate(t * 0.5f - d + 0.5f);
    });
}

// Multiplies colour as well as alpha, so white shapes take on the gradient while empty pixels stay
// empty. Calls add up: a second one scales the already scaled bytes. A sprite one row high uses
// the top colour, which avoids dividing by zero.
void SpriteSheet::Shade(int index, Color top, Color bottom) {
    const SpriteRect* r = Get(index);
    if (!r) return;
    for (int y = 0; y < r->height; ++y) {
        const float t =
            r->height > 1 ? static_cast<float>(y) / static_cast<float>(r->height - 1) : 0.0f;
        const Color c = Color::Lerp(top, bottom, t);
        for (int x = 0; x < r->width; ++x) {
            std::uint8_t* p =
                &pixels_[(static_cast<std::size_t>(r->y + y) * static_cast<std::size_t>(width_) +
                          static_cast<std::size_t>(r->x + x)) *
                         4];
            p[0] = static_cast<std::uint8_t>(std::lround(p[0] * Saturate(c.r)));
            p[1] = static_cast<std::uint8_t>(std::lround(p[1] * Saturate(c.g)));
            p[2] = static_cast<std::uint8_t>(std::lround(p[2] * Saturate(c.b)));
            p[3] = static_cast<std::uint8_t>(std::lround(p[3] * Saturate(c.a)));
        }
    }
}

}  // namespace hf::ui
