// A weapon's first unlock ever is reported once; buying it again after a prestige is not.
#include <gtest/gtest.h>

#include "WeaponCardFixture.h"
#include "economy/weapons/WeaponUI.h"
#include "platform/os/AnalyticsSink.h"
#include "platform/storage/TempDataFolder.h"
#include "services/analytics/AnalyticsManager.h"

namespace hf::game::testing {
namespace {

class WeaponUnlockEventTest : public WeaponCardFixture {
  protected:
    int UnlockEvents() {
        int n = 0;
        for (const AnalyticsEvent& e : engine.Service<AnalyticsSink>().recent()) {
            n += e.name.rfind("GUN_UNLOCKED_", 0) == 0 ? 1 : 0;
        }
        return n;
    }
    hf::testing::TempDataFolder folder;
    AnalyticsManager* analytics =
        GameObject::Create("AnalyticsManager")->AddComponent<AnalyticsManager>();
};

TEST_F(WeaponUnlockEventTest, OnlyTheFirstUnlockEverIsReported) {
    WeaponData rifle = MakeWeapon(10, 1.1f, 100, 20);
    rifle.weaponName = "Rifle";
    BuildCards({MakeWeapon(5, 1.1f, 0, 10), rifle});
    engine.RunFrames(1);
    player->AddGold(1000);
    card(1)->BuyWeapon();
    ASSERT_TRUE(card(1)->unlocked);
    ASSERT_EQ(UnlockEvents(), 2);  // the logger's and the recorder's line
    EXPECT_EQ(engine.Service<AnalyticsSink>().recent().back().name, "GUN_UNLOCKED_Rifle");

    // A prestige takes the gun away; buying it back is no first unlock.
    player->weaponOwned = {0};
    card(1)->unlocked = false;
    card(1)->BuyWeapon();
    ASSERT_TRUE(card(1)->unlocked);
    EXPECT_EQ(UnlockEvents(), 2);
}

}  // namespace
}  // namespace hf::game::testing
