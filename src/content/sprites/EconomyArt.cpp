// The idle economy's pictures: the prestige panel and its aircraft, the four gold pack tiers of
// the store and the settings switches.
#include <cmath>
#include <string>
#include <vector>

#include "content/sprites/SpriteArt.h"

namespace hf::game {
namespace {

using ui::SpriteSheet;
constexpr float kPi = 3.14159265f;

// Layers go from back to front. The purple face sits 5 pixels inside the gold one, which leaves
// the gold showing as a rim, and a faint white sheen covers the upper part.
void PrestigePanel(SpriteSheet& s, int i) {
    s.FillRoundedRect(i, {2, 2}, {126, 126}, 18, Rgb(250, 200, 70));
    s.FillRoundedRect(i, {7, 7}, {121, 121}, 14, Rgb(70, 30, 120));
    s.FillRoundedRect(i, {12, 12}, {116, 50}, 10, Color(1, 1, 1, 0.10f));
}

// A cargo aircraft seen from the side, nose to the right.
void Plane(SpriteSheet& s, int i) {
    const Color body = Rgb(235, 238, 245), shade = Rgb(170, 180, 200), stripe = Rgb(120, 60, 200);
    // The fin comes before the fuselage so that the hull, starting at y 40, covers the fin's foot,
    // which reaches down to 44.
    s.FillPolygon(i, {{40, 14}, {64, 14}, {84, 44}, {56, 44}}, shade);    // tail fin
    s.FillRoundedRect(i, {30, 40}, {176, 66}, 13, body);                  // fuselage
    s.FillPolygon(i, {{170, 40}, {190, 53}, {170, 66}}, body);            // nose
    s.FillRect(i, {36, 50}, {176, 55}, stripe);                           // cheat line
    s.FillPolygon(i, {{92, 56}, {132, 56}, {104, 88}, {84, 88}}, shade);  // wing
    s.FillPolygon(i, {{26, 46}, {44, 46}, {36, 58}, {16, 58}}, shade);    // tail plane
    for (int w = 0; w < 6; ++w) {
        // Windows are 6 wide with gaps of 5, from x 100 to 161, which ends short of the cockpit
        // glass at 166.
        const float x = 100 + static_cast<float>(w) * 11;
        s.FillRoundedRect(i, {x, 44}, {x + 6, 49}, 2, Rgb(70, 110, 170));  // windows
    }
    s.FillPolygon(i, {{168, 43}, {182, 47}, {178, 51}, {166, 50}}, Rgb(70, 110, 170));
    s.FillRoundedRect(i, {108, 66}, {124, 74}, 3, Rgb(90, 90, 100));  // cargo hatch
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

// Each cell's index must equal its constant, so the order of the Add calls matters. The first
// mismatch returns false before that cell is painted, with earlier cells left in the sheet.
bool BuildEconomyArt(SpriteSheet& sheet) {
    int i = sheet.Add("prestige_panel", 128, 128);
    if (i != kSpritePrestigePanel) return false;
    PrestigePanel(sheet, i);
    i = sheet.Add("plane", 192, 96);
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
