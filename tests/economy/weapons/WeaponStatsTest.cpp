// Combat reads the wallet's weapon stats, never a card: after every kind of change the record
// must equal what the equipped card shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "WeaponCardFixture.h"
#include "economy/weapons/WeaponUI.h"
#include "lifecycle/SaveData.h"

namespace hf::game {
namespace {

using testing::MakeWeapon;

class WeaponStatsTest : public testing::WeaponCardFixture {
  protected:
    void SetUp() override {
        WeaponCardFixture::SetUp();
        weapons = {MakeWeapon(10, 2, 0, 100), MakeWeapon(20, 3, 500, 200)};
        player->weaponList = &weapons;
        BuildCards(weapons);
        player->Gold(100000);
    }
    // The equipped card's number, as the upgrade screen shows it.
    float Shown() {
        WeaponUI* equipped = screen->GetEquippedWeaponUI();
        return equipped->DamageCalculation(equipped->upgradeCount);
    }

    std::vector<WeaponData> weapons;
};

TEST_F(WeaponStatsTest, TheRecordFollowsEveryChangeOfTheEquippedWeapon) {
    struct Step {
        std::string what;
        std::function<void()> act;
        float damage;
    };
    const std::vector<Step> steps = {
        {"first launch", [] {}, 10},
        {"weapon 0 upgraded", [this] { card(0)->UpgradeWeapon(); }, 12},
        {"weapon 1 bought and equipped", [this] { card(1)->BuyWeapon(); }, 20},
        {"weapon 1 upgraded twice",
         [this] {
             card(1)->UpgradeWeapon();
             card(1)->UpgradeWeapon();
         },
         26},
        {"damage upgrade", [this] { player->IncreasePlayerWeaponDamageMultiplier(1.5f); }, 39},
        {"weapon 0 equipped again", [this] { card(0)->EquipWeapon(); }, 18},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_FLOAT_EQ(player->weaponStats.damage, step.damage) << step.what;
        EXPECT_FLOAT_EQ(player->weaponStats.damage, Shown()) << step.what;
    }
}

TEST_F(WeaponStatsTest, TheRecordIsRestoredWithTheSaveAndCarriesTheCriticalChance) {
    PlayerData record;
    record.equippedWeaponIndex = 1;
    record.weaponOwnedList = {1};
    record.weaponUpgradeCount = {0, 3};
    player->RestoreFrom(&record, 0, 0);
    EXPECT_FLOAT_EQ(player->weaponStats.damage, 29);

    player->IncreasePlayerCriticalChanceMultiplier(0.25f);
    EXPECT_FLOAT_EQ(player->weaponStats.critChance, 0.25f);

    // An equipped index past the weapons shoots weapon 0, as the screen shows it.
    player->EquippedWeaponIndex(7);
    EXPECT_FLOAT_EQ(player->weaponStats.damage, 10);
}

}  // namespace
}  // namespace hf::game
