/*
 * Pins down a card's arithmetic: the upgrade price by level and discount, the damage by level and
 * multiplier, and the rounding of what is shown and charged. The tests build cards through the
 * fixture, change the wallet's multipliers and read the card's stored amounts and labels. A
 * multiplier changed through the wallet's own method is expected to reach the card by itself;
 * where a test writes the field directly, it calls the card's calculation afterwards.
 */
#include <gtest/gtest.h>

#include "WeaponCardFixture.h"
#include "economy/Util.h"
#include "economy/weapons/WeaponUI.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace hf::game {
namespace {

using testing::MakeWeapon;

class WeaponFormulaTest : public testing::WeaponCardFixture {};

TEST_F(WeaponFormulaTest, UpgradePriceRoundsTwiceWithHalvesToEven) {
    // The price is rounded once before the discount and once after it. The two rows at level 0
    // with discount 0.5 settle the halves: 12.5 goes down to 12 and 13.5 up to 14, where rounding
    // halves up would give 13 for the first.
    const struct {
        float upgradePrice;
        float discount;
        int level;
        float price;
    } cases[] = {
        {100, 1, 0, 100},   {100, 1, 1, 127}, {100, 1, 2, 161},  // 161.29
        {100, 1, 3, 205},                                        // 204.84
        {10, 0.85f, 1, 11},                                      // R(12.7) = 13, 11.05
        {25, 0.5f, 0, 12},                                       // exactly 12.5
        {27, 0.5f, 0, 14},                                       // exactly 13.5
        {100, 1, 10, 1092},                                      // 1091.81 as floats
    };
    BuildCards({MakeWeapon(1, 1, 0, 1)});
    WeaponUI* c = card(0);
    for (const auto& k : cases) {
        // Both inputs are plain field writes, so the new price appears only when
        // UpgradeCalculation runs; it returns the price and also stores it on the card.
        player->weaponDiscountMultiplierUpgrade = k.discount;
        c->weaponData.upgradePrice = k.upgradePrice;
        EXPECT_EQ(c->UpgradeCalculation(k.level), k.price)
            << k.upgradePrice << " x" << k.discount << " level " << k.level;
        EXPECT_EQ(c->currentUpgradeGoldAmt, k.price);
    }
}

TEST_F(WeaponFormulaTest, DamageFollowsLevelAndMultiplierAndShowsWholeNumber) {
    BuildCards({MakeWeapon(10, 2, 0, 100)});
    WeaponUI* c = card(0);
    player->weaponDamageMultiplierUpgrade = 1.2f;
    c->UpdateUpgradeWeapon(3);
    // (10 + 2 * 3) * 1.2 is 19.2, and the label shows it without the fraction.
    EXPECT_FLOAT_EQ(c->currentDamageAmt, 19.2f);
    EXPECT_EQ(c->damageText->text(), "<sprite=3>19");
    // A bought damage upgrade reaches the card through the wallet's event.
    player->IncreasePlayerWeaponDamageMultiplier(1.5f);
    const float m = player->weaponDamageMultiplierUpgrade;
    // If the multiplier had not moved, the old damage would pass the checks below and prove
    // nothing.
    ASSERT_NE(m, 1.2f);
    EXPECT_FLOAT_EQ(c->currentDamageAmt, 16 * m);
    EXPECT_EQ(c->damageText->text(), "<sprite=3>" + Util::FixedText(16 * m));
}

TEST_F(WeaponFormulaTest, LabelsOfANewCard) {
    BuildCards({MakeWeapon(10, 2, 0, 100), MakeWeapon(40, 5, 2500, 300)});
    EXPECT_EQ(card(0)->upgradePriceText->text(), "100 <sprite=1>");
    EXPECT_EQ(card(1)->buyPriceText->text(), "2,500 <sprite=1>");
    EXPECT_EQ(card(1)->damageText->text(), "<sprite=3>40");
    // A discount relabels both prices.
    player->IncreaseWeaponDiscountMultiplier(0.1f);
    const float d = player->weaponDiscountMultiplierUpgrade;
    // A discount still at 1 would leave the old labels correct, so the drop is asserted first.
    ASSERT_LT(d, 1.0f);
    EXPECT_EQ(card(1)->buyPriceText->text(),
              Util::ChangeBigNumberToString(2500 * d) + " <sprite=1>");
    EXPECT_EQ(card(0)->currentUpgradeGoldAmt, Util::RoundHalfEven(100 * d));
}

TEST_F(WeaponFormulaTest, DiscountedUnlockPriceIsAffordableFromItsCeiling) {
    // Against a price of 126.2, 126 gold is too little and 127 is enough. The purchase then takes
    // the whole 127.
    BuildCards({MakeWeapon(10, 2, 0, 100), MakeWeapon(20, 2, 126.2f, 100)});
    WeaponUI* c = card(1);
    player->Gold(126);
    EXPECT_FALSE(c->buyButton->interactable());
    player->Gold(127);
    EXPECT_TRUE(c->buyButton->interactable());
    c->BuyWeapon();
    EXPECT_EQ(player->Gold(), 0);
    EXPECT_TRUE(c->GetUnlocked());
}

}  // namespace
}  // namespace hf::game
