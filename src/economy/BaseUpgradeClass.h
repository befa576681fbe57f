#pragma once
// The upgrade rules: small records that hold a price list and a purchase counter, turn the
// counter into a value (DoUpgradeMath) and write that value into the wallet (DoFunction).
// Callers set upgradeCount directly and then call DoFunction; a rule keeps no other state.
#include <cstdint>
#include <string>
#include <vector>

namespace hf::game {

// Texts of one rule, shown on its character card. `type` is the squad ability (AbilityType).
struct CharacterDescClass {
    int type = 0;
    std::string characterName;
    std::string characterPassiveDesc;  // "{0}" takes the rule's value text
    std::string characterAbiltyDesc;   // "{0}" takes the ability's damage percentage
};

class BaseUpgradeClass {
  public:
    BaseUpgradeClass() = default;
    BaseUpgradeClass(const BaseUpgradeClass&) = default;
    BaseUpgradeClass& operator=(const BaseUpgradeClass&) = default;
    virtual ~BaseUpgradeClass() = default;

    // Entry k is the price of going from count k to k + 1; the length is the number of purchases.
    std::vector<std::int32_t> upgradeCost;
    std::string upgradeSprite;  // sprite id of the icon
    std::int32_t upgradeCount = 0;
    float baseValue = 1;
    CharacterDescClass descs;

    virtual void DoFunction() {}
    virtual float DoUpgradeMath() { return 0; }

    bool isMaxedOut() const {
        return upgradeCount >= static_cast<std::int32_t>(upgradeCost.size());
    }
    std::int32_t GetUpgradePrice() const {
        return isMaxedOut() || upgradeCount < 0
                   ? 0
                   : upgradeCost[static_cast<std::size_t>(upgradeCount)];
    }
};

// The text that fills "{0}" of a rule's passive description on its character card.
std::string UpgradeValueText(BaseUpgradeClass& rule);

}  // namespace hf::game
