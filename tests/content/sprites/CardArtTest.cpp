// The pictures on the upgrade screen's cards and the squad's call buttons: every weapon and
// character of the shipped content has one of its own, found by the name the content gives it,
// no two are the same picture, and the portraits wear what the characters' bodies wear.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "content/checks/ContentChecks.h"
#include "content/enemies/BodyOutfit.h"
#include "content/sprites/PortraitArt.h"
#include "content/sprites/SpriteArt.h"
#include "content/squad/SquadContent.h"
#include "economy/GameData.h"

namespace hf::game {
namespace {

// The sheet is drawn once, on the first call, and shared by the tests in this process. It is
// handed out as const, so no test can change the pictures for the next one.
const ui::SpriteSheet& Sheet() {
    static ui::SpriteSheet sheet = [] {
        ui::SpriteSheet s(kSpriteSheetWidth, kSpriteSheetHeight);
        EXPECT_TRUE(BuildSpriteArt(s));
        return s;
    }();
    return sheet;
}

// Loads a new copy on every call, so a test may damage its own without touching another's.
GameData ShippedBalance() {
    GameData data;
    std::vector<std::string> problems;
    EXPECT_TRUE(data.Load(GameData::DefaultPath(HOLDFIRE_ASSETS_DIR), problems))
        << (problems.empty() ? "" : problems.front());
    return data;
}

std::vector<SquadCharacterDef> ShippedSquad() {
    std::vector<SquadCharacterDef> out;
    std::vector<std::string> problems;
    const auto text = ReadAssetText(std::string(HOLDFIRE_ASSETS_DIR) + "/squad.json");
    EXPECT_TRUE(text.has_value());
    // Without this guard a missing file would mean dereferencing an empty optional. The list then
    // comes back empty and the expectation above has already failed the test.
    if (text) {
        EXPECT_TRUE(LoadSquadCharacters(*text, "squad.json", kPortraitCount, 0, out, problems))
            << (problems.empty() ? "" : problems.front());
    }
    return out;
}

// Alpha is the lowest byte of a pixel. From 128 of 255 up, about half opaque, it counts as ink, so
// faint edge pixels do not change an outline.
bool Inked(std::uint32_t rgba) {
    return (rgba & 0xFF) >= 128;
}

// The share of the two sprites' inked pixels (taken together) that only one of them inks: 0 for
// the same outline, 1 for outlines that do not overlap at all.
float OutlineDifference(const ui::SpriteSheet& s, int a, int b) {
    // Both indices must name sprites that exist, because the results of Get are dereferenced
    // unchecked.
    const ui::SpriteRect& ra = *s.Get(a);
    const ui::SpriteRect& rb = *s.Get(b);
    // Sprites of different sizes cannot be compared pixel by pixel, so they count as wholly
    // different.
    if (ra.width != rb.width || ra.height != rb.height) return 1;
    int either = 0, one = 0;
    for (int y = 0; y < ra.height; ++y) {
        for (int x = 0; x < ra.width; ++x) {
            const bool ia = Inked(s.PixelAt(a, x, y)), ib = Inked(s.PixelAt(b, x, y));
            // If each sprite inks 100 pixels and 60 of them coincide, either reaches 140 and one
            // reaches 80, which gives 0.57.
            either += ia || ib;
            one += ia != ib;
        }
    }
    // Two blank sprites count as the same outline, and the division by zero is avoided.
    return either == 0 ? 0 : static_cast<float>(one) / static_cast<float>(either);
}

// The mean difference of the colour channels (0..1) over the sprites' pixels.
float ColourDifference(const ui::SpriteSheet& s, int a, int b) {
    // Only the first sprite's size is read, so both must be equally large.
    const ui::SpriteRect& ra = *s.Get(a);
    double sum = 0;
    for (int y = 0; y < ra.height; ++y) {
        for (int x = 0; x < ra.width; ++x) {
            const std::uint32_t pa = s.PixelAt(a, x, y), pb = s.PixelAt(b, x, y);
            // Red, green and blue sit in the three upper bytes; alpha is left out of the sum.
            for (int shift : {24, 16, 8}) {
                sum += std::abs(static_cast<int>((pa >> shift) & 0xFF) -
                                static_cast<int>((pb >> shift) & 0xFF));
            }
        }
    }
    // Divides by the largest possible sum. Sprites that differ by 30 in every channel of every
    // pixel give 30 / 255, about 0.12; a difference of 12 gives about 0.05.
    return static_cast<float>(sum / (255.0 * 3 * ra.width * ra.height));
}

TEST(CardArt, EveryWeaponHasItsOwnDrawnGun) {
    const GameData data = ShippedBalance();
    const ui::SpriteSheet& s = Sheet();
    ASSERT_EQ(data.fullWeaponList.size(), static_cast<std::size_t>(kWeaponIconCount));
    std::vector<int> icons;
    for (const WeaponData& w : data.fullWeaponList) {
        const int i = s.Find(w.weaponSprite);
        // Ends the test at once, because a negative index must not reach the pixel reads below. It
        // also keeps icons in step with the weapon list, so icons[a] belongs to weapon a in the
        // messages.
        ASSERT_GE(i, 0) << w.weaponName << " has no picture named " << w.weaponSprite;
        EXPECT_TRUE(s.HasInk(i)) << w.weaponName;
        icons.push_back(i);
    }
    // Told apart by outline, not only by colour: a player reads a gun by its shape.
    for (std::size_t a = 0; a < icons.size(); ++a) {
        // Starting below a takes each pair once and never compares a gun with itself.
        for (std::size_t b = 0; b < a; ++b) {
            EXPECT_GT(OutlineDifference(s, icons[a], icons[b]), 0.15f)
                << data.fullWeaponList[a].weaponName << " looks like "
                << data.fullWeaponList[b].weaponName;
        }
    }
}

TEST(CardArt, GunsKeepAPaleRimThatReadsOnDarkCards) {
    // Somewhere along every gun's outline a light pixel sits between the clear cell and the dark
    // metal, or a gun on a locked (dark) card would vanish into it.
    const ui::SpriteSheet& s = Sheet();
    for (int w = 0; w < kWeaponIconCount; ++w) {
        // The gun pictures have consecutive numbers, so this walks them by number and does not
        // depend on the names in the balance file.
        const int i = kSpriteWeapon0 + w;
        SCOPED_TRACE(s.Get(i)->name);
        int pale = 0;
        for (int y = 0; y < s.Get(i)->height; ++y) {
            for (int x = 0; x < s.Get(i)->width; ++x) {
                const std::uint32_t p = s.PixelAt(i, x, y);
                // Nearly opaque, with high red and green. Blue is not tested, so a warm, yellowish
                // light pixel counts too.
                if ((p & 0xFF) > 200 && (p >> 24) > 200 && ((p >> 16) & 0xFF) > 200) ++pale;
            }
        }
        EXPECT_GT(pale, 100);
    }
}

TEST(CardArt, EveryCharacterCardAndCallButtonHasItsOwnPortrait) {
    const GameData data = ShippedBalance();
    const ui::SpriteSheet& s = Sheet();
    // Card order: gold, weapon damage, double shot, critical chance, weapon discount.
    const BaseUpgradeClass* characters[] = {&data.goldUpgrade, &data.weaponDamageUpgrade,
                                            &data.doubleShotUpgrade, &data.criticalChanceUpgrade,
                                            &data.weaponDiscountUpgrade};
    std::vector<int> cards;
    for (const BaseUpgradeClass* rule : characters) {
        const int i = s.Find(rule->upgradeSprite);
        ASSERT_GE(i, 0) << rule->descs.characterName << " has no portrait " << rule->upgradeSprite;
        cards.push_back(i);
    }
    // These two need only a picture that exists; they are not compared with the portraits.
    const BaseUpgradeClass* upgrades[] = {&data.HPUpgrade, &data.dodgeChanceUpgrade};
    for (const BaseUpgradeClass* rule : upgrades) {
        EXPECT_GE(s.Find(rule->upgradeSprite), 0) << rule->descs.characterName;
    }
    for (std::size_t a = 0; a < cards.size(); ++a) {
        for (std::size_t b = 0; b < a; ++b) {
            EXPECT_GT(ColourDifference(s, cards[a], cards[b]), 0.05f)
                << characters[a]->descs.characterName << " looks like "
                << characters[b]->descs.characterName;
            // The same pair of positions is compared among the call buttons, whose numbers run on
            // from the first badge.
            EXPECT_GT(ColourDifference(s, kSpriteSquadBadge0 + static_cast<int>(a),
                                       kSpriteSquadBadge0 + static_cast<int>(b)),
                      0.05f)
                << "call buttons " << a << " and " << b;
        }
    }
}

TEST(CardArt, ACallButtonThatIsOffIsDrawnInGreys) {
    const ui::SpriteSheet& s = Sheet();
    for (int f = 0; f < kPortraitCount; ++f) {
        const int i = kSpriteSquadBadgeOff0 + f;
        SCOPED_TRACE(s.Get(i)->name);
        int coloured = 0;
        for (int y = 0; y < s.Get(i)->height; ++y) {
            for (int x = 0; x < s.Get(i)->width; ++x) {
                const std::uint32_t p = s.PixelAt(i, x, y);
                const int r = static_cast<int>(p >> 24), g = static_cast<int>((p >> 16) & 0xFF),
                          b = static_cast<int>((p >> 8) & 0xFF);
                // Neighbouring channels may differ by up to 2, which leaves room for rounding:
                // 120, 121, 119 passes as grey, while 120, 123, 123 counts as coloured. Fully
                // clear pixels are skipped, since their colour does not show.
                if ((p & 0xFF) > 0 && (std::abs(r - g) > 2 || std::abs(g - b) > 2)) ++coloured;
            }
        }
        EXPECT_EQ(coloured, 0);
        // The greyed picture must also differ from the lit one with the same index, so a player
        // can tell the two states apart.
        EXPECT_GT(ColourDifference(s, i, kSpriteSquadBadge0 + f), 0.05f) << "not greyed at all";
    }
}

TEST(CardArt, PortraitsWearTheirCharactersOutfitAndSkin) {
    const std::vector<SquadCharacterDef> squad = ShippedSquad();
    // Portrait i is matched with character i below, so the counts must agree before the squad list
    // is indexed.
    ASSERT_EQ(squad.size(), static_cast<std::size_t>(kPortraitCount));
    // Colours are floats, so they match within 0.01 a channel: 0.500 and 0.505 agree, 0.50 and
    // 0.52 do not. Alpha is not compared.
    auto near = [](const Color& a, const Color& b) {
        return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f &&
               std::abs(a.b - b.b) < 0.01f;
    };
    for (int i = 0; i < kPortraitCount; ++i) {
        const PortraitLook* look = SquadPortrait(i);
        ASSERT_NE(look, nullptr);
        SCOPED_TRACE(squad[static_cast<std::size_t>(i)].name);
        EXPECT_EQ(look->outfit, squad[static_cast<std::size_t>(i)].outfit);
        EXPECT_TRUE(near(look->skin, squad[static_cast<std::size_t>(i)].skin));
        EXPECT_TRUE(near(look->uniform, squad[static_cast<std::size_t>(i)].uniform));
    }
    // One past the last portrait gives null, not a neighbour's look.
    EXPECT_EQ(SquadPortrait(kPortraitCount), nullptr);
}

TEST(CardArt, TheShippedArtPassesTheContentCheck) {
    std::vector<std::string> problems;
    // The check receives only the number of squad members, not the characters themselves.
    CheckArt(ShippedBalance(), ShippedSquad().size(), Sheet(), problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// One way to break the shipped balance and the message it must cause. The damage is a plain
// function pointer, so the lambdas in the cases cannot capture anything. squad is the number of
// members the check is told about.
struct ArtCase {
    const char* name;
    void (*damage)(GameData&);
    std::size_t squad;
    const char* problem;
};

class ArtProblems : public ::testing::TestWithParam<ArtCase> {};

TEST_P(ArtProblems, NameTheFileThePathAndTheThingWithoutArt) {
    GameData data = ShippedBalance();
    GetParam().damage(data);
    std::vector<std::string> problems;
    CheckArt(data, GetParam().squad, Sheet(), problems);
    // Exactly one problem: a single fault must not set off complaints about anything else.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(GetParam().problem), std::string::npos) << problems[0];
}

// Each case spoils one thing. The shared-picture case names a picture that does exist, so only the
// sharing is reported. The last case leaves the balance alone and claims six members; counting
// from zero, the sixth is /characters/5 and would need squad_badge5. The case names become part of
// the test names, so they hold letters only.
INSTANTIATE_TEST_SUITE_P(
    CardArt, ArtProblems,
    ::testing::Values(
        ArtCase{"UnknownWeaponPicture",
                [](GameData& d) { d.fullWeaponList[3].weaponSprite = "weapon_flamer"; }, 5,
                "balance.json: /fullWeaponList/3/weaponSprite: no drawn picture \"weapon_flamer\" "
                "for \"Pump Shotgun\""},
        ArtCase{"TwoWeaponsOnePicture",
                [](GameData& d) { d.fullWeaponList[5].weaponSprite = "weapon_assault_rifle"; }, 5,
                "balance.json: /fullWeaponList/5/weaponSprite: \"Battle Rifle\" shows the picture "
                "of \"Assault Rifle\""},
        ArtCase{"CharacterWithoutPortrait",
                [](GameData& d) { d.criticalChanceUpgrade.upgradeSprite.clear(); }, 5,
                "balance.json: /criticalChanceUpgrade/upgradeSprite: no portrait named for "
                "\"Sniper\""},
        ArtCase{"UpgradeIconMissing",
                [](GameData& d) { d.HPUpgrade.upgradeSprite = "icon_armour"; }, 5,
                "balance.json: /HPUpgrade/upgradeSprite: no drawn picture \"icon_armour\""},
        ArtCase{"SquadMemberWithoutCallButton", [](GameData&) {}, 6,
                "squad.json: /characters/5: no call-button portrait \"squad_badge5\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hf::game
