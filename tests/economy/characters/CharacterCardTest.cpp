/*
 * Checks the character cards against the wallet: a purchase or selection on a card must show up in
 * the card's texts and images, in the gem balance and in the player's multipliers and saved lists.
 * Tests start with a launch, either fresh or over a save record, and then act through the card's
 * own methods or, in the last test, through scripted clicks. Gems are set after the launch. Unlock
 * state and counts are held by both card and player, so several tests compare the two sides.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../upgrade/UpgradeScreenFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiScripting.h"

namespace hf::game {
namespace {

class CharacterCardTest : public testing::UpgradeScreenFixture {};

// Reads the object's own active flag and ignores its parents, so a card's button can count as
// shown while the screen around it is closed. A null component counts as not shown.
bool Shown(const Component* c) {
    return c && c->gameObject->activeSelf();
}

TEST_F(CharacterCardTest, FirstLaunchUnlocksAndHighlightsOnlyTheGoldCharacter) {
    Launch();
    // Asserted rather than expected, because the loop below indexes five cards.
    ASSERT_EQ(screen->listOfCharacterUI.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(character(i)->GetUnlocked(), i == 0) << i;
        EXPECT_EQ(character(i)->upgradeIndex, static_cast<std::int32_t>(i));
        EXPECT_EQ(Shown(character(i)->buyButton), i != 0) << i;
        EXPECT_EQ(Shown(character(i)->equipIMG), i == 0) << i;
    }
    EXPECT_EQ(screen->selectedUI, character(0));
    EXPECT_EQ(screen->choosenCharRect, character(0)->characterRectTransform);
    EXPECT_EQ(character(0)->levelText->text(), "Lvl 1");
    EXPECT_EQ(character(0)->upgradeDescText->text(), "x1 gold");
    // The two lists have different shapes: the unlocked list holds character indices, while the
    // count list has one slot for each character, locked or not.
    EXPECT_EQ(player->characterUpgradesUnlockedList, std::vector<std::int32_t>{0});
    EXPECT_EQ(player->characterUpgradesCountList, (std::vector<std::int32_t>{0, 0, 0, 0, 0}));
}

// A locked card previews its first level while the wallet keeps the real (zero) count.
TEST_F(CharacterCardTest, LockedCardsPreviewTheirFirstLevel) {
    Launch();
    EXPECT_EQ(character(1)->upgradeDescText->text(), "+20 % damage");
    // The card already reads +20 %, but the multiplier in force stays at 1 until the character is
    // unlocked.
    EXPECT_FLOAT_EQ(player->weaponDamageMultiplierUpgrade, 1);
    EXPECT_EQ(character(2)->upgradeDescText->text(), "every 10 shots");
    EXPECT_EQ(player->doubleShotUpgrade, 11);
    EXPECT_EQ(character(3)->upgradeDescText->text(), "2 % critical");
    EXPECT_FLOAT_EQ(player->criticalChanceMultiplierUpgrade, 0);
    EXPECT_EQ(character(4)->buyPriceText->text(), "30 <sprite=0>");
    EXPECT_FALSE(Shown(character(4)->levelText));
}

TEST_F(CharacterCardTest, UnlockAndUpgradeWalkToMax) {
    Launch();
    player->Gem(200);
    CharacterUI* crit = character(3);
    // The steps run on one card without a reset, so their order matters. Prices of 30, 40 and 50
    // take the 200 gems to 170, 130 and 80, and each purchase adds 2 % critical chance.
    const struct {
        void (CharacterUI::*action)();
        std::int32_t gemsLeft;
        std::string level;
        std::string passive;
        float critical;
    } steps[] = {
        {&CharacterUI::UnlockCharacter, 170, "Lvl 1", "2 % critical", 0.02f},
        {&CharacterUI::UpgradeCharacter, 130, "Lvl 2", "4 % critical", 0.04f},
        {&CharacterUI::UpgradeCharacter, 80, "MAX", "6 % critical", 0.06f},
    };
    for (const auto& s : steps) {
        (crit->*s.action)();
        EXPECT_EQ(player->Gem(), s.gemsLeft);
        EXPECT_EQ(crit->levelText->text(), s.level);
        EXPECT_EQ(crit->upgradeDescText->text(), s.passive);
        EXPECT_FLOAT_EQ(player->criticalChanceMultiplierUpgrade, s.critical);
        EXPECT_EQ(player->characterUpgradesCountList[3], crit->upgradeClass->upgradeCount);
    }
    EXPECT_FALSE(Shown(crit->upgradeButton));
    EXPECT_EQ(player->characterUpgradesUnlockedList, (std::vector<std::int32_t>{0, 3}));
    // The button is hidden by now, so this direct call shows that the method itself refuses: the
    // 80 gems stay and the reason is logged.
    crit->UpgradeCharacter();
    EXPECT_EQ(player->Gem(), 80);
    EXPECT_TRUE(Log::Contains("Critical is at its highest level", "characters"));
}

// This character is unlocked from the start at count 0, so his level reads one above his count:
// one upgrade gives "Lvl 2". A character who has to be bought shows the count itself, as character
// 4 does in the restore test, where count 1 reads "Lvl 1".
TEST_F(CharacterCardTest, GoldCharacterShowsCountPlusOne) {
    Launch();
    player->Gem(10);
    character(0)->UpgradeCharacter();
    EXPECT_EQ(character(0)->levelText->text(), "Lvl 2");
    EXPECT_EQ(character(0)->upgradeDescText->text(), "x1.15 gold");
    EXPECT_FLOAT_EQ(player->enemyGoldDropMultiplier, 1.15f);
}

// The Captain is given away at count 0, so his first price (the unlock) is never charged: his
// upgrades cost the second price on, and the list ends at the highest level.
TEST_F(CharacterCardTest, TheCaptainsUpgradesCostFromTheSecondPriceOn) {
    Launch();
    player->Gem(100);
    CharacterUI* captain = character(0);
    // Upgrades at 10, 20 and 30 take 100 gems to 90, 70 and 40; each label names the price of the
    // step after it.
    const struct {
        std::int32_t gemsLeft;
        const char* level;
        const char* nextPrice;
    } steps[] = {{90, "Lvl 2", "20 <sprite=0>"}, {70, "Lvl 3", "30 <sprite=0>"}, {40, "MAX", ""}};
    EXPECT_EQ(captain->upgradePriceText->text(), "10 <sprite=0>");
    for (const auto& s : steps) {
        captain->UpgradeCharacter();
        EXPECT_EQ(player->Gem(), s.gemsLeft);
        EXPECT_EQ(captain->levelText->text(), s.level);
        if (*s.nextPrice) {
            EXPECT_EQ(captain->upgradePriceText->text(), s.nextPrice);
        }
    }
    EXPECT_FALSE(Shown(captain->upgradeButton));
    // -1 means that no upgrade is left to buy, so it must not be taken for a price.
    EXPECT_EQ(captain->NextUpgradePrice(), -1);
    captain->UpgradeCharacter();
    EXPECT_EQ(player->Gem(), 40);
    EXPECT_EQ(player->characterUpgradesCountList[0], 3);
}

TEST_F(CharacterCardTest, RefusalsChangeNothingAndSayWhy) {
    Launch();
    player->Gem(29);
    // 29 gems are one short of the 30 that character 1 costs. The methods are called directly, so
    // the refusal has to come from them and not from a disabled button.
    const struct {
        std::size_t card;
        void (CharacterUI::*action)();
        const char* line;
    } cases[] = {
        {1, &CharacterUI::UnlockCharacter, "Gem amt trying to be used is more than player gem"},
        {1, &CharacterUI::UpgradeCharacter, "Damage must be unlocked before it is upgraded"},
        {1, &CharacterUI::SelectCharacter, "Damage must be unlocked before it is selected"},
        {0, &CharacterUI::UnlockCharacter, "Gold is already unlocked"},
    };
    for (const auto& k : cases) {
        // Cleared for each case, so that a line found afterwards was logged by this call and not
        // by an earlier one.
        Log::ClearCapture();
        (character(k.card)->*k.action)();
        EXPECT_TRUE(Log::Contains(k.line)) << k.line;
        EXPECT_EQ(player->Gem(), 29);
        EXPECT_FALSE(character(1)->GetUnlocked());
        EXPECT_EQ(player->equippedCharacterIndex, 0);
        EXPECT_EQ(player->characterUpgradesUnlockedList, std::vector<std::int32_t>{0});
        EXPECT_FLOAT_EQ(player->weaponDamageMultiplierUpgrade, 1);
    }
}

TEST_F(CharacterCardTest, ButtonsFollowTheGemsExactly) {
    Launch();
    // Each price is tried one gem below and exactly at it: 30 to unlock character 1 and 10 to
    // upgrade character 0.
    const struct {
        std::int32_t gems;
        bool canUnlock;
        bool canUpgradeGold;
    } cases[] = {{29, false, true}, {30, true, true}, {9, false, false}, {10, false, true}};
    for (const auto& k : cases) {
        // Sets the balance rather than adding to it, so going from 30 to 9 must disable both
        // buttons again, with no explicit refresh of the cards.
        player->Gem(k.gems);
        EXPECT_EQ(character(1)->buyButton->interactable(), k.canUnlock) << k.gems;
        EXPECT_EQ(character(0)->upgradeButton->interactable(), k.canUpgradeGold) << k.gems;
    }
}

TEST_F(CharacterCardTest, SelectMovesTheHighlightAndTheEquippedCharacter) {
    Launch();
    player->Gem(100);
    // Unlocking comes first because a locked card refuses to be selected.
    character(2)->UnlockCharacter();
    character(2)->SelectCharacter();
    EXPECT_EQ(player->equippedCharacterIndex, 2);
    EXPECT_EQ(screen->selectedUI, character(2));
    EXPECT_TRUE(Shown(character(2)->equipIMG));
    // The selected card cannot be selected again; the card that loses the highlight gets its
    // button and its useIMG back below.
    EXPECT_FALSE(character(2)->selectCharacterButton->interactable());
    EXPECT_FALSE(character(2)->useIMG->activeSelf());
    EXPECT_FALSE(Shown(character(0)->equipIMG));
    EXPECT_TRUE(character(0)->useIMG->activeSelf());
    EXPECT_TRUE(character(0)->selectCharacterButton->interactable());
}

TEST_F(CharacterCardTest, SaveRestoresUnlocksLevelsMultipliersAndSelection) {
    PlayerData record;
    record.playerGem = 5;
    record.characterUpgradeUnlockedList = {0, 1, 4};
    // Indexed by character: counts 2 and 3 give 1 + 2 x 0.15 = 1.3 for gold and 1 + 3 x 0.2 = 1.6
    // for weapon damage. Both apply although character 4 is the one equipped, so the bonuses don't
    // depend on the selection.
    record.characterUpgradeCountList = {2, 3, 0, 0, 1};
    record.equippedCharacterIndex = 4;
    Launch(&record);
    EXPECT_TRUE(character(1)->GetUnlocked());
    EXPECT_FALSE(character(2)->GetUnlocked());
    EXPECT_EQ(character(0)->levelText->text(), "Lvl 3");
    EXPECT_EQ(character(1)->levelText->text(), "MAX");
    EXPECT_EQ(character(4)->levelText->text(), "Lvl 1");
    EXPECT_FLOAT_EQ(player->enemyGoldDropMultiplier, 1.3f);
    EXPECT_FLOAT_EQ(player->weaponDamageMultiplierUpgrade, 1.6f);
    EXPECT_FLOAT_EQ(player->weaponDiscountMultiplierUpgrade, 0.95f);
    EXPECT_EQ(screen->selectedUI, character(4));
}

TEST_F(CharacterCardTest, SaveThatDoesNotFitTheCharactersIsRepaired) {
    PlayerData record;
    // Indices 9 and -2 match no character and the second 1 is a duplicate, which leaves {1};
    // character 0 is not added back.
    record.characterUpgradeUnlockedList = {1, 9, 1, -2};
    // The short list is padded to five slots, 99 is cut to the highest count of 3 and -4 is raised
    // to 0.
    record.characterUpgradeCountList = {0, 99, -4};
    record.equippedCharacterIndex = 3;
    Launch(&record);
    EXPECT_EQ(player->characterUpgradesUnlockedList, std::vector<std::int32_t>{1});
    EXPECT_EQ(player->characterUpgradesCountList, (std::vector<std::int32_t>{0, 3, 0, 0, 0}));
    EXPECT_EQ(player->equippedCharacterIndex, 1);
    EXPECT_EQ(screen->selectedUI, character(1));
    EXPECT_TRUE(
        Log::Contains("equipped character 3 is not unlocked: character 1 selected", "characters"));
}

TEST_F(CharacterCardTest, ScriptsClickTheCardButtonsByPath) {
    Launch();
    player->Gem(30);
    // The clicks go through the real interface, so the screen is opened on the character tab and
    // given 40 frames to settle first.
    screen->ShowUpgrades(false);
    screen->upgradeTabController->ChangeToCharacterTab();
    Frames(40);
    std::string error;
    const std::string base =
        "UpgradeCanvas/characterUpgradeScrollRect/viewport/characterScrollRectContent/"
        "characterUI_1/";
    // Asserted because the select click that follows needs the character unlocked; 30 gems pay for
    // exactly that.
    ASSERT_TRUE(ui::UiScripting::Click(base + "buyButton", error)) << error;
    EXPECT_TRUE(character(1)->GetUnlocked());
    ASSERT_TRUE(ui::UiScripting::Click(base + "selectCharacterButton", error)) << error;
    EXPECT_EQ(player->equippedCharacterIndex, 1);
}

}  // namespace
}  // namespace hf::game
