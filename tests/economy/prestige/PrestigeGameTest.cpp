#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "BootedGame.h"
#include "economy/Player.h"
#include "economy/UpgradeCanvas.h"
#include "economy/characters/CharacterUI.h"
#include "economy/prestige/PrestigeUI.h"
#include "economy/upgrade/UpgradeTabController.h"
#include "economy/weapons/WeaponUI.h"
#include "level/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/StateDump.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace hf::game {
namespace {

class PrestigeGameTest : public testing::BootedGame {
  protected:
    static PrestigeUI* Panel() { return UpgradeCanvas::instance->prestige; }
    static Player& Wallet() { return *Player::instance; }
};

// The reward of the balance data for `level`, worked out here from the file itself.
std::int32_t ExpectedReward(const Json& balance, int level) {
    const int min = balance["minPrestigeLevel"].get<int>();
    const int start = balance["startingPrestigeGemReward"].get<int>();
    int passed = 0;
    for (const Json& t : balance["gemMultiplierIncreaseWhenLevelReached"]) {
        if (level > t.get<int>()) ++passed;
    }
    return 2 * (start + (level - min) * passed);
}

// A run saved past the prestige level, with gold, guns, gems, characters and health bought:
// prestiging pays the formula's reward once, when the last gem lands, resets gold and guns to the
// starting gun, keeps the gem purchases, and starts the first level again.
TEST_F(PrestigeGameTest, PrestigeFromASaveResetsTheRunAndCreditsTheRewardOnce) {
    const Json balance = ReadAsset("balance.json");
    const int level = balance["minPrestigeLevel"].get<int>() + 8;
    SaveData save = SaveAt(level);
    PlayerData& p = save.playerData;
    p.playerGold = 12345;
    p.playerGem = 7;
    p.weaponOwnedList = {0, 1, 2};
    p.weaponUpgradeCount = {5, 3, 1};
    p.equippedWeaponIndex = 2;
    p.characterUpgradeUnlockedList = {0, 1};
    p.characterUpgradeCountList = {2, 1};
    p.hpUpgradeCount = 2;
    p.goldDropUpgradeCount = 3;
    p.offlineIncomeUpgradeCount = 2;
    WriteSave(save);
    Boot();

    ASSERT_EQ(LevelManager::instance->currentLevel, level);
    UpgradeCanvas* screen = UpgradeCanvas::instance;
    screen->ShowUpgrades(false);
    Run(1);
    const std::int32_t reward = ExpectedReward(balance, level);
    ASSERT_GT(reward, 0);
    EXPECT_TRUE(Panel()->IsAvailable());
    EXPECT_EQ(Panel()->calculatedPrestigeReward, reward);
    EXPECT_EQ(Panel()->gemValueText->text(), "+" + std::to_string(reward) + " <sprite=0>");
    EXPECT_TRUE(Panel()->bonusBadgeGo->activeInHierarchy());
    EXPECT_TRUE(Panel()->bonusGemBadgeGo->activeInHierarchy());
    EXPECT_TRUE(screen->upgradeTabController->prestigeAlert->activeSelf());
    EXPECT_EQ(StateDump::Collect()["prestige"]["reward"], reward);

    Click("UpgradeCanvas/weaponUpgradeScrollRect/prestigeUI/bounceAnim/prestigeGemButton");
    Run(0.5);
    ASSERT_TRUE(Panel()->IsPopupShown());
    EXPECT_NE(Panel()->prestigePopupDescText->text().find(std::to_string(reward)),
              std::string::npos);
    Click("UpgradeCanvas/prestigePopUpPanel/prestigePopupUI/confirmPrestigeButton");
    // A second tap while the pop-up closes changes nothing.
    std::string error;
    EXPECT_FALSE(ui::UiScripting::Click(
        "UpgradeCanvas/prestigePopUpPanel/prestigePopupUI/confirmPrestigeButton", error));
    Panel()->OnClickConfirm();

    // The run is reset at once; the gems wait for the scene.
    EXPECT_EQ(Wallet().Gold(), 0);
    EXPECT_EQ(Wallet().Gem(), 7);
    EXPECT_EQ(Wallet().PrestigeCount(), 1);
    EXPECT_EQ(LevelManager::instance->currentLevel, 1);
    EXPECT_EQ(LevelManager::instance->currentSequence, 0);
    EXPECT_EQ(Wallet().goldDropUpgradeCount, 0);
    EXPECT_EQ(Wallet().offlineIncomeUpgradeCount, 0);
    const std::vector<WeaponUI*>& guns = screen->GetListOfWeaponUI();
    EXPECT_TRUE(guns[0]->GetUnlocked());
    EXPECT_EQ(guns[0]->upgradeCount, 0);
    for (std::size_t i = 1; i < guns.size(); ++i) {
        EXPECT_FALSE(guns[i]->GetUnlocked()) << i;
        EXPECT_EQ(guns[i]->upgradeCount, 0) << i;
    }
    EXPECT_EQ(Wallet().equippedWeaponIndex, 0);
    EXPECT_EQ(Wallet().weaponUpgradeCountList,
              std::vector<std::int32_t>(balance["fullWeaponList"].size(), 0));

    // Gems land one by one and are credited when the last one arrives, not before.
    std::int32_t seenBefore = -1;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (Wallet().Gem() == 7) seenBefore = Panel()->gemSpawnIndex;
            return Wallet().Gem() != 7;
        },
        15));
    EXPECT_EQ(seenBefore, std::min(reward, PrestigeUI::kMostGemsShown));
    EXPECT_EQ(Wallet().Gem(), 7 + reward);
    Run(3);
    EXPECT_EQ(Wallet().Gem(), 7 + reward) << "credited once";
    EXPECT_FALSE(Panel()->IsSceneRunning());
    EXPECT_TRUE(Panel()->JustPrestiged());

    // What gems bought survives: characters with their levels, and health.
    EXPECT_EQ(Wallet().hpClass.upgradeCount, 2);
    EXPECT_EQ(Wallet().characterUpgradesUnlockedList, (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(Wallet().characterUpgradesCountList[0], 2);
    EXPECT_EQ(Wallet().characterUpgradesCountList[1], 1);

    // The level behind the screen is the first one; finishing starts it and ends the prestige.
    EXPECT_EQ(LevelManager::instance->CurrentLevelRecord(),
              &LevelManager::instance->levelProgress[1]);
    Click("UpgradeCanvas/finishButton");
    Run(2);
    EXPECT_FALSE(Panel()->JustPrestiged());
    EXPECT_EQ(LevelManager::instance->currentLevel, 1);
    EXPECT_EQ(LevelManager::instance->currentSequence, 0);
}

TEST_F(PrestigeGameTest, BelowTheThresholdTheButtonIsLockedAndSaysWhatUnlocksIt) {
    const Json balance = ReadAsset("balance.json");
    const int min = balance["minPrestigeLevel"].get<int>();
    WriteSave(SaveAt(min - 1));
    Boot();
    UpgradeCanvas::instance->ShowUpgrades(false);
    Run(1);
    EXPECT_FALSE(Panel()->IsAvailable());
    EXPECT_FALSE(Panel()->prestigeGemButton->interactable());
    EXPECT_EQ(Panel()->descText->text(),
              "Complete level " + std::to_string(min - 1) + " to unlock.");
    // A locked row promises nothing: no reward and no doubling badges until it can be taken.
    EXPECT_EQ(Panel()->gemValueText->text(), "LOCKED");
    EXPECT_FALSE(Panel()->bonusBadgeGo->activeInHierarchy());
    EXPECT_FALSE(Panel()->bonusGemBadgeGo->activeInHierarchy());
    EXPECT_FALSE(UpgradeCanvas::instance->upgradeTabController->prestigeAlert->activeSelf());
    std::string error;
    EXPECT_FALSE(ui::UiScripting::Click(
        "UpgradeCanvas/weaponUpgradeScrollRect/prestigeUI/bounceAnim/prestigeGemButton", error));
    EXPECT_EQ(Wallet().PrestigeCount(), 0);
}

}  // namespace
}  // namespace hf::game
