/*
 * Checks the upgrade rules: each turns its purchase count into a value, a display text and a
 * change to the player. The rules here are given no player; DoFunction finds the current one
 * through Player::instance, which is why the fixture creates one first. A shared base supplies the
 * price list and the maxed-out test, while derived rules supply their formula. Copies made for
 * play start at a count of zero and are independent of their template.
 */
#include <gtest/gtest.h>

#include <memory>

#include "economy/Player.h"
#include "economy/UpgradeClasses.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace hf::game {
namespace {

// The engine is declared first because the player's game object is created during member
// initialisation.
class UpgradeRulesTest : public ::testing::Test {
  protected:
    Engine engine;
    Player* player = GameObject::Create("Player")->AddComponent<Player>();
};

// The count is the index of the next price. With three prices, count 2 still costs 30, and from 3
// on the rule is maxed out and the price is 0, so a price of 0 must not be read as a free upgrade.
TEST_F(UpgradeRulesTest, PriceListDecidesMaxingOut) {
    BaseUpgradeClass rule;
    EXPECT_TRUE(rule.isMaxedOut());  // an empty list is always maxed out
    EXPECT_EQ(rule.GetUpgradePrice(), 0);
    rule.upgradeCost = {10, 20, 30};
    const struct {
        int count;
        bool maxed;
        int price;
    } cases[] = {{0, false, 10}, {2, false, 30}, {3, true, 0}, {5, true, 0}};
    for (const auto& c : cases) {
        rule.upgradeCount = c.count;
        EXPECT_EQ(rule.isMaxedOut(), c.maxed) << c.count;
        EXPECT_EQ(rule.GetUpgradePrice(), c.price) << c.count;
    }
}

// The product is cut, not rounded: 12.5 * 3 = 37.5 gives 37, and 0.9 gives no health at all.
TEST_F(UpgradeRulesTest, HealthIsTruncatedIntoThePlayer) {
    const struct {
        float step;
        int count;
        int hp;
    } cases[] = {{15, 0, 0}, {15, 4, 60}, {12.5f, 3, 37}, {0.9f, 1, 0}};
    for (const auto& c : cases) {
        HpUpgradeClass hp;
        hp.multiplierValue = c.step;
        hp.upgradeCount = c.count;
        hp.DoFunction();
        EXPECT_EQ(player->playerHPUpgrade, c.hp) << c.step << " x " << c.count;
    }
}

// The value is 1 + 0.15 * count, so 5 purchases give 1.75. The text shows the multiplier itself,
// not a percentage.
TEST_F(UpgradeRulesTest, GoldMultiplierStartsAtBaseValue) {
    GoldUpgradeClass gold;
    const struct {
        int count;
        float value;
        const char* text;
    } cases[] = {{0, 1.0f, "1"}, {1, 1.15f, "1.15"}, {2, 1.3f, "1.3"}, {5, 1.75f, "1.75"}};
    for (const auto& c : cases) {
        gold.upgradeCount = c.count;
        gold.DoFunction();
        EXPECT_FLOAT_EQ(player->enemyGoldDropMultiplier, c.value) << c.count;
        EXPECT_EQ(UpgradeValueText(gold), c.text) << c.count;
    }
}

// The value is 1 + 0.2 * count, held at 1 for counts of zero or less. The text is the bare
// percentage and has no such floor, so a count of -1 reads -20.
TEST_F(UpgradeRulesTest, WeaponDamageIsOneUntilTheFirstPurchase) {
    WeaponDamageUpgradeClass dmg;
    int raised = 0;
    player->onWeaponDamageMultiplierIncrease.Add([&] { ++raised; });
    const struct {
        int count;
        float value;
        const char* text;
    } cases[] = {{0, 1.0f, "0"}, {1, 1.2f, "20"}, {3, 1.6f, "60"}, {-1, 1.0f, "-20"}};
    for (const auto& c : cases) {
        dmg.upgradeCount = c.count;
        dmg.DoFunction();
        EXPECT_FLOAT_EQ(player->weaponDamageMultiplierUpgrade, c.value) << c.count;
        EXPECT_EQ(dmg.ValueString(), c.text) << c.count;
    }
    // The event is raised by each of the four calls, including those that leave the multiplier at
    // 1.
    EXPECT_EQ(raised, 4);
}

// The interval is 11 - count with a floor of 0, so the twelfth purchase changes nothing.
TEST_F(UpgradeRulesTest, DoubleShotIntervalNeverBelowZero) {
    DoubleShotUpgradeClass ds;
    const struct { int count, interval; } cases[] = {{0, 11}, {1, 10}, {11, 0}, {12, 0}};
    for (const auto& c : cases) {
        ds.upgradeCount = c.count;
        // No DoFunction is called here: asking this rule for its text also stores the interval in
        // the player, so this line has to come before the next check.
        EXPECT_EQ(UpgradeValueText(ds), std::to_string(c.interval));
        EXPECT_EQ(player->doubleShotUpgrade, c.interval) << c.count;
    }
}

// These rules multiply baseValue by the count, 0.03 * 5 = 0.15, and show it as a percentage, 15.
TEST_F(UpgradeRulesTest, FractionRulesScaleBaseValue) {
    CriticalChanceUpgradeClass crit;
    crit.baseValue = 0.03f;
    crit.upgradeCount = 5;
    crit.DoFunction();
    EXPECT_FLOAT_EQ(player->criticalChanceMultiplierUpgrade, 0.15f);
    EXPECT_EQ(UpgradeValueText(crit), "15");

    DodgeChanceUpgradeClass dodge;
    dodge.baseValue = 0.02f;
    dodge.upgradeCount = 3;
    dodge.DoFunction();
    EXPECT_FLOAT_EQ(player->dodgeChanceMultiplierUpgrade, 0.06f);

    WeaponDiscountClass discount;
    int raised = 0;
    player->onWeaponDiscountAdded.Add([&] { ++raised; });
    discount.baseValue = 0.05f;
    discount.upgradeCount = 4;
    discount.DoFunction();
    // The player receives what is left of the price, 1 - 0.05 * 4 = 0.8, while the text below
    // shows the discount itself, 20.
    EXPECT_FLOAT_EQ(player->weaponDiscountMultiplierUpgrade, 0.8f);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(UpgradeValueText(discount), "20");
}

// MakeRuntimeCopy must keep the derived type; a copy sliced to the base would return 0 here, as
// the plain base rule at the end does for any count.
TEST_F(UpgradeRulesTest, RulesCalledThroughTheBaseUseTheirOwnFormula) {
    std::vector<std::unique_ptr<BaseUpgradeClass>> rules;
    GoldUpgradeClass gold;
    gold.upgradeCount = 7;
    rules.push_back(MakeRuntimeCopy(gold));
    rules.push_back(std::make_unique<WeaponDamageUpgradeClass>());
    for (auto& r : rules) r->upgradeCount = 2;
    EXPECT_FLOAT_EQ(rules[0]->DoUpgradeMath(), 1.3f);
    EXPECT_FLOAT_EQ(rules[1]->DoUpgradeMath(), 1.4f);
    BaseUpgradeClass base;
    base.upgradeCount = 9;
    EXPECT_EQ(base.DoUpgradeMath(), 0.0f);
}

// Price list, values and descriptions are copied and the count is reset. Changing the copy
// afterwards must leave the template's count of 2 alone.
TEST_F(UpgradeRulesTest, RuntimeCopyStartsAtZeroAndLeavesTheTemplate) {
    HpUpgradeClass tmpl;
    tmpl.upgradeCost = {5, 8};
    tmpl.baseValue = 100;
    tmpl.multiplierValue = 20;
    tmpl.upgradeCount = 2;
    tmpl.descs.characterName = "Health";
    HpUpgradeClass copy = RuntimeCopy(tmpl);
    EXPECT_EQ(copy.upgradeCount, 0);
    EXPECT_EQ(copy.upgradeCost, tmpl.upgradeCost);
    EXPECT_EQ(copy.multiplierValue, 20);
    EXPECT_EQ(copy.descs.characterName, "Health");
    copy.upgradeCount = 1;
    EXPECT_EQ(tmpl.upgradeCount, 2);
}

// Uses no fixture, so there is neither an engine nor a player.
TEST(UpgradeRulesWithoutPlayer, DoFunctionIsSkipped) {
    // Also relies on earlier tests having cleared the instance when their engine went away.
    ASSERT_EQ(Player::instance, nullptr);
    WeaponDiscountClass discount;
    discount.upgradeCount = 3;
    discount.DoFunction();  // no wallet: nothing to write, nothing to crash on
    EXPECT_FLOAT_EQ(discount.DoUpgradeMath(), 3.0f);
}

}  // namespace
}  // namespace hf::game
