#pragma once
// The balance data: every weapon, one template per upgrade rule and the prestige parameters,
// authored in assets/balance.json and validated when it is loaded. Read-only during play.
#include <cstdint>
#include <string>
#include <vector>

#include "economy/UpgradeClasses.h"

namespace hf::game {

struct WeaponData {
    std::string weaponName;
    std::string weaponSprite;  // sprite id of the weapon card picture
    float damage = 0;          // per shot at upgrade level 0
    float damageMultiplier = 0;
    float spread = 0;
    float unlockPrice = 0;
    float upgradePrice = 0;
    float awayGoldValue = 0;  // offline gold per second while owned
    // A second copy is held in the off hand. The weapon models read it from here so that the
    // balance file stays the one place that describes a weapon.
    bool dualWield = false;
};

class GameData {
  public:
    std::vector<WeaponData> fullWeaponList;
    HpUpgradeClass HPUpgrade;
    GoldUpgradeClass goldUpgrade;
    WeaponDamageUpgradeClass weaponDamageUpgrade;
    DoubleShotUpgradeClass doubleShotUpgrade;
    CriticalChanceUpgradeClass criticalChanceUpgrade;
    DodgeChanceUpgradeClass dodgeChanceUpgrade;
    WeaponDiscountClass weaponDiscountUpgrade;
    std::int32_t minPrestigeLevel = 0;
    std::int32_t startingPrestigeGemReward = 0;
    std::vector<std::int32_t> gemMultiplierIncreaseWhenLevelReached;

    // Reads and validates the balance file. Every problem is appended to `problems` as one
    // "file: json/path: reason" line; on any problem `*this` is left unchanged and the result
    // is false. Never throws.
    bool Load(const std::string& path, std::vector<std::string>& problems);
    // The same, from JSON text; `fileName` names the source in the problem lines.
    bool LoadFromText(const std::string& text, const std::string& fileName,
                      std::vector<std::string>& problems);

    // The balance file of the assets folder.
    static std::string DefaultPath(const std::string& assetsDir);
};

}  // namespace hf::game
