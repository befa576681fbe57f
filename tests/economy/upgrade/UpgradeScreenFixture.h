#pragma once
// The upgrade screen as the game builds it: a game manager holding the balance data and the
// character rules, a wallet, the save-file manager and the screen, wired by the screen's own
// start-up. The broadcasts are raised by hand so each test picks first launch or a save.
#include <gtest/gtest.h>

#include <vector>

#include "economy/Player.h"
#include "economy/UpgradeCanvas.h"
#include "economy/bottom/BottomUpgrade.h"
#include "economy/characters/CharacterUI.h"
#include "economy/upgrade/UpgradeTabController.h"
#include "lifecycle/DataManager.h"
#include "lifecycle/GameManager.h"
#include "lifecycle/SaveData.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace hf::game::testing {

class UpgradeScreenFixture : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        Screen::SetSize(540, 960);
        Time::SetTimeScale(1);
        Log::ClearCapture();
        // Only its data, tuning and broadcasts are wanted, not the whole start-up.
        game->SetEnabled(false);
        GameData& d = game->gameData;
        WeaponData gun;
        gun.weaponName = "pistol";
        gun.damage = 10;
        gun.unlockPrice = 0;
        gun.upgradePrice = 50;
        d.fullWeaponList = {gun, gun};
        d.fullWeaponList[1].weaponName = "rifle";
        d.fullWeaponList[1].unlockPrice = 500;
        d.HPUpgrade.baseValue = 100;
        d.HPUpgrade.multiplierValue = 15;
        d.HPUpgrade.upgradeCost = {5, 10, 15, 20, 25};
        d.goldUpgrade.baseValue = 1;
        d.goldUpgrade.multiplierValue = 0.15f;
        d.goldUpgrade.upgradeCost = {0, 10, 20, 30};  // the first is the free unlock
        d.goldUpgrade.descs = {0, "Gold", "x{0} gold", ""};
        d.weaponDamageUpgrade.baseValue = 1;
        d.weaponDamageUpgrade.multiplierValue = 0.2f;
        d.weaponDamageUpgrade.upgradeCost = {30, 40, 50};
        d.weaponDamageUpgrade.descs = {1, "Damage", "+{0} % damage", "{0}"};
        d.doubleShotUpgrade.upgradeCost = {30, 40, 50};
        d.doubleShotUpgrade.descs = {2, "Double", "every {0} shots", "{0}"};
        d.criticalChanceUpgrade.baseValue = 0.02f;
        d.criticalChanceUpgrade.upgradeCost = {30, 40, 50};
        d.criticalChanceUpgrade.descs = {3, "Critical", "{0} % critical", "{0}"};
        d.weaponDiscountUpgrade.baseValue = 0.05f;
        d.weaponDiscountUpgrade.upgradeCost = {30, 40, 50};
        d.weaponDiscountUpgrade.descs = {4, "Discount", "-{0} % price", "{0}"};
        game->goldBonusPerUpgrade = 0.1f;
        game->offlineBonusPerUpgrade = 0.1f;
        game->goldBonusUpgradeBaseCost = 100;
        game->offlineGoldUpgradeBaseCost = 150;
        game->BuildUpgradeRules();
        // The game's order: the screen subscribes to the broadcasts before the wallet does.
        screen->Initialize();
        player->Initialize(game->hpUpgradeRule, d.fullWeaponList.size(),
                           game->baseUpgradesList.size());
    }

    // The two broadcasts of start-up; `record` (when given) is the save the wallet restores.
    void Launch(const PlayerData* record = nullptr) {
        if (record) data->currentSaveData.emplace().playerData = *record;
        game->RaiseLoadEssentialsEvent();
        game->RaiseOnGameStartEvent();
    }
    CharacterUI* character(std::size_t i) { return screen->listOfCharacterUI.at(i); }
    BottomUpgrade* bottom() { return screen->bottomUpgrade; }
    void Frames(int n) { engine.RunFrames(n, kFrame); }

    Engine engine;
    GameManager* game = GameObject::Create("GameManager")->AddComponent<GameManager>();
    DataManager* data = GameObject::Create("DataManager")->AddComponent<DataManager>();
    Player* player = GameObject::Create("Player")->AddComponent<Player>();
    UpgradeCanvas* screen = UpgradeCanvas::Build();
};

}  // namespace hf::game::testing
