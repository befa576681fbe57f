// The character cards' portraits and the two upgrade icons beside them (health and dodge). A
// portrait is the character's bust in the outfit the roster dresses its body in, so the face on
// the card, the face on the call button and the soldier in the level are one person.
#include "content/sprites/PortraitArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/enemies/BodyOutfit.h"
#include "content/sprites/SpriteArt.h"

namespace hf::game {
namespace {

using ui::SpriteSheet;
// Paints five squad busts and two upgrade icons into a sprite sheet from coloured primitives laid
// over one another, so later shapes cover earlier ones. BuildPortraitArt takes each row of the
// look table, paints a card in the ring colour and hands the row to DrawPortrait. That function
// fetches the outfit and runs Shoulders, Face and Headwear, in that order, through one Bust, which
// turns design coordinates into sprite coordinates and applies the grey. The icons skip Bust and
// draw straight into the sheet. Sprites have to be added in the order of the kSprite constants,
// because each index is checked against its constant.
constexpr float kPi = 3.14159265f;
// The icon painters use literal coordinates in a 128-unit square, so changing this size alone
// would resize the cell and not the drawing.
constexpr int kCard = 128;
// The character card shows its portrait 110 units wide: drawn at twice that for tall phones.
constexpr int kPortrait = 224;

// The skin, uniform and outfit follow assets/squad.json (a test holds them to it).
const PortraitLook kLooks[kPortraitCount] = {
    {"character_captain", 0, Rgb(224, 176, 138), Rgb(74, 93, 58), Rgb(60, 40, 20),
     Rgb(120, 130, 140), PortraitExtra::Stubble},
    {"character_grenadier", 4, Rgb(240, 200, 164), Rgb(122, 42, 58), Rgb(200, 60, 30),
     Rgb(230, 120, 40), PortraitExtra::Ponytail},
    {"character_gunner", 1, Rgb(196, 138, 100), Rgb(31, 47, 74), Rgb(20, 20, 20),
     Rgb(60, 140, 230)},
    {"character_sniper", 2, Rgb(217, 167, 127), Rgb(107, 122, 58), Rgb(80, 90, 40),
     Rgb(220, 40, 50)},
    {"character_quartermaster", 3, Rgb(141, 90, 59), Rgb(122, 74, 42), Rgb(40, 30, 20),
     Rgb(240, 190, 30), PortraitExtra::Beard},
};

// Brightens or darkens without touching alpha. Factors above 1 are cut off at full intensity: a
// component of 0.9 scaled by 1.35 gives 1.215 and is stored as 1, so strong factors can shift the
// hue of bright colours.
Color Scale(const Color& c, float k) {
    return Color(std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a);
}

// Draws in the 128-unit design box of a portrait.
class Bust {
  public:
    // `origin`, `clipCentre` and `clipRadius` are in the sprite's own units, while the drawing
    // methods take design units. The sheet is held by reference and must outlive the Bust.
    Bust(SpriteSheet& s, int i, Vec2 origin, float size, bool grey, Vec2 clipCentre,
         float clipRadius)
        : s_(s),
          i_(i),
          origin_(origin),
          size_(size),
          grey_(grey),
          clipCentre_(clipCentre),
          clipRadius_(clipRadius) {}

