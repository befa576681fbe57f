/*
 * Tests the bottom panel, where gold buys gold-drop and offline-income upgrades and gems buy
 * health. Launch from the shared screen fixture sets up the screen, with or without a save, and
 * must come before the panel or the player is used. A purchase runs from the panel to the player's
 * balance and count, then back into the labels. Buttons follow the balance through its change
 * events, so the tests just set gold and look at the result. Prices are derived from the count,
 * which lets a save or a prestige rebuild them.
 */
#include <gtest/gtest.h>

#include <string>

#include "../upgrade/UpgradeScreenFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace hf::game {
namespace {

// Adds nothing to the shared fixture but a suite name of its own.
class BottomUpgradeTest : public testing::UpgradeScreenFixture {};

// The price is base * 1.7^count, rounded once at the end: 100 * 1.7^5 = 1419.86 gives 1420. It
// needs no screen, hence the plain TEST.
TEST(BottomUpgradePriceTest, GrowsByOnePointSevenRoundedHalfToEven) {
    const float expected[] = {100, 170, 289, 491, 835, 1420};
    for (int n = 0; n < 6; ++n) EXPECT_EQ(BottomUpgrade::PriceAt(100, n), expected[n]) << n;
    EXPECT_EQ(BottomUpgrade::PriceAt(150, 2), 434);  // 433.5 rounds to the even neighbour
}

// The steps build on each other, since the price paid in one row is the price shown at the end of
// the row before.
TEST_F(BottomUpgradeTest, GoldDropPurchasesRaiseCountMultiplierAndPrice) {
    Launch();
    player->Gold(100000);
    const struct {
        float paid;
        std::string bonus;
        std::string nextPrice;
    } steps[] = {{100, "+10 %", "170 <sprite=1>"},
                 {170, "+20 %", "289 <sprite=1>"},
                 {289, "+30 %", "491 <sprite=1>"}};
    for (const auto& s : steps) {
        const float before = player->Gold();
        bottom()->BuyGoldDropUpgrade();
        // Measured as a difference, so the check does not depend on the starting balance.
        EXPECT_EQ(before - player->Gold(), s.paid);
        EXPECT_EQ(bottom()->goldBonusDropDesc->text(), s.bonus);
        EXPECT_EQ(bottom()->goldBonusDropButtonDesc->text(), s.nextPrice);
    }
    EXPECT_EQ(player->goldDropUpgradeCount, 3);
    EXPECT_FLOAT_EQ(player->goldDropMulplier, 1.3f);
}

// Offline income starts at 150, so 1000 becomes 850 and the next price is 150 * 1.7 = 255. The
// last check makes sure the purchase is not booked on the gold-drop upgrade.
TEST_F(BottomUpgradeTest, OfflineIncomePurchaseUsesItsOwnBaseAndStep) {
    Launch();
    player->Gold(1000);
    bottom()->BuyOfflineIncomeUpgrade();
    EXPECT_EQ(player->Gold(), 850);
    EXPECT_EQ(player->offlineIncomeUpgradeCount, 1);
    EXPECT_FLOAT_EQ(player->offlineIncomeMultiplier, 1.1f);
    EXPECT_EQ(bottom()->offlineIncomeBonusButtonDesc->text(), "255 <sprite=1>");
    EXPECT_EQ(player->goldDropUpgradeCount, 0);
}

// Having exactly the price is enough: 170 enables the button and 169 does not.
TEST_F(BottomUpgradeTest, GoldButtonsEnableAtExactlyThePrice) {
    Launch();
    player->Gold(1000);
    bottom()->BuyGoldDropUpgrade();  // next price 170
    const struct {
        float gold;
        bool enabled;
    } cases[] = {{169, false}, {170, true}, {0, false}};
    for (const auto& k : cases) {
        // The setter raises the gold event, and that alone must update the button; the test asks
        // for no refresh.
        player->Gold(k.gold);
        EXPECT_EQ(bottom()->goldBonusDropButton->interactable(), k.enabled) << k.gold;
    }
}

TEST_F(BottomUpgradeTest, RefusedPurchasesChangeNothing) {
    Launch();
    // One short of the cheaper price, so both gold purchases fail, and two refusals are expected
    // in the log.
    player->Gold(99);
    bottom()->BuyGoldDropUpgrade();
    bottom()->BuyOfflineIncomeUpgrade();
    EXPECT_EQ(player->Gold(), 99);
    EXPECT_EQ(player->goldDropUpgradeCount, 0);
    EXPECT_EQ(player->offlineIncomeUpgradeCount, 0);
    EXPECT_EQ(Log::Count("gold amt trying to be used is more than player gold"), 2u);
    // The first health level costs 5 gems.
    player->Gem(4);
    bottom()->BuyHPUpgrade();
    EXPECT_EQ(player->hpClass.upgradeCount, 0);
    EXPECT_EQ(player->Gem(), 4);
    EXPECT_TRUE(Log::Contains("Gem amt trying to be used is more than player gem"));
}

// Health uses a fixed price list in gems instead of a growing price. Five levels of 15 add 75 to
// the base of 100, which the container shows as 175.
TEST_F(BottomUpgradeTest, HealthWalksItsPriceListToMaxAndStaysThere) {
    Launch();
    player->Gem(1000);
    EXPECT_EQ(bottom()->hpContainer->text(), "<sprite=2>100");
    EXPECT_EQ(bottom()->hpBonusDesc->text(), "+15<color=white> Health </color>");
    const std::int32_t prices[] = {5, 10, 15, 20, 25};
    for (std::int32_t price : prices) {
        EXPECT_EQ(bottom()->hpBonusButtonDesc->text(), std::to_string(price) + " <sprite=0>");
        const std::int32_t before = player->Gem();
        bottom()->BuyHPUpgrade();
        EXPECT_EQ(before - player->Gem(), price);
    }
    EXPECT_EQ(player->playerHPUpgrade, 75);
    EXPECT_EQ(bottom()->hpContainer->text(), "<sprite=2>175");
    EXPECT_EQ(bottom()->hpBonusButtonDesc->text(), "MAX");
    EXPECT_FALSE(bottom()->hpBonusButton->interactable());
    // Plenty of gems are left, 1000 - 75 = 925, so the refusal that follows comes from the maximum
    // and not from the balance.
    const std::int32_t gems = player->Gem();
    bottom()->BuyHPUpgrade();
    EXPECT_EQ(player->Gem(), gems);
    EXPECT_EQ(player->hpClass.upgradeCount, 5);
    EXPECT_TRUE(Log::Contains("health upgrade is at its highest level", "upgrades"));
}

// Prices are worked out from the saved counts: 100 * 1.7^3 gives 491 and 150 * 1.7^2 gives 434.
// The balance of 10 plays no part in them.
TEST_F(BottomUpgradeTest, SaveRebuildsPricesAndPrestigeResetsThem) {
    PlayerData record;
    record.playerGold = 10;
    record.goldDropUpgradeCount = 3;
    record.offlineIncomeUpgradeCount = 2;
    Launch(&record);
    EXPECT_EQ(bottom()->currentGoldUpgradeCost, 491);
    EXPECT_EQ(bottom()->currentOfflineUpgradeCost, 434);
    EXPECT_EQ(bottom()->goldBonusDropDesc->text(), "+30 %");
    EXPECT_FLOAT_EQ(player->goldDropMulplier, 1.3f);
    EXPECT_FLOAT_EQ(player->offlineIncomeMultiplier, 1.2f);
    // The player's counts are reset before the panel is told, because the panel draws its prices
    // and bonus texts from those counts.
    player->ResetBottomUpgrade();
    bottom()->OnPlayerPrestige();
    EXPECT_EQ(bottom()->currentGoldUpgradeCost, 100);
    EXPECT_EQ(bottom()->currentOfflineUpgradeCost, 150);
    EXPECT_EQ(bottom()->goldBonusDropDesc->text(), "+0 %");
    EXPECT_EQ(bottom()->offlineIncomeBonusDesc->text(), "+0 %");
}

TEST_F(BottomUpgradeTest, PagesFollowTheTabsAndHideTheOtherPagesEffects) {
    Launch();
    // Turned on by hand so that the switch has something to hide; an effect must not stay active
    // on a page that is no longer shown.
    bottom()->upgradeHPParticle->SetActive(true);
    bottom()->SwitchToGuns();
    EXPECT_TRUE(bottom()->gunTab->activeSelf());
    EXPECT_FALSE(bottom()->squadTab->activeSelf());
    EXPECT_FALSE(bottom()->upgradeHPParticle->activeSelf());
    bottom()->upgradeIncomeParticle->SetActive(true);
    bottom()->upgradeOfflineParticle->SetActive(true);
    bottom()->SwitchToSquad();
    EXPECT_FALSE(bottom()->gunTab->activeSelf());
    EXPECT_TRUE(bottom()->squadTab->activeSelf());
    EXPECT_FALSE(bottom()->upgradeIncomeParticle->activeSelf());
    EXPECT_FALSE(bottom()->upgradeOfflineParticle->activeSelf());
}

}  // namespace
}  // namespace hf::game
