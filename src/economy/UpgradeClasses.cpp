/*
 * Turns the purchase count of an upgrade rule into a number and hands it to the player.
 * DoUpgradeMath computes from the whole count, not from the last purchase, and DoFunction passes
 * that total on, doing nothing while there is no Player. UpgradeValueText picks the wording for a
 * card by the rule's concrete type.
 */
#include "economy/UpgradeClasses.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "economy/Player.h"
#include "economy/Util.h"

namespace hf::game {
namespace {

float Count(const BaseUpgradeClass& r) {
    return static_cast<float>(r.upgradeCount);
}

// float -> int toward zero, without undefined behaviour for values an int cannot hold.
std::int32_t Truncate(float v) {
    // NaN fails both range checks below, so it needs its own exit before the cast. The upper bound
    // is 2^31 because a float cannot hold INT32_MAX exactly.
    if (std::isnan(v)) return 0;
    if (v >= 2147483648.0f) return INT32_MAX;
    if (v <= -2147483648.0f) return INT32_MIN;
    return static_cast<std::int32_t>(v);
}

}  // namespace

float HpUpgradeClass::DoUpgradeMath() {
    return multiplierValue * Count(*this);
}
void HpUpgradeClass::DoFunction() {
    if (Player::instance) Player::instance->IncreasePlayerHp(Truncate(DoUpgradeMath()));
}

float GoldUpgradeClass::DoUpgradeMath() {
    return baseValue + multiplierValue * Count(*this);
}
void GoldUpgradeClass::DoFunction() {
    if (Player::instance) Player::instance->IncreaseEnemyGoldDropMultiplier(DoUpgradeMath());
}

float WeaponDamageUpgradeClass::DoUpgradeMath() {
    // With nothing bought the factor is exactly 1, whatever baseValue holds.
    if (upgradeCount <= 0) return 1;
    return baseValue + multiplierValue * Count(*this);
}
void WeaponDamageUpgradeClass::DoFunction() {
    if (Player::instance) Player::instance->IncreasePlayerWeaponDamageMultiplier(DoUpgradeMath());
}
std::string WeaponDamageUpgradeClass::ValueString() const {
    // Leaves baseValue out, so the text shows only the gain: a step of 0.2 bought three times
    // reads as 60.
    return Util::FloatText(multiplierValue * Count(*this) * 100.0f);
}

float DoubleShotUpgradeClass::DoUpgradeMath() {
    return Count(*this);
}
void DoubleShotUpgradeClass::DoFunction() {
    // Counts down from 11: three purchases pass 8.
    if (Player::instance) Player::instance->IncreaseDoubleShootBuff(11 - Truncate(DoUpgradeMath()));
}

float CriticalChanceUpgradeClass::DoUpgradeMath() {
    return baseValue * Count(*this);
}
void CriticalChanceUpgradeClass::DoFunction() {
    if (Player::instance) Player::instance->IncreasePlayerCriticalChanceMultiplier(DoUpgradeMath());
}

float DodgeChanceUpgradeClass::DoUpgradeMath() {
    return baseValue * Count(*this);
}
void DodgeChanceUpgradeClass::DoFunction() {
    if (Player::instance) Player::instance->IncreasePlayerDodgeMultiplier(DoUpgradeMath());
}

float WeaponDiscountClass::DoUpgradeMath() {
    return baseValue * Count(*this);
}
void WeaponDiscountClass::DoFunction() {
    if (Player::instance) Player::instance->IncreaseWeaponDiscountMultiplier(DoUpgradeMath());
}

std::string UpgradeValueText(BaseUpgradeClass& rule) {
    if (dynamic_cast<GoldUpgradeClass*>(&rule)) return Util::FloatText(rule.DoUpgradeMath());
    if (auto* dmg = dynamic_cast<WeaponDamageUpgradeClass*>(&rule)) return dmg->ValueString();
    if (dynamic_cast<DoubleShotUpgradeClass*>(&rule)) {
        // The interval is read back from the player, so the rule is applied first; asking for this
        // text therefore changes the player. Without one, the same 11 - count is clamped at 0
        // here.
        rule.DoFunction();
        const std::int32_t interval =
            Player::instance ? Player::instance->DoubleShotUpgrade()
                             : std::max(0, 11 - static_cast<std::int32_t>(rule.upgradeCount));
        return std::to_string(interval);
    }
    return Util::FloatText(rule.DoUpgradeMath() * 100.0f);
}

}  // namespace hf::game
