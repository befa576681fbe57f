/*
 * Exercises what a player can do with a weapon card: buy, upgrade, equip and reset, along with the
 * refusals. Three cards are built without a save, so card 0 starts owned and equipped while cards
 * 1 and 2 must be bought. A test sets the gold, calls a card's action or clicks its button, and
 * then compares the card's widgets with the wallet's lists, since the two have to agree. Refusals
 * are read from the captured log and sounds from the null audio backend.
 */
#include <gtest/gtest.h>

#include <string>

#include "WeaponCardFixture.h"
#include "economy/weapons/WeaponUI.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiScripting.h"
#include "services/audio/AudioManager.h"

namespace hf::game {
namespace {

using testing::MakeWeapon;

// A refused purchase and a refused upgrade log this same text, so a test that checks both has to
// clear the capture in between.
constexpr const char* kNotEnoughGold = "gold amt trying to be used is more than player gold";

class WeaponCardActionsTest : public testing::WeaponCardFixture {
  protected:
    void SetUp() override {
        WeaponCardFixture::SetUp();
        // The arguments are damage, damage multiplier, unlock price and upgrade price: card 1
        // costs 500 to unlock and 200 for its first upgrade.
        BuildCards(
            {MakeWeapon(10, 2, 0, 100), MakeWeapon(20, 3, 500, 200), MakeWeapon(30, 4, 900, 300)});
    }
};

TEST_F(WeaponCardActionsTest, FirstLaunchOwnsAndEquipsOnlyCardZero) {
    EXPECT_TRUE(card(0)->GetUnlocked());
    EXPECT_TRUE(card(0)->equippedIMG->gameObject->activeSelf());
    // The equip button is off here because the card is already equipped, and off on the other
    // cards because they are not owned.
    EXPECT_FALSE(card(0)->equipButton->interactable());
    EXPECT_FALSE(card(0)->buyButton->gameObject->activeSelf());
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_FALSE(card(i)->GetUnlocked());
        EXPECT_TRUE(card(i)->buyButton->gameObject->activeSelf());
        EXPECT_FALSE(card(i)->upgradeButton->gameObject->activeSelf());
        EXPECT_FALSE(card(i)->equipButton->interactable());
    }
    EXPECT_EQ(screen->GetEquippedWeaponUI(), card(0));
    EXPECT_EQ(screen->choosenGunRect, card(0)->weaponUIRectTransform);
}

TEST_F(WeaponCardActionsTest, BuyingSpendsEquipsAndRecordsOwnership) {
    // 700 less the unlock price of 500 leaves 200, exactly the price of card 1's first upgrade.
    // The affordability checks at the end depend on that.
    player->Gold(700);
    card(1)->BuyWeapon();
    EXPECT_EQ(player->Gold(), 200);
    EXPECT_TRUE(card(1)->GetUnlocked());
    EXPECT_EQ(player->equippedWeaponIndex, 1);
    // The list holds the bought weapon alone; card 0 is unlocked without having an entry in it.
    EXPECT_EQ(player->weaponOwned, std::vector<std::int32_t>{1});
    EXPECT_EQ(player->weaponOwnedBefore, std::vector<std::int32_t>{1});
    EXPECT_TRUE(card(1)->equippedIMG->gameObject->activeSelf());
    EXPECT_FALSE(card(0)->equippedIMG->gameObject->activeSelf());
    EXPECT_TRUE(card(0)->equipButton->interactable());
    EXPECT_TRUE(card(1)->unlockParticle->activeSelf());
    EXPECT_EQ(card(1)->weaponBackground->sprite(), card(1)->weaponEquippedSprite);
    EXPECT_EQ(card(0)->weaponBackground->sprite(), card(0)->weaponUnlockedSprite);
    EXPECT_EQ(screen->GetEquippedWeaponUI(), card(1));
    // Upgrade affordability follows the wallet from now on.
    EXPECT_TRUE(card(1)->upgradeButton->interactable());  // 200 >= 200
    // 199 is one short of the upgrade price. No method of the card is called here, so the button
    // can change only if the wallet's change reaches it.
    player->UseGold(1);
    EXPECT_FALSE(card(1)->upgradeButton->interactable());
}

TEST_F(WeaponCardActionsTest, RefusedActionsLogAndChangeNothing) {
    // One gold below the price of 500, the closest amount that must still be refused.
    player->Gold(499);
    card(1)->BuyWeapon();
    EXPECT_TRUE(Log::Contains(kNotEnoughGold, "economy"));
    EXPECT_FALSE(card(1)->GetUnlocked());
    EXPECT_TRUE(player->weaponOwned.empty());
    EXPECT_EQ(player->equippedWeaponIndex, 0);
    EXPECT_EQ(player->Gold(), 499);

    // The upgrade below logs the same text as the purchase above. Without clearing, the earlier
    // message would satisfy its check.
    Log::ClearCapture();
    player->Gold(99);
    card(0)->UpgradeWeapon();
    EXPECT_TRUE(Log::Contains(kNotEnoughGold, "economy"));
    EXPECT_EQ(card(0)->upgradeCount, 0);
    EXPECT_EQ(player->weaponUpgradeCountList[0], 0);

    card(2)->EquipWeapon();
    EXPECT_TRUE(Log::Contains("gun must be bought before it is equipped", "weapons"));
    EXPECT_EQ(player->equippedWeaponIndex, 0);
    // The refusal is expected to name ownership even though 99 gold is also below this card's
    // upgrade price of 300.
    card(2)->UpgradeWeapon();
    EXPECT_TRUE(Log::Contains("gun must be bought before it is upgraded", "weapons"));
    EXPECT_EQ(player->Gold(), 99);
}

TEST_F(WeaponCardActionsTest, UpgradingRaisesLevelDamagePriceAndSavedLevel) {
    // The first upgrade costs 100 and the second, priced at level 1, costs 127, so the gold ends
    // at exactly 0.
    player->Gold(100 + 127);
    card(0)->UpgradeWeapon();
    card(0)->UpgradeWeapon();
    EXPECT_EQ(player->Gold(), 0);
    EXPECT_EQ(card(0)->upgradeCount, 2);
    EXPECT_EQ(player->weaponUpgradeCountList[0], 2);
    // The price at level 2 is 161.29, rounded to 161, and the damage is 10 + 2 * 2 = 14.
    EXPECT_EQ(card(0)->currentUpgradeGoldAmt, 161);
    EXPECT_EQ(card(0)->upgradePriceText->text(), "161 <sprite=1>");
    EXPECT_EQ(card(0)->damageText->text(), "<sprite=3>14");
    EXPECT_FALSE(card(0)->upgradeButton->interactable());
    // The particle restarts: off now, on a moment later.
    EXPECT_FALSE(card(0)->upgradeParticle->activeSelf());
    engine.RunFrames(2);
    EXPECT_TRUE(card(0)->upgradeParticle->activeSelf());
}

TEST_F(WeaponCardActionsTest, EquipMovesTheBadgeBetweenOwnedCards) {
    // 1400 pays for 500 and 900 exactly. A purchase also equips the gun, so card 2 wears the badge
    // before card 0 takes it back.
    player->Gold(1400);
    card(1)->BuyWeapon();
    card(2)->BuyWeapon();
    ASSERT_EQ(player->equippedWeaponIndex, 2);
    card(0)->EquipWeapon();
    EXPECT_EQ(player->equippedWeaponIndex, 0);
    int badges = 0;
    // Each bool adds 0 or 1, so the sum counts the visible badges and would expose one left behind
    // on card 1 or 2.
    for (std::size_t i = 0; i < 3; ++i) badges += card(i)->equippedIMG->gameObject->activeSelf();
    EXPECT_EQ(badges, 1);
    EXPECT_TRUE(card(0)->equippedIMG->gameObject->activeSelf());
    EXPECT_TRUE(card(2)->equipButton->interactable());
}

// Each purchase is heard: unlock, upgrade and equip each play their own sound, and a refused
// purchase plays none of them.
TEST_F(WeaponCardActionsTest, PurchasesAndEquipPlayTheirSounds) {
    GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    // The cast is unchecked, so the test depends on the null backend being the one in use.
    auto& backend = static_cast<NullAudioBackend&>(AudioSystem::Get().backend());
    // Returns the clips played since the last call and empties the record, so each check sees just
    // the sounds of the action before it.
    auto played = [&backend] {
        std::vector<std::string> names;
        for (const auto& r : backend.played()) names.emplace_back(r.clip);
        backend.ClearRecords();
        return names;
    };
    backend.ClearRecords();
    card(1)->BuyWeapon();  // no gold
    EXPECT_EQ(played(), std::vector<std::string>{});
    player->Gold(900);
    card(1)->BuyWeapon();
    // The purchase equips the gun as well, yet the unlock sound is the only one expected; the
    // equip sound belongs to a direct equip.
    EXPECT_EQ(played(), std::vector<std::string>{"buttonUnlockSFX"});
    card(1)->UpgradeWeapon();
    EXPECT_EQ(played(), std::vector<std::string>{"buttonUpgradeSFX"});
    card(0)->EquipWeapon();
    EXPECT_EQ(played(), std::vector<std::string>{"equipSFX"});
}

TEST_F(WeaponCardActionsTest, ScriptsClickTheCardButtonsByPath) {
    // Unlike the direct calls in the other tests, a click by path needs the canvas enabled and the
    // cards laid out first.
    screen->canvas->SetEnabled(true);
    player->Gold(600);
    engine.Step(1.0f / 60);  // lay out the cards
    std::string error;
    const std::string base =
        "UpgradeCanvas/weaponUpgradeScrollRect/viewport/"
        "upgradeScrollRectContent/weaponUI_1/";
    ASSERT_TRUE(ui::UiScripting::Click(base + "buyButton", error)) << error;
    EXPECT_TRUE(card(1)->GetUnlocked());
    EXPECT_EQ(player->Gold(), 100);
    EXPECT_FALSE(ui::UiScripting::Click(base + "buyButton", error));  // hidden once owned
}

TEST_F(WeaponCardActionsTest, BuyingAgainAfterResetReportsNoSecondFirstUnlock) {
    // Enough for buying weapon 1 twice at 500.
    player->Gold(1000);
    card(1)->BuyWeapon();
    card(1)->ResetWeapon();
    // The test empties the owned list itself and leaves weaponOwnedBefore alone, so the wallet
    // still remembers the first purchase.
    player->weaponOwned.clear();
    EXPECT_FALSE(card(1)->GetUnlocked());
    EXPECT_EQ(card(1)->damageText->color().a, 0.5f);
    card(1)->ResetWeapon();  // a second lock does not fade the label further
    EXPECT_EQ(card(1)->damageText->color().a, 0.5f);
    card(1)->BuyWeapon();
    // Two purchases leave one entry here, because the weapon was already recorded, while the
    // emptied owned list gains it again.
    EXPECT_EQ(player->weaponOwnedBefore, std::vector<std::int32_t>{1});
    EXPECT_EQ(player->weaponOwned, std::vector<std::int32_t>{1});
}

}  // namespace
}  // namespace hf::game
