/*
 * Draws the basic sprites (icons, buttons, panels, a plain square and circle) and runs the other
 * builders so that the whole set lands in one sheet. Sprites are found by index, so the order of
 * the Add calls must match the SpriteId enum. GameSprites builds the sheet on its first call and
 * hands the same one out afterwards. The small drawing helpers use fixed coordinates, so each
 * relies on the cell size its caller reserves.
 */
#include "content/sprites/SpriteArt.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Math.h"

namespace hf::game {

namespace {
using ui::SpriteSheet;

// Both facets are painted over the full outline, and the stroke goes last so that they cannot
// cover it.
void Gem(SpriteSheet& s, int i) {
    const std::vector<Vec2> outline = {{16, 4}, {48, 4}, {60, 22}, {32, 60}, {4, 22}};
    s.FillPolygon(i, outline, Rgb(40, 200, 255));
    s.FillPolygon(i, {{16, 4}, {48, 4}, {40, 22}, {24, 22}}, Rgb(170, 240, 255));
    s.FillPolygon(i, {{24, 22}, {40, 22}, {32, 60}}, Rgb(20, 150, 230));
    s.StrokePolygon(i, outline, 2.5f, Rgb(10, 70, 140));
}

void Coin(SpriteSheet& s, int i) {
    s.FillCircle(i, {32, 32}, 28, Rgb(200, 140, 20));
    s.FillCircle(i, {32, 32}, 23, Rgb(255, 205, 50));
    s.StrokeCircle(i, {32, 32}, 17, 3, Rgb(210, 150, 25));
    s.FillRoundedRect(i, {28, 20}, {36, 44}, 3, Rgb(210, 150, 25));
    s.FillCircle(i, {24, 22}, 4, Rgb(255, 245, 190));
}

// The two lobes overlap in the middle (x 29 to 35), and the triangle laid over their lower halves
// closes the shape to a point at y 58.
void Heart(SpriteSheet& s, int i) {
    const Color red = Rgb(235, 40, 60);
    s.FillCircle(i, {20, 22}, 15, red);
    s.FillCircle(i, {44, 22}, 15, red);
    s.FillPolygon(i, {{6, 28}, {58, 28}, {32, 58}}, red);
    s.FillCircle(i, {17, 18}, 5, Rgb(255, 170, 180));
}

void Burst(SpriteSheet& s, int i) {
    std::vector<Vec2> star, inner;
    for (int k = 0; k < 16; ++k) {
        const float a = static_cast<float>(k) * kPi / 8;
        // Even steps reach out to 30 and odd ones fall back to 14, giving eight spikes: k = 0
        // lands at (62, 32), k = 1 at about (45, 37).
        const float r = k % 2 ? 14.0f : 30.0f;
        star.push_back({32 + r * std::cos(a), 32 + r * std::sin(a)});
        inner.push_back({32 + r * 0.55f * std::cos(a), 32 + r * 0.55f * std::sin(a)});
    }
    s.FillPolygon(i, star, Rgb(255, 110, 20));
    s.FillPolygon(i, inner, Rgb(255, 230, 80));
    s.StrokePolygon(i, star, 2, Rgb(150, 40, 10));
}

// The face stops at y 54 while the edge runs to 62, which leaves an 8-unit lip below it.
void ButtonShape(SpriteSheet& s, int i, Color face, Color edge) {
    s.FillRoundedRect(i, {2, 4}, {158, 62}, 14, edge);
    s.FillRoundedRect(i, {2, 2}, {158, 54}, 14, face);
    s.FillRoundedRect(i, {10, 6}, {150, 22}, 8, Color(1, 1, 1, 0.12f));
}

void Panel(SpriteSheet& s, int i, Color fill, Color frame) {
    s.FillRoundedRect(i, {2, 2}, {126, 126}, 18, frame);
    s.FillRoundedRect(i, {8, 8}, {120, 120}, 13, fill);
}

}  // namespace

bool BuildSpriteArt(ui::SpriteSheet& sheet) {
    auto add = [&](const char* name, int w, int h) { return sheet.Add(name, w, h); };
    if (add("gem", 64, 64) != kSpriteGem) return false;
    Gem(sheet, kSpriteGem);
    add("gold", 64, 64);
    Coin(sheet, kSpriteGold);
    add("heart", 64, 64);
    Heart(sheet, kSpriteHeart);
    add("damage", 64, 64);
    Burst(sheet, kSpriteDamage);
    const struct {
        const char* name;
        Color face, edge;
    } buttons[] = {
        // Deep faces: the white labels on them keep at least 4.5:1 contrast, shine included.
        {"button_green", Rgb(28, 128, 48), Rgb(12, 78, 26)},
        {"button_blue", Rgb(30, 100, 200), Rgb(15, 55, 125)},
        {"button_orange", Rgb(190, 85, 10), Rgb(120, 50, 5)},
        {"button_red", Rgb(200, 50, 40), Rgb(125, 25, 20)},
        {"button_disabled", Rgb(105, 105, 110), Rgb(65, 65, 70)},
        {"button_reward", Rgb(130, 60, 200), Rgb(80, 30, 130)},
        {"button_revive", Rgb(0, 128, 122), Rgb(0, 80, 76)}};
    // Table order must follow the enum from kSpriteButtonGreen to kSpriteReviveButton, since only
    // a negative index is caught here.
    for (const auto& b : buttons) {
        const int i = add(b.name, 160, 64);
        if (i < 0) return false;
        ButtonShape(sheet, i, b.face, b.edge);
        // The rounded ends and the shine stay whole when a button is stretched.
        sheet.SetBorder(i, {20, 20, 20, 20});
    }
    int i = add("panel", 128, 128);
    Panel(sheet, i, Rgb(245, 240, 225), Rgb(120, 80, 40));
    // The frame's corner curve ends at 2 + 18 = 20 and the fill's at 8 + 13 = 21, both within the
    // 24-unit border.
    sheet.SetBorder(i, {24, 24, 24, 24});
    i = add("panel_dark", 128, 128);
    Panel(sheet, i, Color(0.1f, 0.12f, 0.16f, 0.9f), Rgb(200, 170, 90));
    // The frame and its rounded corners keep their width on any panel size.
    sheet.SetBorder(i, {24, 24, 24, 24});
    if (!BuildPortraitArt(sheet) || !BuildWeaponArt(sheet)) return false;
    i = add("white", 8, 8);
    sheet.FillRect(i, {0, 0}, {8, 8}, Color::White());
    i = add("circle", 64, 64);
    sheet.FillCircle(i, {32, 32}, 31, Color::White());
    // The circle's id is 30, after 13 sprites up to the dark panel, seven portraits and icons,
    // nine weapons and the white square. The builders then run in enum order, and the first
    // failure skips the rest.
    return i == kSpriteCircle && BuildEconomyArt(sheet) && BuildSquadArt(sheet) &&
           BuildTutorialArt(sheet) && BuildPrestigeArt(sheet);
}

const ui::SpriteSheet& GameSprites() {
    // A failed build is only logged, so callers still get a sheet holding whatever was drawn
    // before the failure.
    static ui::SpriteSheet sheet = [] {
        ui::SpriteSheet s(kSpriteSheetWidth, kSpriteSheetHeight);
        // A sprite that found no room is drawn as nothing: say so where a developer looks.
        if (!BuildSpriteArt(s))
            Log::Error("sprites", "the sprite atlas is too small for the game's art");
        return s;
    }();
    // This runs on every call, so the game's sheet becomes current again if another was set
    // meanwhile.
    ui::SpriteSheet::SetCurrent(&sheet);
    return sheet;
}

}  // namespace hf::game
