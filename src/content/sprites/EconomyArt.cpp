// The idle economy's pictures: the prestige panel and its aircraft, the four gold pack tiers of
// the store and the settings switches.
#include <cmath>
#include <string>
#include <vector>

#include "content/sprites/SpriteArt.h"
#include "platform/core/Math.h"

namespace hf::game {
namespace {

using ui::SpriteSheet;

// Layers go from back to front. The purple face sits 5 pixels inside the gold one, which leaves
// the gold showing as a rim, and a faint white sheen covers the upper part.
void PrestigePanel(SpriteSheet& s, int i) {
    s.FillRoundedRect(i, {2, 2}, {126, 126}, 18, Rgb(250, 200, 70));
    s.FillRoundedRect(i, {7, 7}, {121, 121}, 14, Rgb(70, 30, 120));
    s.FillRoundedRect(i, {12, 12}, {116, 50}, 10, Color(1, 1, 1, 0.10f));
}

// A twin-prop cargo aircraft seen from the side, nose to the right, in a 256 x 128 cell: a
// shaded fuselage with the prestige purple along it, a high wing with two engines, an upswept tail
// and the open cargo hatch under the belly that the gems fall from.
void Plane(SpriteSheet& s, int i) {
    const Color light = Rgb(244, 246, 250), body = Rgb(214, 220, 232), belly = Rgb(160, 170, 190);
    const Color edge = Rgb(70, 78, 100), stripe = Rgb(118, 56, 196), glass = Rgb(60, 100, 160);
    // Tail fin and tail plane behind the fuselage.
    s.FillPolygon(i, {{18, 8}, {50, 8}, {86, 58}, {40, 58}}, edge);
    s.FillPolygon(i, {{22, 12}, {48, 12}, {80, 56}, {44, 56}}, body);
    s.FillPolygon(i, {{26, 14}, {42, 14}, {50, 26}, {32, 26}}, stripe);
    // Fuselage: outline, belly shade, lit upper half.
    s.FillPolygon(
        i, {{30, 50}, {208, 50}, {238, 62}, {248, 76}, {238, 92}, {200, 100}, {84, 100}, {40, 74}},
        edge);
    s.FillPolygon(
        i, {{34, 53}, {206, 53}, {235, 64}, {244, 76}, {235, 89}, {199, 97}, {86, 97}, {44, 73}},
        belly);
    s.FillPolygon(i, {{34, 53}, {206, 53}, {235, 64}, {242, 72}, {60, 72}}, body);
    s.FillPolygon(i, {{40, 55}, {204, 55}, {226, 62}, {60, 62}}, light);
    s.FillPolygon(i, {{56, 74}, {236, 74}, {238, 79}, {64, 79}}, stripe);
    // Cockpit glass and cabin windows.
    s.FillPolygon(i, {{212, 58}, {232, 64}, {238, 71}, {214, 71}}, glass);
    for (int w = 0; w < 7; ++w) {
        const float x = 112 + static_cast<float>(w) * 13;
        s.FillCircle(i, {x, 65}, 3.6f, glass);
    }
    // The open cargo hatch.
    s.FillRoundedRect(i, {134, 94}, {166, 104}, 3, edge);
    s.FillRoundedRect(i, {137, 96}, {163, 102}, 2, Rgb(30, 30, 40));
    // Tail plane, wing, engines and their spinning propellers.
    s.FillPolygon(i, {{14, 52}, {60, 52}, {56, 60}, {8, 60}}, edge);
    s.FillPolygon(i, {{17, 54}, {57, 54}, {54, 58}, {12, 58}}, body);
    s.FillRoundedRect(i, {88, 40}, {196, 50}, 5, edge);
    s.FillRoundedRect(i, {90, 42}, {194, 48}, 3, body);
    for (const float x : {118.0f, 164.0f}) {
        s.FillRoundedRect(i, {x - 8, 44}, {x + 30, 60}, 7, edge);
        s.FillRoundedRect(i, {x - 6, 46}, {x + 28, 58}, 6, body);
        s.FillRoundedRect(i, {x + 28, 48}, {x + 34, 56}, 2, Rgb(90, 90, 100));
        s.FillRoundedRect(i, {x + 33, 28}, {x + 37, 76}, 2, Color(0.25f, 0.27f, 0.32f, 0.35f));
    }
}

// A pile of coins that grows with the tier, on a coloured card face.
void GoldTier(SpriteSheet& s, int i, int tier) {
    // The tier indexes this array directly, so it must be 0 to 3.
    const Color backs[4] = {Rgb(70, 120, 200), Rgb(60, 160, 110), Rgb(160, 80, 200),
                            Rgb(220, 120, 40)};
    s.FillRoundedRect(i, {2, 2}, {94, 94}, 14, backs[tier]);
    s.FillCircle(i, {48, 40}, 34, Color(1, 1, 1, 0.12f));
    // Tiers 0 to 3 give 1, 3, 5 and 7 coins, so there is one middle coin and the rest form pairs.
    const int coins = 1 + tier * 2;
    // Counting down draws coin 0, the lowest and middle one, last and so in front of the pile.
    for (int c = coins - 1; c >= 0; --c) {
        // Integer division puts odd coins to the right and even ones to the left in widening
        // steps: coins 0 to 4 land at x 48, 59, 37, 70 and 26. Coins 5 and 6 at 81 and 15, with
        // radius 15, just reach the edges of the 96-pixel cell, so more coins or wider steps would
        // spill over.
        const float x = 48 + (c % 2 ? 1.0f : -1.0f) * static_cast<float>((c + 1) / 2) * 11;
        const float y = 66 - static_cast<float>(c / 2) * 7 - static_cast<float>(c % 3) * 3;
        s.FillCircle(i, {x, y}, 15, Rgb(190, 130, 20));
        s.FillCircle(i, {x, y - 2}, 13, Rgb(255, 205, 50));
        s.StrokeCircle(i, {x, y - 2}, 8, 2, Rgb(210, 150, 25));
    }
    if (tier == 3) {
        std::vector<Vec2> star;
        for (int k = 0; k < 10; ++k) {
            // Subtracting a quarter turn puts the first long point straight up, at (72, 8); ten
            // alternating radii make five points.
            const float a = static_cast<float>(k) * kPi / 5 - kPi / 2;
            const float r = k % 2 ? 6.0f : 14.0f;
            star.push_back({72 + r * std::cos(a), 22 + r * std::sin(a)});
        }
        s.FillPolygon(i, star, Rgb(255, 250, 200));
    }
}

void Switch(SpriteSheet& s, int i, bool on) {
    const Color track = on ? Rgb(80, 200, 90) : Rgb(120, 120, 130);
    s.FillRoundedRect(i, {2, 4}, {126, 60}, 28, on ? Rgb(40, 130, 50) : Rgb(70, 70, 80));
    s.FillRoundedRect(i, {4, 6}, {124, 56}, 25, track);
    // The two knob positions mirror each other about the middle of the 128-pixel cell. The darker
    // disc below is one pixel larger and two lower, so it shows as a shadow.
    const float x = on ? 96.0f : 32.0f;
    s.FillCircle(i, {x, 32}, 23, Rgb(60, 60, 60));
    s.FillCircle(i, {x, 30}, 22, Rgb(250, 250, 250));
}

void Gear(SpriteSheet& s, int i) {
    std::vector<Vec2> teeth;
    for (int k = 0; k < 32; ++k) {
        const float a = static_cast<float>(k) * kPi / 16;
        // Radii change every two points, which gives flat tops and gaps: points 0 and 1 are at 29,
        // 2 and 3 at 22. Four points per tooth make eight teeth from 32.
        const float r = (k / 2) % 2 ? 22.0f : 29.0f;
        teeth.push_back({32 + r * std::cos(a), 32 + r * std::sin(a)});
    }
    s.FillPolygon(i, teeth, Rgb(220, 225, 235));
    s.StrokePolygon(i, teeth, 2, Rgb(80, 90, 110));
    s.FillCircle(i, {32, 32}, 9, Rgb(60, 70, 90));
}

}  // namespace

bool BuildEconomyArt(SpriteSheet& sheet) {
    int i = sheet.Add("prestige_panel", 128, 128);
    if (i != kSpritePrestigePanel) return false;
    PrestigePanel(sheet, i);
    i = sheet.Add("plane", 256, 128);
    if (i != kSpritePlane) return false;
    Plane(sheet, i);
    for (int t = 0; t < 4; ++t) {
        i = sheet.Add("gold_tier" + std::to_string(t), 96, 96);
        if (i != kSpriteGoldTier0 + t) return false;
        GoldTier(sheet, i, t);
    }
    i = sheet.Add("switch_on", 128, 64);
    if (i != kSpriteSwitchOn) return false;
    Switch(sheet, i, true);
    i = sheet.Add("switch_off", 128, 64);
    if (i != kSpriteSwitchOff) return false;
    Switch(sheet, i, false);
    i = sheet.Add("gear", 64, 64);
    if (i != kSpriteGear) return false;
    Gear(sheet, i);
    return true;
}

}  // namespace hf::game
