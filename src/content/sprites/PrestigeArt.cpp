// The prestige scene's landscape: a sky that deepens upwards, a soft sun, a cloud, a line of far
// hills and the field the gems land on. The sky, hills and field are stretched across the screen
// at every size, so they are drawn as soft shapes that read at any width.
#include <cmath>
#include <vector>

#include "content/sprites/SpriteArt.h"
#include "platform/core/Math.h"

namespace hf::game {
namespace {

using ui::SpriteSheet;

void Sky(SpriteSheet& s, int i) {
    const ui::SpriteRect* r = s.Get(i);
    const float w = static_cast<float>(r->width), h = static_cast<float>(r->height);
    s.FillRect(i, {0, 0}, {w, h}, Color::White());
    // Deep blue overhead to a pale, warm haze at the horizon.
    s.Shade(i, Rgb(38, 104, 196), Rgb(206, 230, 246));
}

void Sun(SpriteSheet& s, int i) {
    const float c = static_cast<float>(s.Get(i)->width) * 0.5f, k = c / 64;
    for (int ring = 6; ring >= 1; --ring) {
        const float radius = (20 + static_cast<float>(ring) * 7) * k;
        s.FillCircle(i, {c, c}, radius, Color(1, 0.97f, 0.8f, 0.09f));
    }
    s.FillCircle(i, {c, c}, 22 * k, Rgb(255, 248, 215));
}

// A heap of round puffs with a flat, shaded underside, drawn on a 256-wide plan and scaled to the
// sprite's cell.
void Cloud(SpriteSheet& s, int i) {
    const float k = static_cast<float>(s.Get(i)->width) / 256;
    const struct {
        float x, y, r;
    } puffs[] = {{52, 74, 32}, {92, 56, 40}, {138, 50, 44}, {180, 66, 34}, {214, 80, 24}};
    const Color shadow = Rgb(196, 212, 232), light = Rgb(255, 255, 255);
    for (const auto& p : puffs) s.FillCircle(i, {p.x * k, (p.y + 6) * k}, p.r * k, shadow);
    s.FillRoundedRect(i, {26 * k, 78 * k}, {234 * k, 110 * k}, 16 * k, shadow);
    for (const auto& p : puffs) s.FillCircle(i, {p.x * k, p.y * k}, (p.r - 3) * k, light);
    s.FillRoundedRect(i, {32 * k, 74 * k}, {226 * k, 100 * k}, 13 * k, light);
}

// Two rows of rolling hills, the far one paler in the haze.
void Hills(SpriteSheet& s, int i) {
    const ui::SpriteRect* r = s.Get(i);
    const float w = static_cast<float>(r->width), h = static_cast<float>(r->height);
    auto ridge = [&](float base, float amp, float phase, float waves, Color c) {
        std::vector<Vec2> pts;
        pts.push_back({0, h});
        for (int k = 0; k <= 64; ++k) {
            const float x = w * static_cast<float>(k) / 64;
            const float a = phase + waves * 2 * kPi * static_cast<float>(k) / 64;
            const float y = base - amp * (0.6f * std::sin(a) + 0.4f * std::sin(a * 2.3f + 1.1f));
            pts.push_back({x, y});
        }
        pts.push_back({w, h});
        s.FillPolygon(i, pts, c);
    };
    ridge(h * 0.45f, h * 0.3f, 0.4f, 2.0f, Rgb(150, 186, 196));
    ridge(h * 0.72f, h * 0.22f, 2.1f, 3.0f, Rgb(96, 150, 110));
}

// Grass in bands that darken towards the viewer, with a lit edge at the horizon and a dirt track.
void Field(SpriteSheet& s, int i) {
    const ui::SpriteRect* r = s.Get(i);
    const float w = static_cast<float>(r->width), h = static_cast<float>(r->height);
    const int bands = 6;
    for (int b = 0; b < bands; ++b) {
        const float t = static_cast<float>(b) / (bands - 1);
        const Color c = Color::Lerp(Rgb(112, 172, 78), Rgb(58, 118, 48), t);
        const float y0 = h * static_cast<float>(b) / bands;
        s.FillRect(i, {0, y0}, {w, h}, c);
    }
    s.FillRect(i, {0, 0}, {w, h * 0.06f}, Rgb(150, 200, 100));
    s.FillPolygon(i,
                  {{w * 0.44f, h * 0.06f}, {w * 0.52f, h * 0.06f}, {w * 0.66f, h}, {w * 0.3f, h}},
                  Rgb(170, 140, 95));
    s.FillPolygon(i,
                  {{w * 0.46f, h * 0.06f}, {w * 0.5f, h * 0.06f}, {w * 0.58f, h}, {w * 0.38f, h}},
                  Rgb(192, 162, 112));
}

}  // namespace

// Small cells: the sheet is nearly full, and these pictures are soft shapes that read when
// stretched.
bool BuildPrestigeArt(SpriteSheet& sheet) {
    int i = sheet.Add("sky", 8, 128);
    if (i != kSpriteSky) return false;
    Sky(sheet, i);
    i = sheet.Add("sun", 96, 96);
    if (i != kSpriteSun) return false;
    Sun(sheet, i);
    i = sheet.Add("cloud", 160, 80);
    if (i != kSpriteCloud) return false;
    Cloud(sheet, i);
    i = sheet.Add("hills", 128, 64);
    if (i != kSpriteHills) return false;
    Hills(sheet, i);
    i = sheet.Add("field", 64, 64);
    if (i != kSpriteField) return false;
    Field(sheet, i);
    return true;
}

}  // namespace hf::game
