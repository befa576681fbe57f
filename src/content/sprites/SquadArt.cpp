// The squad's call-button badges: a round badge per character in its ability's colour, with the
// character's portrait and an icon of what it brings (grenade, scope, spray, rockets), plus a grey
// copy for a button that cannot be pressed, the shine strip of a ready button and the ring of its
// cooldown and ready glow.
#include <string>
#include <vector>

#include "content/sprites/PortraitArt.h"
#include "content/sprites/SpriteArt.h"

namespace hf::game {
namespace {
using ui::SpriteSheet;
constexpr int kBadge = 80;

// The badges are drawn in an 80-unit design box at twice that size: a call button stands about
// 180 pixels wide on a 1080-wide phone.
constexpr float kArt = 2;
constexpr int kBadgeArt = static_cast<int>(kBadge * kArt);

Vec2 At(float x, float y) {
    return Vec2{x, y} * kArt;
}

void Icon(SpriteSheet& s, int i, int which, const Color& c) {
    switch (which) {
        case 1:  // grenade
            s.FillCircle(i, At(64, 64), 9 * kArt, c);
            s.FillRect(i, At(61, 51), At(67, 56), c);
            break;
        case 2:  // spray: three bullets
            for (int k = 0; k < 3; ++k) {
                const float x = 53 + 8 * static_cast<float>(k);
                s.FillRoundedRect(i, At(x, 54), At(x + 5, 74), 2.5f * kArt, c);
            }
            break;
        case 3:  // scope cross-hair
            s.StrokeCircle(i, At(64, 64), 9 * kArt, 2.5f * kArt, c);
            s.FillRect(i, At(63, 52), At(65, 76), c);
            s.FillRect(i, At(52, 63), At(76, 65), c);
            break;
        case 4:  // two rockets
            s.FillPolygon(i, {At(54, 74), At(54, 58), At(57, 52), At(60, 58), At(60, 74)}, c);
            s.FillPolygon(i, {At(66, 74), At(66, 58), At(69, 52), At(72, 58), At(72, 74)}, c);
            break;
        default:
            break;
    }
}

void Badge(SpriteSheet& s, int i, int which, bool off) {
    const PortraitLook& l = *SquadPortrait(which);
    auto tone = [off](const Color& c) { return off ? GreyOf(c) : c; };
    s.FillCircle(i, At(40, 40), 39 * kArt, tone(Rgb(20, 24, 30)));
    s.FillCircle(i, At(40, 40), 36 * kArt, tone(l.ring));
    s.FillCircle(i, At(40, 40), 31 * kArt, tone(Rgb(38, 44, 54)));
    // The card's portrait, smaller, its shoulders kept inside the ring.
    DrawPortrait(s, i, l, At(8, 7), 0.5f * kArt, off, At(40, 40), 31 * kArt);
    if (which > 0) {
        s.FillCircle(i, At(64, 64), 14 * kArt, tone(Rgb(20, 24, 30)));
        s.FillCircle(i, At(64, 64), 12 * kArt, tone(l.ring));
        Icon(s, i, which, tone(Rgb(255, 255, 255)));
    }
}

}  // namespace

bool BuildSquadArt(SpriteSheet& sheet) {
    for (int off = 0; off < 2; ++off) {
        for (int f = 0; f < 5; ++f) {
            const std::string name =
                std::string(off ? "squad_off" : "squad_badge") + std::to_string(f);
            const int i = sheet.Add(name.c_str(), kBadgeArt, kBadgeArt);
            if (i != (off ? kSpriteSquadBadgeOff0 : kSpriteSquadBadge0) + f) return false;
            Badge(sheet, i, f, off != 0);
        }
    }
    const int shine = sheet.Add("squad_shine", 16, 64);
    if (shine != kSpriteSquadShine) return false;
    sheet.FillPolygon(shine, {{6, 0}, {16, 0}, {10, 64}, {0, 64}}, Color::White());
    // White so that each use tints it: a band as wide as the badge's coloured ring, a little
    // outside it, with a softer halo outside that for the glow.
    const int ring = sheet.Add("squad_ring", kBadge, kBadge);
    if (ring != kSpriteSquadRing) return false;
    sheet.StrokeCircle(ring, {40, 40}, 37.5f, 4.5f, Color::White());
    sheet.StrokeCircle(ring, {40, 40}, 34.0f, 2.5f, Color(1, 1, 1, 0.45f));
    return true;
}

}  // namespace hf::game
