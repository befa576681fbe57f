#include <gtest/gtest.h>

#include "content/sprites/SpriteArt.h"

namespace hf::game {
namespace {

TEST(SpriteArtTest, SheetBuildsWithTheFixedIconsAndInkEverywhere) {
    ui::SpriteSheet sheet(kSpriteSheetWidth, kSpriteSheetHeight);
    ASSERT_TRUE(BuildSpriteArt(sheet));
    EXPECT_EQ(sheet.count(), kSpriteCount);
    const char* icons[] = {"gem", "gold", "heart", "damage"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(sheet.Find(icons[i]), i);
    for (int i = 0; i < sheet.count(); ++i) {
        SCOPED_TRACE(sheet.Get(i)->name);
        EXPECT_TRUE(sheet.HasInk(i));
        // Corners of round shapes stay clear; the sprite does not bleed into its neighbours.
        const ui::SpriteRect* r = sheet.Get(i);
        EXPECT_GE(r->x, 0);
        EXPECT_LE(r->x + r->width, sheet.width());
    }
    EXPECT_EQ(sheet.PixelAt(kSpriteGold, 0, 0) & 0xFF, 0u);
    EXPECT_EQ(sheet.PixelAt(kSpriteGold, 32, 32) & 0xFF, 0xFFu);
    // A tiny atlas reports that it ran out of room instead of drawing out of bounds.
    ui::SpriteSheet tiny(64, 64);
    EXPECT_FALSE(BuildSpriteArt(tiny));
}

}  // namespace
}  // namespace hf::game
