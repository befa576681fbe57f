#pragma once
// The game's sprite sheet, drawn in code at start-up so the game ships no image files. The first
// four indices are fixed: rich-text icons refer to them as <sprite=0> to <sprite=3>.
#include <cstdint>
#include <string_view>

#include "platform/core/Color.h"
#include "platform/ui/SpriteSheet.h"

namespace hf::game {

// A colour of the art from 0-255 channels, with an alpha of 0..1.
inline Color Rgb(int r, int g, int b, float a = 1) {
    return Color::FromBytes(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                            static_cast<std::uint8_t>(b))
        .WithAlpha(a);
}

// One drawn gun per weapon of the balance data.
constexpr int kWeaponIconCount = 9;

enum SpriteId : int {
    kSpriteGem = 0,
    kSpriteGold = 1,
    kSpriteHeart = 2,
    kSpriteDamage = 3,
    kSpriteButtonGreen,
    kSpriteButtonBlue,
    kSpriteButtonOrange,
    kSpriteButtonRed,
    kSpriteButtonDisabled,
    kSpriteRewardButton,
    kSpriteReviveButton,
    kSpritePanel,
    kSpritePanelDark,
    // The character cards' portraits (PortraitArt.cpp), in character order, then the health
    // and dodge upgrades' icons.
    kSpritePortrait0,
    kSpriteHealthIcon = kSpritePortrait0 + 5,
    kSpriteDodgeIcon,
    // The weapon cards' silhouettes (WeaponArt.cpp), in the balance data's weapon order.
    kSpriteWeapon0,
    kSpriteWhiteSquare = kSpriteWeapon0 + 9,
    kSpriteCircle,
    // The idle economy: prestige panel and aircraft, store pack tiers, settings switches and icon.
    kSpritePrestigePanel,
    kSpritePlane,
    kSpriteGoldTier0,  // four store pack tiers follow
    kSpriteSwitchOn = kSpriteGoldTier0 + 4,
    kSpriteSwitchOff,
    kSpriteGear,
    // Squad call buttons (SquadArt.cpp): each character's badge, its greyed copy while the
    // button is off, the shine strip that sweeps a ready button, and the ring around the badge
    // (the closing cooldown, the ready glow).
    kSpriteSquadBadge0,
    kSpriteSquadBadgeOff0 = kSpriteSquadBadge0 + 5,
    kSpriteSquadShine = kSpriteSquadBadgeOff0 + 5,
    kSpriteSquadRing,
    // Tutorials and UI effects (TutorialArt.cpp): the pointing finger, the finger under a
    // no-touch cross, the speech bubble, the prestige emblem and the shine strip.
    kSpriteTutorialFinger,
    kSpriteTutorialFingerCross,
    kSpriteTutorialBubble,
    kSpritePrestigeEmblem,
    kSpriteShine,
    // The prestige scene's landscape (PrestigeArt.cpp).
    kSpriteSky,
    kSpriteSun,
    kSpriteCloud,
    kSpriteHills,
    kSpriteField,
    kSpriteCount
};

// Draws every sprite into `sheet` (which should be empty); false if the atlas was too small.
bool BuildSpriteArt(ui::SpriteSheet& sheet);
// The squad's sprites (from kSpriteSquadBadge0 to kSpriteSquadRing), added after the economy's;
// false if they did not land on their ids.
bool BuildSquadArt(ui::SpriteSheet& sheet);
// Draws the tutorial and UI-effect block (kSpriteTutorialFinger to kSpriteShine) after the sprites
// before it; false if the atlas was too small or the block does not start where it should.
bool BuildTutorialArt(ui::SpriteSheet& sheet);
// The portraits and upgrade icons (kSpritePortrait0 to kSpriteDodgeIcon), then the weapon
// silhouettes (kSpriteWeapon0 on), each under the name the balance data asks for; false if they
// did not land on their ids.
bool BuildPortraitArt(ui::SpriteSheet& sheet);
bool BuildWeaponArt(ui::SpriteSheet& sheet);
// The sprite name of weapon icon `index` (balance data order); empty past the last.
std::string_view WeaponIconName(int index);
// The game's atlas size: SpriteArtTest builds the whole art into it, so art that outgrows it fails.
inline constexpr int kSpriteSheetWidth = 1024;
inline constexpr int kSpriteSheetHeight = 2048;
// The game's sheet, built on first use and made the UI's current sheet.
const ui::SpriteSheet& GameSprites();
// The economy's sprites (from kSpritePrestigePanel to kSpriteGear), added in order after the rest.
bool BuildEconomyArt(ui::SpriteSheet& sheet);
// The prestige scene's landscape (kSpriteSky to kSpriteField), after the tutorial block.
bool BuildPrestigeArt(ui::SpriteSheet& sheet);

}  // namespace hf::game
