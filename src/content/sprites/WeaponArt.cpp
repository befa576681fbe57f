// The weapon cards' pictures: one side-on silhouette per gun of the balance data, muzzle to the
// right, found by the name the balance data gives it. Each gun is built from a few plain shapes
// in a 128 × 64 design box, in gunmetal and wood with a pale rim, so it reads on the blue card of
// an owned gun and on the dark card of a locked one alike. The picture is drawn at about twice
// the card's size on a 540-wide screen, so it stays sharp on a 1080-wide phone.
#include <string>
#include <vector>

#include "content/sprites/SpriteArt.h"

namespace hf::game {
namespace {

using ui::SpriteSheet;
constexpr int kIconWidth = 288, kIconHeight = 144;
constexpr float kScale = kIconWidth / 128.0f;

const Color kSteel = Rgb(58, 63, 72);
const Color kDarkSteel = Rgb(34, 37, 43);
const Color kLightSteel = Rgb(112, 120, 134);
const Color kWood = Rgb(150, 94, 48);
const Color kPolymer = Rgb(70, 66, 58);
const Color kOlive = Rgb(92, 100, 62);
const Color kRim = Rgb(236, 240, 246);

Color Lighter(const Color& c) {
    return Color(c.r + (1 - c.r) * 0.28f, c.g + (1 - c.g) * 0.28f, c.b + (1 - c.b) * 0.28f, c.a);
}

// Collects a gun's shapes, then draws the rim around all of them before any fill, so the rim
// traces the outline of the whole gun and not the seams between its parts.
class Ink {
  public:
    Ink(SpriteSheet& s, int sprite) : s_(s), i_(sprite) {}

    // Later shapes are placed at `offset` and scaled by `size` in the design box.
    void Place(Vec2 offset, float size) {
        offset_ = offset;
        size_ = size;
    }
    void Box(Vec2 a, Vec2 b, const Color& c, float radius = 1.5f, bool shine = true) {
        shapes_.push_back({Kind::Box, {At(a), At(b)}, radius * size_ * kScale, c, shine});
    }
    void Poly(const std::vector<Vec2>& points, const Color& c) {
        Shape shape{Kind::Poly, {}, 0, c, false};
        for (const Vec2& p : points) shape.points.push_back(At(p));
        shapes_.push_back(std::move(shape));
    }
    void Circle(Vec2 centre, float radius, const Color& c) {
        shapes_.push_back({Kind::Circle, {At(centre)}, radius * size_ * kScale, c, false});
    }
    void Finish() {
        const float rim = 1.45f * kScale;
        for (const Shape& sh : shapes_) Draw(sh, kRim, rim);
        for (const Shape& sh : shapes_) Draw(sh, sh.color, 0);
        // A lighter band along the top of each block, as if lit from above.
        for (const Shape& sh : shapes_) {
            if (sh.kind != Kind::Box || !sh.shine) continue;
            const Vec2 a = sh.points[0], b = sh.points[1];
            if (b.y - a.y < 3.3f * kScale) continue;
            s_.FillRoundedRect(i_, {a.x + 1, a.y + 1}, {b.x - 1, a.y + (b.y - a.y) * 0.34f},
                               sh.radius * 0.5f, Lighter(sh.color));
        }
        shapes_.clear();
    }

