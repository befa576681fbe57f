/*
 * Boots the game from a written save and checks the gold paid for time spent away. The time comes
 * either from the save's last active time at boot or from a lost focus while the clock is moved
 * on; both lead to the panel of AwayCanvas, whose buttons pay into Player. Each test writes its
 * save before Boot, and a test that boots again calls Quit first. The expected gold is worked out
 * apart from the game, from the balance data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "economy/Player.h"
#include "economy/prestige/BootedGame.h"
#include "level/result/ResultCanvas.h"
#include "lifecycle/GameManager.h"
#include "lifecycle/screens/AwayCanvas.h"
#include "lifecycle/screens/UIManager.h"
#include "platform/core/StateDump.h"
#include "platform/ui/Text.h"

namespace hf::game {
namespace {

class AwayScreenTest : public testing::BootedGame {
  protected:
    // Two guns owned, two offline-income upgrades; the game then left for a while.
    void BootWithTwoGuns(double secondsAgo, int level = 15) {
        // With 0 seconds ago the boot itself has nothing to pay, so a later LeaveFor is the only
        // source of the panel.
        SaveData save = SaveAt(level, secondsAgo);
        save.playerData.weaponOwnedList = {0, 1};
        save.playerData.offlineIncomeUpgradeCount = 2;
        save.playerData.playerGold = 100;
        WriteSave(save);
        Boot();
    }
    // The formula with the balance data's rates and the game's step, in 32-bit float.
    static float Expected(float seconds) {
        // The first two weapon entries match the owned list {0, 1} of the save. The time is not
        // capped here, so callers pass the seconds that should be paid.
        const Json balance = ReadAsset("balance.json");
        const float rate = balance["fullWeaponList"][0]["awayGoldValue"].get<float>() +
                           balance["fullWeaponList"][1]["awayGoldValue"].get<float>();
        // The 2 stands for the two offline-income upgrades written by BootWithTwoGuns and must
        // change with them. This needs a booted game, as the rate is read from GameManager.
        const float bonus = 1 + GameManager::instance->offlineBonusPerUpgrade * 2.0f;
        // The tests compare this for exact equality, so the order of the float multiplications
        // matters: another grouping can round differently.
        return (rate * seconds) * bonus;
    }
    static AwayCanvas* Away() { return AwayCanvas::instance; }
    // Away for `seconds` behind a lost focus, with a cap of an hour.
    void LeaveFor(double seconds) {
        // Fixed limits keep the tests apart from the game's defaults: an absence of 2000 seconds
        // is over the 600 threshold and paid in full, while 10000 is paid as 3600.
        GameManager::instance->maxAwayTime = 3600;
        GameManager::instance->timeIntervalToShowAwayTime = 600;
        Application::SetFocus(false);
        // The clock has to move between losing and regaining focus, or no time would seem to have
        // passed.
        Clock::AddOffset(seconds);
        Application::SetFocus(true);
        Run(0.6);
    }
};

TEST_F(AwayScreenTest, TenThousandSecondsPayTheCappedFormulaAndTakeAddsItOnce) {
    BootWithTwoGuns(0);
    ASSERT_FALSE(Away()->IsOpen());
    LeaveFor(10000);
    ASSERT_TRUE(Away()->IsOpen());
    const float gold = Expected(3600);
    ASSERT_GT(gold, 0);
    // The text names the full 10000 seconds, although only 3600 of them are paid.
    EXPECT_EQ(Away()->awayTimeText->text(), "YOU HAVE BEEN AWAY FOR 10000 seconds");
    EXPECT_EQ(StateDump::Collect()["away"]["gold"].get<float>(), gold);
    EXPECT_EQ(StateDump::Collect()["away"]["seconds"].get<float>(), 10000.0f);

    const float before = Player::instance->Gold();
    Click("AwayCanvas/awayUI/awayOkButton");
    // Only whole gold is added, while the dump above holds the unrounded amount.
    EXPECT_EQ(Player::instance->Gold(), before + std::floor(gold));
    // A second press while the panel closes pays nothing.
    std::string error;
    ui::UiScripting::Click("AwayCanvas/awayUI/awayOkButton", error);
    Run(1);
    EXPECT_FALSE(Away()->IsOpen());
    EXPECT_EQ(Player::instance->Gold(), before + std::floor(gold));
}

TEST_F(AwayScreenTest, TheTenfoldButtonPaysTenTimesThroughTheGateAndCountsUp) {
    BootWithTwoGuns(0);
    LeaveFor(2000);
    ASSERT_TRUE(Away()->IsOpen());
    const float gold = Expected(2000);
    const float before = Player::instance->Gold();
    Click("AwayCanvas/awayUI/awayDoubleButton");
    Run(0.2);  // the gate grants its reward a moment later
    // Rounding down comes after the multiplication: 12.34 would pay 123, not the 120 that ten
    // times a rounded 12 gives.
    EXPECT_EQ(Player::instance->Gold(), before + std::floor(gold * 10));
    // The take button of this opening pays nothing more while the coins fly.
    std::string error;
    ui::UiScripting::Click("AwayCanvas/awayUI/awayOkButton", error);
    EXPECT_EQ(Player::instance->Gold(), before + std::floor(gold * 10));
    ASSERT_TRUE(RunUntil([] { return !AwayCanvas::instance->IsOpen(); }, 5));
    // The counter ends on the unrounded tenfold amount, although the player received it rounded
    // down.
    EXPECT_EQ(Away()->oldGoldNumber, gold * 10);
    EXPECT_FALSE(Away()->spawnedCoinList.empty());
}

TEST_F(AwayScreenTest, TheFirstLaunchPaysFromTheSaveOnlyForAPlayerPastTheBeginning) {
    // Well past the default cap: the first set-up pays the cap's worth.
    BootWithTwoGuns(3 * 24 * 3600.0);
    ASSERT_TRUE(Away()->IsOpen());
    EXPECT_EQ(StateDump::Collect()["away"]["gold"].get<float>(),
              Expected(GameManager::instance->maxAwayTime));
    Quit();

    // A beginner who never prestiged is not paid.
    BootWithTwoGuns(3 * 24 * 3600.0, 3);
    EXPECT_FALSE(Away()->IsOpen());
}

// The first set-up's away screen is introduced at level index 14; a player who has prestiged
// sees it from any level.
TEST_F(AwayScreenTest, TheFirstLaunchShowsTheScreenFromLevelFourteenOrAfterAPrestige) {
    const struct {
        int level;
        int prestiges;
        bool shown;
    } cases[] = {{13, 0, false}, {14, 0, true}, {0, 1, true}, {13, 1, true}};
    for (const auto& c : cases) {
        SaveData save = SaveAt(c.level, 3 * 3600.0);
        save.playerData.weaponOwnedList = {0, 1};
        save.playerData.playerPrestigeCount = c.prestiges;
        WriteSave(save);
        Boot();
        // Confirms that the saved level was loaded as written, so the result below belongs to the
        // level of this case.
        EXPECT_EQ(LevelManager::instance->currentLevel, c.level);
        EXPECT_EQ(Away()->IsOpen(), c.shown)
            << "level " << c.level << ", " << c.prestiges << " prestiges";
        // The first-launch mark is cleared whether or not the panel was shown.
        EXPECT_FALSE(GameManager::instance->firstLaunch);
        Quit();
    }
}

TEST_F(AwayScreenTest, BadTimesNeverPayMoreThanTheCapOrAnythingForTimeGoneBackwards) {
    struct Case {
        const char* what;
        const char* lastActiveTime;
        bool opens;
    } const cases[] = {
        {"a clock set back a day", nullptr, false},
        {"an unreadable time", "not a date", true},
        {"a time far in the future", "12/31/9999 23:59:59", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A null time marks the set-back clock: minus 24 hours dates the save a day ahead of now.
        // The other cases replace the time with their own text.
        SaveData save = SaveAt(15, c.lastActiveTime ? 0 : -24 * 3600.0);
        if (c.lastActiveTime) save.lastActiveTime = c.lastActiveTime;
        save.playerData.weaponOwnedList = {0, 1};
        save.playerData.offlineIncomeUpgradeCount = 2;
        WriteSave(save);
        Boot();
        EXPECT_EQ(Away()->IsOpen(), c.opens);
        if (c.opens) {
            // An unreadable time counts as the earliest date, so the absence is huge and the cap
            // alone decides the pay.
            EXPECT_EQ(StateDump::Collect()["away"]["gold"].get<float>(),
                      Expected(GameManager::instance->maxAwayTime));
        }
        // The counted time has to stay within 0 and the cap even in the cases where no panel
        // opens.
        EXPECT_GE(GameManager::instance->lastCountedAwayTime, 0);
        EXPECT_LE(GameManager::instance->lastCountedAwayTime, GameManager::instance->maxAwayTime);
        Quit();
    }
}

TEST_F(AwayScreenTest, APanelOverTheReviveCountdownPausesItUntilItCloses) {
    BootWithTwoGuns(0);
    ResultCanvas* result = UIManager::instance->resultCanvas;
    // The flag is set by hand, so no lost level has to be played before the panel opens over the
    // countdown.
    result->reviving = true;
    Away()->DoAwayMoney(700, 50);
    EXPECT_FALSE(result->reviving);
    // This flag remembers that the panel stopped the countdown; closing uses it to start the
    // countdown again and then clears it.
    EXPECT_TRUE(Away()->resetRevive);
    Click("AwayCanvas/awayUI/awayOkButton");
    Run(1);
    EXPECT_TRUE(result->reviving);
    EXPECT_FALSE(Away()->resetRevive);
}

}  // namespace
}  // namespace hf::game