    // Clipping works on the vertices, after they are placed in the sprite: one outside the disc is
    // pulled straight towards the centre onto the rim. A disc is convex, so the edges between
    // pulled vertices also stay inside it, as straight chords and not as an arc. A radius of 0
    // turns clipping off, and the division is reached only when the length exceeds a positive
    // radius.
    void Poly(const std::vector<Vec2>& points, const Color& c, bool clip = false) {
        std::vector<Vec2> out;
        out.reserve(points.size());
        for (const Vec2& p : points) {
            Vec2 q = At(p);
            if (clip && clipRadius_ > 0) {
                const Vec2 d = q - clipCentre_;
                const float len = std::sqrt(d.x * d.x + d.y * d.y);
                if (len > clipRadius_) q = clipCentre_ + d * (clipRadius_ / len);
            }
            out.push_back(q);
        }
        s_.FillPolygon(i_, out, Tone(c));
    }
    // The corners are positions and go through At; the corner radius is a length, so it is scaled
    // but not shifted by the origin. Circle and Line treat their radius and width the same way.
    void Box(Vec2 a, Vec2 b, float radius, const Color& c) {
        s_.FillRoundedRect(i_, At(a), At(b), radius * size_, Tone(c));
    }
    void Circle(Vec2 centre, float radius, const Color& c) {
        s_.FillCircle(i_, At(centre), radius * size_, Tone(c));
    }
    void Line(const std::vector<Vec2>& points, float width, const Color& c) {
        std::vector<Vec2> out;
        out.reserve(points.size());
        for (const Vec2& p : points) out.push_back(At(p));
        s_.StrokePolygon(i_, out, width * size_, Tone(c), false);
    }
    // The upper half of an ellipse (a dome), as a polygon.
    void Dome(Vec2 centre, float rx, float ry, const Color& c) {
        std::vector<Vec2> points;
        for (int k = 0; k <= 16; ++k) {
            // The angle runs from pi to two pi, where the sine is negative, and y grows downwards,
            // so the arc rises above the centre. The helmet's dome at {64, 54} with radii 28 and
            // 26 starts at (36, 54), peaks at (64, 28) at k = 8 and ends at (92, 54). Both ends
            // are included so that the fill closes along a flat base.
            const float a = kPi + kPi * static_cast<float>(k) / 16;
            points.push_back({centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)});
        }
        Poly(points, c);
    }
    // Goes round in 24 steps of 15 degrees, turning each point by `tilt` radians before adding the
    // centre. With y downwards, a positive tilt turns clockwise on the picture.
    void Ellipse(Vec2 centre, float rx, float ry, float tilt, const Color& c) {
        std::vector<Vec2> points;
        const float ct = std::cos(tilt), st = std::sin(tilt);
        for (int k = 0; k < 24; ++k) {
            const float a = 2 * kPi * static_cast<float>(k) / 24;
            const float x = rx * std::cos(a), y = ry * std::sin(a);
            points.push_back({centre.x + x * ct - y * st, centre.y + x * st + y * ct});
        }
        Poly(points, c);
    }

