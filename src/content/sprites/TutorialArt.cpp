#include <cmath>
#include <vector>

#include "content/sprites/SpriteArt.h"
#include "platform/core/Math.h"

namespace hf::game {

namespace {
using ui::SpriteSheet;

// A pointing hand seen from above, index finger up, drawn in a 96 x 128 cell with the fingertip
// at the top centre (the point the tutorials place over what they point at).
void Finger(SpriteSheet& s, int i) {
    const Color skin = Rgb(255, 224, 189), edge = Rgb(120, 70, 40), nail = Rgb(255, 240, 225);
    // Palm and curled fingers.
    s.FillRoundedRect(i, {22, 58}, {84, 118}, 18, edge);
    s.FillRoundedRect(i, {25, 61}, {81, 115}, 15, skin);
    // Index finger.
    s.FillRoundedRect(i, {34, 6}, {56, 72}, 11, edge);
    s.FillRoundedRect(i, {37, 9}, {53, 70}, 8, skin);
    s.FillRoundedRect(i, {40, 12}, {50, 22}, 4, nail);
    // Knuckles of the curled fingers and the thumb.
    for (int k = 0; k < 3; ++k) {
        const float x = 58 + static_cast<float>(k) * 8.5f;
        s.StrokeRoundedRect(i, {x - 6, 58}, {x + 4, 76}, 5, 2, edge);
    }
    s.FillPolygon(i, {{24, 80}, {8, 66}, {14, 58}, {30, 70}}, edge);
    s.FillPolygon(i, {{26, 78}, {11, 66}, {15, 61}, {30, 72}}, skin);
    // The cuff keeps the hand readable on light and dark backgrounds.
    s.FillRoundedRect(i, {26, 108}, {80, 126}, 4, Rgb(60, 120, 220));
}

void FingerWithCross(SpriteSheet& s, int i) {
    Finger(s, i);
    const Color red = Rgb(235, 40, 50);
    s.StrokeCircle(i, {48, 44}, 36, 7, red);
    const float r = 25;
    const float c = std::cos(kPi / 4) * r;
    s.StrokePolygon(i, {{48 - c, 44 - c}, {48 + c, 44 + c}}, 7, red, false);
}

// A rounded speech bubble with a tail at the bottom centre; the tutorials stretch it to their
// text, so the tail stays small and the edges thin.
void Bubble(SpriteSheet& s, int i) {
    const Color frame = Rgb(40, 44, 60), fill = Rgb(255, 252, 240);
    s.FillRoundedRect(i, {2, 2}, {254, 104}, 26, frame);
    s.FillPolygon(i, {{112, 100}, {144, 100}, {128, 126}}, frame);
    s.FillRoundedRect(i, {6, 6}, {250, 100}, 22, fill);
    s.FillPolygon(i, {{116, 98}, {140, 98}, {128, 118}}, fill);
}

// The prestige emblem: a gold star on a purple medal.
void Emblem(SpriteSheet& s, int i) {
    s.FillCircle(i, {64, 64}, 60, Rgb(90, 40, 150));
    s.FillCircle(i, {64, 64}, 52, Rgb(150, 80, 230));
    s.StrokeCircle(i, {64, 64}, 56, 3, Rgb(255, 215, 80));
    std::vector<Vec2> star;
    for (int k = 0; k < 10; ++k) {
        const float a = -kPi / 2 + static_cast<float>(k) * kPi / 5;
        const float r = k % 2 ? 18.0f : 42.0f;
        star.push_back({64 + r * std::cos(a), 66 + r * std::sin(a)});
    }
    s.FillPolygon(i, star, Rgb(255, 205, 50));
    s.StrokePolygon(i, star, 2.5f, Rgb(170, 110, 20));
}

// A slanted strip, bright in the middle and fading to the sides, swept over buttons.
void Shine(SpriteSheet& s, int i) {
    for (int band = 0; band < 8; ++band) {
        const float a = 0.12f + 0.1f * static_cast<float>(band < 4 ? band : 7 - band);
        const float x = 4 + static_cast<float>(band) * 3;
        s.FillPolygon(i, {{x + 10, 0}, {x + 13, 0}, {x + 3, 128}, {x, 128}}, Color(1, 1, 1, a));
    }
}
}  // namespace

bool BuildTutorialArt(SpriteSheet& sheet) {
    int i = sheet.Add("tutorial_finger", 96, 128);
    if (i != kSpriteTutorialFinger) return false;
    Finger(sheet, i);
    i = sheet.Add("tutorial_finger_cross", 96, 128);
    if (i != kSpriteTutorialFingerCross) return false;
    FingerWithCross(sheet, i);
    i = sheet.Add("tutorial_bubble", 256, 128);
    if (i != kSpriteTutorialBubble) return false;
    Bubble(sheet, i);
    i = sheet.Add("prestige_emblem", 128, 128);
    if (i != kSpritePrestigeEmblem) return false;
    Emblem(sheet, i);
    i = sheet.Add("shine", 40, 128);
    if (i != kSpriteShine) return false;
    Shine(sheet, i);
    return true;
}

}  // namespace hf::game
