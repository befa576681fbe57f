#pragma once
// A wallet, the upgrade screen and its weapon cards, built as the game builds them.
#include <gtest/gtest.h>

#include <vector>

#include "economy/GameData.h"
#include "economy/Player.h"
#include "economy/UpgradeCanvas.h"
#include "economy/weapons/WeaponUI.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace hf::game::testing {

inline WeaponData MakeWeapon(float damage, float damageMultiplier, float unlockPrice,
                             float upgradePrice, bool dualWield = false) {
    WeaponData w;
    w.weaponName = "gun";
    w.damage = damage;
    w.damageMultiplier = damageMultiplier;
    w.unlockPrice = unlockPrice;
    w.upgradePrice = upgradePrice;
    w.dualWield = dualWield;
    return w;
}

class WeaponCardFixture : public ::testing::Test {
  protected:
    void SetUp() override { Log::ClearCapture(); }

    // Cards for `weapons`, as the load-essentials broadcast builds them.
    void BuildCards(const std::vector<WeaponData>& weapons, bool hasSave = false) {
        player->Initialize(HpUpgradeClass{}, weapons.size(), 0);
        screen->BuildWeaponCards(weapons, hasSave);
    }
    WeaponUI* card(std::size_t i) { return screen->listOfWeaponUI.at(i); }

    Engine engine;
    Player* player = GameObject::Create("Player")->AddComponent<Player>();
    UpgradeCanvas* screen = UpgradeCanvas::Build();
};

}  // namespace hf::game::testing