  private:
    enum class Kind { Box, Poly, Circle };
    struct Shape {
        Kind kind;
        std::vector<Vec2> points;
        float radius;
        Color color;
        bool shine;
    };
    Vec2 At(Vec2 p) const { return (offset_ + p * size_) * kScale; }
    void Draw(const Shape& sh, const Color& c, float grow) {
        switch (sh.kind) {
            case Kind::Box:
                if (grow > 0) {
                    s_.StrokeRoundedRect(i_, sh.points[0], sh.points[1], sh.radius, grow * 2, c);
                }
                s_.FillRoundedRect(i_, sh.points[0], sh.points[1], sh.radius, c);
                break;
            case Kind::Poly:
                if (grow > 0) s_.StrokePolygon(i_, sh.points, grow * 2, c);
                s_.FillPolygon(i_, sh.points, c);
                break;
            case Kind::Circle:
                s_.FillCircle(i_, sh.points[0], sh.radius + grow, c);
                break;
        }
    }
    SpriteSheet& s_;
    int i_;
    Vec2 offset_{0, 0};
    float size_ = 1;
    std::vector<Shape> shapes_;
};

// A handgun: slide, frame, slanted grip and trigger guard.
void HandgunShapes(Ink& k) {
    k.Box({30, 17}, {92, 29}, kSteel, 2);
    k.Box({34, 28}, {84, 34}, kDarkSteel, 1, false);
    k.Poly({{36, 32}, {54, 32}, {50, 58}, {30, 58}}, kPolymer);
    k.Poly({{52, 34}, {64, 34}, {62, 42}, {54, 42}}, kDarkSteel);
    k.Box({88, 20}, {96, 26}, kDarkSteel, 1, false);
    for (float x = 36; x < 50; x += 4) k.Box({x, 18}, {x + 1.5f, 27}, kDarkSteel, 0.5f, false);
}

void Pistol(Ink& k) {
    k.Place({8, 2}, 1);
    HandgunShapes(k);
    k.Finish();
}

// Two handguns, one behind the other, the back one raised and to the left.
void TwinPistols(Ink& k) {
    k.Place({-6, -4}, 0.82f);
    HandgunShapes(k);
    k.Finish();
    k.Place({34, 14}, 0.82f);
    HandgunShapes(k);
    k.Finish();
}

void Smg(Ink& k) {
    k.Poly({{8, 18}, {30, 18}, {30, 22}, {12, 22}, {12, 34}, {8, 34}}, kDarkSteel);  // wire stock
    k.Box({28, 16}, {88, 32}, kSteel, 3);
    k.Box({88, 21}, {106, 27}, kDarkSteel, 1, false);
    k.Box({56, 32}, {65, 62}, kDarkSteel, 1.5f, false);  // long straight magazine
    k.Poly({{34, 31}, {46, 31}, {44, 52}, {32, 52}}, kPolymer);
    k.Box({62, 10}, {72, 16}, kDarkSteel, 1, false);
    k.Finish();
}

void Shotgun(Ink& k) {
    k.Poly({{2, 26}, {30, 19}, {34, 32}, {6, 42}}, kWood);  // stock
    k.Box({30, 17}, {56, 32}, kSteel, 2);
    k.Box({54, 18}, {124, 24}, kSteel, 2);                    // barrel
    k.Box({56, 25}, {116, 30}, kDarkSteel, 2, false);         // tube magazine
    k.Box({72, 23}, {96, 34}, kWood, 3);                      // pump
    k.Poly({{36, 31}, {46, 31}, {42, 42}, {34, 40}}, kWood);  // wrist
    k.Finish();
}

void AssaultRifle(Ink& k) {
    k.Poly({{2, 21}, {28, 19}, {28, 31}, {4, 36}}, kPolymer);  // stock
    k.Box({26, 17}, {78, 30}, kSteel, 2);
    k.Box({76, 18}, {102, 29}, kPolymer, 2);  // handguard
    k.Box({100, 21}, {122, 25}, kDarkSteel, 1, false);
    k.Box({116, 19}, {124, 27}, kDarkSteel, 1, false);             // muzzle brake
    k.Poly({{54, 29}, {66, 29}, {74, 54}, {62, 57}}, kDarkSteel);  // curved magazine
    k.Poly({{34, 29}, {46, 29}, {42, 48}, {30, 48}}, kPolymer);
    k.Box({40, 10}, {70, 17}, kDarkSteel, 2, false);  // carry handle
    k.Box({94, 11}, {98, 18}, kDarkSteel, 0.5f, false);
    k.Finish();
}

// A heavier rifle in wood and steel: straight box magazine, long barrel, flash hider.
void BattleRifle(Ink& k) {
    k.Poly({{2, 20}, {30, 18}, {30, 30}, {2, 38}}, kWood);
    k.Box({28, 16}, {74, 30}, kSteel, 2);
    k.Box({72, 18}, {100, 29}, kWood, 2);
    k.Box({98, 21}, {120, 24.5f}, kDarkSteel, 1, false);
    k.Box({118, 19}, {126, 26}, kSteel, 1, false);
    k.Box({52, 29}, {64, 50}, kDarkSteel, 1.5f, false);
    k.Poly({{32, 29}, {44, 29}, {40, 46}, {28, 46}}, kWood);
    k.Box({34, 11}, {38, 16}, kDarkSteel, 0.5f, false);
    k.Box({94, 12}, {98, 18}, kDarkSteel, 0.5f, false);
    k.Finish();
}

// Belt-fed: a big receiver, an ammunition box under it, a bipod at the front.
void Lmg(Ink& k) {
    k.Poly({{2, 20}, {26, 18}, {26, 32}, {4, 36}}, kPolymer);
    k.Box({24, 14}, {72, 32}, kSteel, 2);
    k.Box({70, 17}, {108, 28}, kDarkSteel, 2);  // barrel shroud
    for (float x = 76; x < 104; x += 7) k.Box({x, 19}, {x + 3, 22}, kLightSteel, 1, false);
    k.Box({106, 20}, {124, 25}, kDarkSteel, 1, false);
    k.Box({40, 31}, {64, 50}, kOlive, 2);  // ammunition box
    k.Poly({{30, 31}, {40, 31}, {38, 46}, {28, 46}}, kPolymer);
    k.Poly({{98, 27}, {102, 27}, {112, 56}, {108, 57}}, kDarkSteel);  // bipod
    k.Poly({{100, 27}, {104, 27}, {96, 56}, {92, 55}}, kDarkSteel);
    k.Box({42, 8}, {60, 14}, kDarkSteel, 2, false);
    k.Finish();
}

// A long, slim rifle under a big scope.
void Marksman(Ink& k) {
    k.Poly({{2, 22}, {32, 20}, {36, 32}, {24, 32}, {18, 28}, {10, 30}, {4, 38}}, kWood);
    k.Box({30, 19}, {70, 30}, kSteel, 2);
    k.Box({68, 21}, {92, 29}, kWood, 2);
    k.Box({90, 22.5f}, {126, 25.5f}, kDarkSteel, 1, false);
    k.Box({48, 29}, {58, 40}, kDarkSteel, 1, false);
    k.Poly({{34, 29}, {44, 29}, {40, 44}, {30, 44}}, kWood);
    k.Box({38, 7}, {76, 14}, kDarkSteel, 3.5f);  // scope tube
    k.Box({34, 5}, {42, 16}, kSteel, 2);
    k.Box({72, 4}, {82, 17}, kSteel, 2);
    k.Box({50, 13}, {54, 19}, kDarkSteel, 0.5f, false);
    k.Box({62, 13}, {66, 19}, kDarkSteel, 0.5f, false);
    k.Finish();
}

// Six barrels in a cluster before a motor housing, a carrying handle on top, the belt below.
void Rotary(Ink& k) {
    k.Box({6, 18}, {46, 42}, kSteel, 4);  // motor housing
    k.Box({44, 20}, {56, 40}, kDarkSteel, 2, false);
    for (int b = 0; b < 4; ++b) {
        const float y = 20 + static_cast<float>(b) * 5;
        k.Box({54, y}, {120, y + 3.5f}, b % 2 ? kDarkSteel : kSteel, 1.5f, false);
    }
    k.Box({80, 18}, {86, 42}, kDarkSteel, 1.5f, false);  // barrel clamps
    k.Box({112, 18}, {120, 42}, kDarkSteel, 1.5f, false);
    k.Poly({{14, 18}, {18, 8}, {38, 8}, {42, 18}, {36, 18}, {34, 13}, {22, 13}, {20, 18}},
           kDarkSteel);                                        // handle
    k.Poly({{18, 42}, {30, 42}, {40, 60}, {26, 62}}, kOlive);  // ammunition belt
    for (float y = 46; y < 60; y += 4) {
        k.Box({22 + (y - 42) * 0.6f, y}, {34 + (y - 42) * 0.6f, y + 2}, Rgb(200, 160, 60), 1,
              false);
    }
    k.Finish();
}

struct WeaponIcon {
    const char* name;
    void (*draw)(Ink&);
};

// In the order of the balance data's weapon list; the cards find them by name.
const WeaponIcon kWeaponIcons[kWeaponIconCount] = {{"weapon_pistol", Pistol},
                                                   {"weapon_twin_pistols", TwinPistols},
                                                   {"weapon_smg", Smg},
                                                   {"weapon_shotgun", Shotgun},
                                                   {"weapon_assault_rifle", AssaultRifle},
                                                   {"weapon_battle_rifle", BattleRifle},
                                                   {"weapon_lmg", Lmg},
                                                   {"weapon_marksman", Marksman},
                                                   {"weapon_rotary", Rotary}};

}  // namespace

std::string_view WeaponIconName(int index) {
    if (index < 0 || index >= kWeaponIconCount) return {};
    return kWeaponIcons[index].name;
}

bool BuildWeaponArt(SpriteSheet& sheet) {
    for (int w = 0; w < kWeaponIconCount; ++w) {
        const int i = sheet.Add(kWeaponIcons[w].name, kIconWidth, kIconHeight);
        if (i != kSpriteWeapon0 + w) return false;
        Ink ink(sheet, i);
        kWeaponIcons[w].draw(ink);
    }
    return true;
}

}  // namespace hf::game