  private:
    Vec2 At(Vec2 p) const { return origin_ + p * size_; }
    // Each drawing method passes its colour through here, fixed colours such as the eyes included,
    // so a grey portrait keeps no colour from any layer.
    Color Tone(const Color& c) const { return grey_ ? GreyOf(c) : c; }
    SpriteSheet& s_;
    int i_;
    Vec2 origin_;
    float size_;
    bool grey_;
    Vec2 clipCentre_;
    float clipRadius_;
};

const Color kDark = Rgb(24, 24, 28);

// Layers run from the body outwards: torso, vest, shoulder pads, bandolier, then the collar, which
// has to come last to lie over the vest. Armour also brings the vest and its pouches, even when
// `vest` is not set.
void Shoulders(Bust& b, const PortraitLook& look, const BodyOutfit& o) {
    std::vector<Vec2> torso;
    for (int k = 0; k <= 12; ++k) {  // rounded shoulders from the left edge over to the right
        const float a = kPi + kPi * static_cast<float>(k) / 12;
        // The arc runs from (14, 112) over (64, 90) to (114, 112); the two points added after the
        // loop close the torso below the 128-unit box, at y = 136.
        torso.push_back({64 + 50 * std::cos(a), 112 + 22 * std::sin(a)});
    }
    torso.push_back({118, 136});
    torso.push_back({10, 136});
    b.Poly(torso, look.uniform, true);
    if (o.vest || o.armour) {
        b.Poly({{36, 98}, {50, 94}, {64, 104}, {78, 94}, {92, 98}, {96, 136}, {32, 136}},
               o.vestColor, true);
        b.Box({42, 112}, {54, 124}, 2, Scale(o.vestColor, 0.78f));  // pouches
        b.Box({74, 112}, {86, 124}, 2, Scale(o.vestColor, 0.78f));
    }
    if (o.armour) {
        b.Dome({26, 104}, 16, 10, Scale(o.vestColor, 1.15f));
        b.Dome({102, 104}, 16, 10, Scale(o.vestColor, 1.15f));
    }
    if (o.bandolier) {
        b.Poly({{30, 96}, {40, 92}, {96, 136}, {84, 136}}, o.accent, true);
        for (int k = 0; k < 4; ++k) {
            // t takes the values 0, 0.25, 0.5 and 0.75, which sets the studs along the strap from
            // (40, 100) to (74.5, 122.5).
            const float t = static_cast<float>(k) / 4;
            b.Circle({40 + 46 * t, 100 + 30 * t}, 2.6f, Scale(o.accent, 1.35f));
        }
    }
    // The collar of the shirt under the chin.
    b.Poly({{50, 92}, {64, 102}, {78, 92}, {74, 88}, {64, 96}, {54, 88}},
           Scale(look.uniform, 0.75f));
}

// Ponytail and ears are drawn before the head so that it hides their inner parts: the left ear
// spans x 36 to 46 and the head starts at 42, leaving 6 units showing. Stubble and beard follow
// the head, and the mouth comes last so that neither covers it.
void Face(Bust& b, const PortraitLook& look) {
    const Color skin = look.skin, shade = Scale(look.skin, 0.82f);
    b.Box({55, 76}, {73, 96}, 4, shade);  // neck
    if (look.extra == PortraitExtra::Ponytail) b.Ellipse({88, 78}, 8, 14, 0.4f, look.hair);
    b.Circle({41, 64}, 5, shade);  // ears
    b.Circle({87, 64}, 5, shade);
    b.Box({42, 38}, {86, 90}, 21, skin);
    if (look.extra == PortraitExtra::Stubble) {
        b.Poly({{44, 72}, {84, 72}, {80, 86}, {64, 91}, {48, 86}}, Scale(look.skin, 0.88f));
    }
    if (look.extra == PortraitExtra::Beard) {
        b.Poly({{43, 66},
                {48, 66},
                {52, 78},
                {76, 78},
                {80, 66},
                {85, 66},
                {82, 84},
                {64, 94},
                {46, 84}},
               look.hair);
    }
    // Eyes with whites, so they read at call-button size; brows in the hair's colour.
    for (float x : {55.0f, 73.0f}) {
        b.Ellipse({x, 62}, 4.2f, 3.2f, 0, Rgb(250, 250, 250));
        b.Circle({x + 0.6f, 62.4f}, 2.2f, Rgb(40, 32, 28));
        b.Box({x - 5, 54.5f}, {x + 5, 57.5f}, 1.5f, Scale(look.hair, 0.9f));
    }
    b.Poly({{64, 63}, {60, 72}, {67, 72}}, shade);  // nose
    b.Line({{57, 79}, {64, 81}, {71, 78}}, 2.2f, Rgb(130, 55, 45));
}

// Expects the face to be painted already, since it covers the crown and, for some headgear, the
// brows. The whites of the eyes begin at about y = 58.8; the helmet's rim and the boonie's brim
// reach down to 58, so lowering either would cut into the eyes.
void Headwear(Bust& b, const PortraitLook& look, const BodyOutfit& o) {
    const Color c = o.headgearColor, dark = Scale(c, 0.7f), light = Scale(c, 1.25f);
    switch (o.headgear) {
        case Headgear::Helmet:
            b.Dome({64, 54}, 28, 26, c);
            b.Dome({58, 46}, 14, 12, light);
            b.Box({33, 51}, {95, 58}, 3, dark);         // rim
            b.Line({{38, 57}, {46, 86}}, 2.2f, kDark);  // chin strap
            b.Line({{90, 57}, {82, 86}}, 2.2f, kDark);
            break;
        case Headgear::Cap:
            // Hair goes down first, and the cap then leaves only its edges visible; the beret and
            // headband cases follow the same order.
            b.Box({42, 40}, {86, 50}, 6, look.hair);
            b.Dome({64, 48}, 24, 18, c);
            b.Box({38, 46}, {90, 54}, 4, dark);  // peak, seen from the front
            b.Circle({64, 31}, 2.4f, dark);
            break;
        case Headgear::Hood:
            // A diver's hood: all but the eyes and nose covered, the mask pushed up.
            b.Box({36, 32}, {92, 94}, 24, c);
            // The hood has just covered the whole face, so this opening, the eyes and the nose are
            // painted again. They repeat the coordinates used in Face and must be changed together
            // with them.
            b.Box({46, 54}, {82, 74}, 8, look.skin);
            for (float x : {55.0f, 73.0f}) {
                b.Ellipse({x, 62}, 4.2f, 3.2f, 0, Rgb(250, 250, 250));
                b.Circle({x + 0.6f, 62.4f}, 2.2f, Rgb(40, 32, 28));
            }
            b.Poly({{64, 63}, {60, 72}, {67, 72}}, Scale(look.skin, 0.82f));
            b.Box({42, 36}, {86, 50}, 6, Rgb(60, 64, 72));
            b.Box({46, 39}, {62, 48}, 4, Rgb(90, 170, 210));
            b.Box({66, 39}, {82, 48}, 4, Rgb(90, 170, 210));
            break;
        case Headgear::Boonie:
            b.Ellipse({64, 50}, 40, 8, 0, dark);  // brim
            b.Dome({64, 48}, 24, 20, c);
            b.Box({40, 44}, {88, 49}, 2, Scale(c, 0.55f));  // band
            for (const Vec2& leaf : {Vec2{50, 36}, Vec2{70, 32}, Vec2{80, 42}, Vec2{30, 50}}) {
                b.Ellipse(leaf, 5, 2.5f, 0.6f, light);
            }
            break;
        case Headgear::Beret:
            b.Box({42, 40}, {86, 52}, 6, look.hair);
            // The negative tilt lifts the right end and lowers the left, so the beret slouches to
            // one side above its level band.
            b.Ellipse({58, 40}, 30, 12, -0.18f, c);
            b.Box({38, 45}, {90, 52}, 3, dark);
            b.Circle({76, 44}, 4, o.accent);
            break;
        case Headgear::Headband:
            b.Box({42, 38}, {86, 52}, 10, look.hair);
            b.Box({40, 44}, {88, 51}, 3, c);
            break;
        default:
            b.Box({42, 36}, {86, 52}, 12, look.hair);
            break;
    }
}

// Health: a white kit with a red cross on a green card face.
void HealthIcon(SpriteSheet& s, int i) {
    s.FillRoundedRect(i, {6, 6}, {122, 122}, 22, Rgb(24, 110, 60));
    s.FillRoundedRect(i, {6, 6}, {122, 50}, 22, Rgb(40, 140, 80));
    s.FillRoundedRect(i, {24, 36}, {104, 104}, 12, Rgb(30, 30, 34));
    // Laid over the dark box and slightly smaller, which leaves a dark edge of 2 units at the
    // sides and 4 below, like a shadow.
    s.FillRoundedRect(i, {26, 34}, {102, 100}, 12, Rgb(245, 245, 245));
    s.StrokeRoundedRect(i, {48, 22}, {80, 40}, 6, 5, Rgb(200, 200, 205));
    // The two bars are 16 by 44 and 44 by 16, both centred on (64, 68), so the arms of the cross
    // are equal.
    s.FillRect(i, {56, 46}, {72, 90}, Rgb(220, 40, 50));
    s.FillRect(i, {42, 60}, {86, 76}, Rgb(220, 40, 50));
}

// Dodge: a bullet swerving around a shield.
void DodgeIcon(SpriteSheet& s, int i) {
    s.FillRoundedRect(i, {6, 6}, {122, 122}, 22, Rgb(40, 70, 140));
    s.FillRoundedRect(i, {6, 6}, {122, 50}, 22, Rgb(60, 95, 170));
    const std::vector<Vec2> shield = {{64, 24}, {96, 36}, {92, 76}, {64, 104}, {36, 76}, {32, 36}};
    s.FillPolygon(i, shield, Rgb(230, 235, 245));
    s.StrokePolygon(i, shield, 4, Rgb(20, 30, 60));
    // Shades the half of the shield to the right of x = 64, inset so that the outline stays
    // visible.
    s.FillPolygon(i, {{64, 32}, {88, 41}, {85, 74}, {64, 95}}, Rgb(180, 195, 220));
    s.StrokePolygon(i, {{14, 104}, {30, 110}, {50, 112}, {80, 108}, {108, 96}}, 4,
                    Rgb(255, 210, 80), false);
    s.FillPolygon(i, {{106, 88}, {120, 92}, {110, 102}}, Rgb(255, 210, 80));
}

}  // namespace

