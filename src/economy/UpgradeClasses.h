#pragma once
// The concrete upgrade rules. n = upgradeCount; all arithmetic in 32-bit float.
#include <memory>
#include <string>

#include "economy/BaseUpgradeClass.h"

namespace hf::game {

// Extra maximum health: multiplierValue x n, truncated into the wallet's playerHPUpgrade.
class HpUpgradeClass : public BaseUpgradeClass {
  public:
    float multiplierValue = 15;
    void DoFunction() override;
    float DoUpgradeMath() override;
};

// Level-gold multiplier: baseValue + multiplierValue x n.
class GoldUpgradeClass : public BaseUpgradeClass {
  public:
    float multiplierValue = 0.15f;
    void DoFunction() override;
    float DoUpgradeMath() override;
};

// Weapon-damage multiplier: exactly 1 until the first purchase, then baseValue + step x n.
class WeaponDamageUpgradeClass : public BaseUpgradeClass {
  public:
    float multiplierValue = 0.2f;
    void DoFunction() override;
    float DoUpgradeMath() override;
    // The bonus in percent (multiplierValue x n x 100) as a float text.
    std::string ValueString() const;
};

// Double-shot interval: 11 - n, never below 0.
class DoubleShotUpgradeClass : public BaseUpgradeClass {
  public:
    void DoFunction() override;
    float DoUpgradeMath() override;
};

// Critical chance: baseValue x n.
class CriticalChanceUpgradeClass : public BaseUpgradeClass {
  public:
    void DoFunction() override;
    float DoUpgradeMath() override;
};

// Dodge chance: baseValue x n. Authored but given to no character.
class DodgeChanceUpgradeClass : public BaseUpgradeClass {
  public:
    void DoFunction() override;
    float DoUpgradeMath() override;
};

// Weapon discount fraction: baseValue x n; the price factor becomes 1 - value.
class WeaponDiscountClass : public BaseUpgradeClass {
  public:
    void DoFunction() override;
    float DoUpgradeMath() override;
};

// The runtime copy the game plays with: the template's numbers and texts, count 0. The
// templates of the balance data are never changed.
template <class T>
T RuntimeCopy(const T& tmpl) {
    T copy = tmpl;
    copy.upgradeCount = 0;
    return copy;
}
template <class T>
std::unique_ptr<T> MakeRuntimeCopy(const T& tmpl) {
    return std::make_unique<T>(RuntimeCopy(tmpl));
}

}  // namespace hf::game
