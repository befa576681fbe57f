#pragma once
// Head-and-shoulders portraits of the squad's characters, drawn in the outfit their bodies wear
// in the level (the same headgear and colours), for the character cards and the call buttons.
#include <string_view>

#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/ui/SpriteSheet.h"

namespace hf::game {

constexpr int kPortraitCount = 5;

enum class PortraitExtra { None, Stubble, Ponytail, Beard };

struct PortraitLook {
    const char* sprite;  // the name the character's card asks for
    int outfit;          // the roster outfit the character's body wears
    Color skin, uniform, hair;
    Color ring;  // the colour of the character's ability on its call button
    PortraitExtra extra = PortraitExtra::None;
};

// Character order: the captain, grenadier, gunner, sniper and quartermaster; nullptr past them.
const PortraitLook* SquadPortrait(int index);

// Draws the bust of `look` into sprite `sprite`, the 128-unit design box placed at `origin`
// scaled by `size`. With `clipRadius` > 0 the shoulders stay inside the disc of that radius
// around `clipCentre` (a round badge); `grey` draws it in the greys of a button that is off.
void DrawPortrait(ui::SpriteSheet& sheet, int sprite, const PortraitLook& look, Vec2 origin,
                  float size, bool grey, Vec2 clipCentre = {0, 0}, float clipRadius = 0);

// The grey of a colour with the same lightness, darkened for an inactive button.
Color GreyOf(const Color& c);

}  // namespace hf::game