// Gives a pointer into the constant table, which the caller must not free; a negative index gives
// nullptr too.
const PortraitLook* SquadPortrait(int index) {
    return index >= 0 && index < kPortraitCount ? &kLooks[index] : nullptr;
}

Color GreyOf(const Color& c) {
    // The weights add up to 1, so the final factor sets the brightest possible grey: white becomes
    // 0.75. Alpha is kept.
    const float l = (0.3f * c.r + 0.59f * c.g + 0.11f * c.b) * 0.75f;
    return Color(l, l, l, c.a);
}

void DrawPortrait(SpriteSheet& sheet, int sprite, const PortraitLook& look, Vec2 origin, float size,
                  bool grey, Vec2 clipCentre, float clipRadius) {
    // The outfit is looked up by the row's own number, not by its place in the table: the
    // grenadier is at index 1 but wears outfit 4.
    const BodyOutfit outfit = SquadOutfit(look.outfit);
    Bust b(sheet, sprite, origin, size, grey, clipCentre, clipRadius);
    Shoulders(b, look, outfit);
    Face(b, look);
    Headwear(b, look, outfit);
}

// Stops with false at the first index that differs from its constant, leaving the sprites added so
// far in the sheet. A new sprite therefore needs its Add call and its constant at the same place
// in the order.
bool BuildPortraitArt(SpriteSheet& sheet) {
    // 224 / 128 gives 1.75; the float divisor matters, as integer division would give 1.
    constexpr float k = kPortrait / 128.0f;
    for (int p = 0; p < kPortraitCount; ++p) {
        const PortraitLook& look = kLooks[p];
        const int i = sheet.Add(look.sprite, kPortrait, kPortrait);
        if (i != kSpritePortrait0 + p) return false;
        // A card of the ability's colour, lit from the top, the bust standing on its lower edge.
        sheet.FillRoundedRect(i, Vec2{2, 2} * k, Vec2{126, 126} * k, 20 * k,
                              Scale(look.ring, 0.55f));
        sheet.FillRoundedRect(i, Vec2{6, 6} * k, Vec2{122, 122} * k, 17 * k,
                              Scale(look.ring, 0.85f));
        sheet.FillCircle(i, Vec2{64, 52} * k, 44 * k, Scale(look.ring, 1.1f).WithAlpha(0.6f));
        // Placed at (7, -10.5) with scale 1.645 and clipped to a disc of radius 147 around (112,
        // 70). The torso's corner (118, 136) lands at about (201.1, 213.2), 168.7 from that
        // centre, and is pulled in to about (189.7, 194.8).
        DrawPortrait(sheet, i, look, Vec2{4, -6} * k, 0.94f * k, false, Vec2{64, 40} * k, 84 * k);
        // Round the bust's lower corners into the card's frame.
        sheet.StrokeRoundedRect(i, Vec2{2, 2} * k, Vec2{126, 126} * k, 20 * k, 4 * k,
                                Scale(look.ring, 0.55f));
    }
    int i = sheet.Add("icon_health", kCard, kCard);
    if (i != kSpriteHealthIcon) return false;
    HealthIcon(sheet, i);
    i = sheet.Add("icon_dodge", kCard, kCard);
    if (i != kSpriteDodgeIcon) return false;
    DodgeIcon(sheet, i);
    return true;
}

}  // namespace hf::game
