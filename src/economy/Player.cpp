/*
 * Keeps the player's money, progress counts and upgrade multipliers in one live instance and
 * carries them to and from the save record. Gold and gem changes made here pass through the
 * one-argument Gold and Gem setters, which store, log and then raise the event. Changes to the
 * inputs of weaponStats end in RefreshWeaponStats. Initialize sizes the lists first, RestoreFrom
 * then replaces them from a record, and WriteTo fills a record from the fields. The gold-drop and
 * offline-income multipliers are not saved but rebuilt from their upgrade counts.
 */
#include "economy/Player.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "economy/GameData.h"
#include "economy/Util.h"
#include "lifecycle/SaveData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/StateDump.h"
#include "platform/storage/Json.h"

namespace hf::game {
namespace {
constexpr std::string_view kTag = "economy";
}

void Player::Awake() {
    // A rejected duplicate leaves here, before it can register a second "wallet" section.
    if (!ClaimInstance()) return;
    // The callback captures nothing and looks up the instance when the dump runs, so it cannot
    // hold a pointer to a destroyed Player.
    StateDump::Register("wallet", [](nlohmann::ordered_json& j) {
        if (Player::instance) Player::instance->DumpTo(j);
    });
}

void Player::OnDestroy() {
    // An object that was not the instance must not remove the section that the live one
    // registered.
    if (!ReleaseInstance()) return;
    StateDump::Unregister("wallet");
}

// ordered_json keeps keys in insertion order, so the order of these lines is the order in the
// dump.
void Player::DumpTo(nlohmann::ordered_json& j) const {
    j["gold"] = FloatToJson(gold);
    j["gem"] = gem;
    j["goldDropMulplier"] = FloatToJson(goldDropMulplier);
    j["offlineIncomeMultiplier"] = FloatToJson(offlineIncomeMultiplier);
    j["goldDropUpgradeCount"] = goldDropUpgradeCount;
    j["offlineIncomeUpgradeCount"] = offlineIncomeUpgradeCount;
    j["currentLevelDeathCount"] = currentLevelDeathCount;
    j["shownPlayerPrestigeReminder"] = shownPlayerPrestigeReminder;
    j["playerHighestLevel"] = playerHighestLevel;
    j["prestigeCount"] = prestigeCount;
    j["playerHPUpgrade"] = playerHPUpgrade;
    j["hpUpgradeCount"] = hpClass.upgradeCount;
    j["doubleShotUpgrade"] = doubleShotUpgrade;
    j["enemyGoldDropMultiplier"] = FloatToJson(enemyGoldDropMultiplier);
    j["weaponDamageMultiplierUpgrade"] = FloatToJson(weaponDamageMultiplierUpgrade);
    j["criticalChanceMultiplierUpgrade"] = FloatToJson(criticalChanceMultiplierUpgrade);
    j["dodgeChanceMultiplierUpgrade"] = FloatToJson(dodgeChanceMultiplierUpgrade);
    j["weaponDiscountMultiplierUpgrade"] = FloatToJson(weaponDiscountMultiplierUpgrade);
    j["equippedWeaponIndex"] = equippedWeaponIndex;
    j["equippedCharacterIndex"] = equippedCharacterIndex;
    j["endGame"] = endGame;
    j["rated"] = rated;
    j["weaponOwned"] = weaponOwned;
    j["weaponOwnedBefore"] = weaponOwnedBefore;
    j["weaponUpgradeCountList"] = weaponUpgradeCountList;
    j["characterUpgradesUnlockedList"] = characterUpgradesUnlockedList;
    j["characterUpgradesCountList"] = characterUpgradesCountList;
}

// Stores the amount before raising the event, so a listener that reads the field sees the new
// value. The amount is taken as given: rounding and refusal belong to AddGold and UseGold.
void Player::Gold(float value) {
    gold = value;
    // Formatted on the stack: gold changes many times a level, and the line must not allocate.
    char line[64];
    std::snprintf(line, sizeof line, "Player has %s gold", Util::FloatText(value).c_str());
    Log::Info(kTag, line);
    onGoldChanged.Raise(gold);
}

void Player::Gem(std::int32_t value) {
    gem = value;
    char line[48];
    std::snprintf(line, sizeof line, "Player has %dgem", static_cast<int>(value));
    Log::Info(kTag, line);
    onGemChanged.Raise(gem);
}

// Rounds down before the check, so 12.7 adds 12, while 0.9 becomes 0 and is refused.
void Player::AddGold(float goldAmt) {
    const float amount = std::floor(goldAmt);
    // NaN compares false with everything, so it is refused here as well.
    if (!(amount > 0)) {
        Log::Info(kTag, "Gold amt trying to be added is 0 or less");
        return;
    }
    Gold(gold + amount);
}

void Player::UseGold(float goldAmt) {
    const float amount = std::ceil(goldAmt);
    // Tests the rounded-up cost: a price of 12.2 costs 13 and is refused with 12 gold. Written as
    // a negated <= so that a NaN price is refused too.
    if (!(amount <= gold)) {
        Log::Info(kTag, "gold amt trying to be used is more than player gold");
        return;
    }
    Gold(gold - amount);
}

void Player::AddGem(std::int32_t gemAmt) {
    if (gemAmt <= 0) {
        Log::Info(kTag, "Gem amt trying to be added is 0 or less");
        return;
    }
    // A sum past the int range would wrap to a negative wallet; keep the most that fits.
    const std::int64_t sum = static_cast<std::int64_t>(gem) + gemAmt;
    Gem(sum > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(sum));
}

void Player::UseGem(std::int32_t gemAmt) {
    if (gem < gemAmt) {
        Log::Info(kTag, "Gem amt trying to be used is more than player gem");
        return;
    }
    // The check above keeps this from going below zero. Only a negative amount can push it past
    // the int range, hence the 64-bit subtraction and the cap.
    const std::int64_t rest = static_cast<std::int64_t>(gem) - gemAmt;
    Gem(rest > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(rest));
}

void Player::ResetGold() {
    Gold(0);
}

// Sends the current amount again without changing or logging it, for listeners that need a
// refresh.
void Player::RaiseGoldEvent() {
    onGoldChanged.Raise(gold);
}

// Adds one step and counts it. Only the count is saved, so both must move together and the step
// must match the one given to RestoreFrom, or the multiplier changes after a reload.
void Player::IncreaseGoldDropMultiplier(float multiplierIncrease) {
    goldDropUpgradeCount += 1;
    goldDropMulplier += multiplierIncrease;
    Log::Info(kTag, "Gold " + Util::FloatText(goldDropMulplier));
}

void Player::DecreaseGoldDropMultiplier(float multiplierIncrease) {
    goldDropUpgradeCount -= 1;
    goldDropMulplier -= multiplierIncrease;
}

void Player::IncreaseOfflineIncomeMultiplier(float multiplierIncreasse) {
    offlineIncomeUpgradeCount += 1;
    offlineIncomeMultiplier += multiplierIncreasse;
}

void Player::DereaseOfflineIncomeMultiplier(float multiplierIncreasse) {
    offlineIncomeUpgradeCount -= 1;
    offlineIncomeMultiplier -= multiplierIncreasse;
}

// Replaces the stored value, unlike the step methods above, so applying the same total twice does
// not stack. The setters below work the same way.
void Player::IncreasePlayerHp(std::int32_t amountToBe) {
    playerHPUpgrade = amountToBe;
}

void Player::IncreaseEnemyGoldDropMultiplier(float amountToBe) {
    enemyGoldDropMultiplier = amountToBe;
}

void Player::IncreasePlayerWeaponDamageMultiplier(float amountToBe) {
    weaponDamageMultiplierUpgrade = amountToBe;
    // Refreshed before the event, so listeners find weaponStats already using the new multiplier.
    RefreshWeaponStats();
    onWeaponDamageMultiplierIncrease.Raise();
}

void Player::IncreaseDoubleShootBuff(std::int32_t amountToBe) {
    doubleShotUpgrade = amountToBe < 0 ? 0 : amountToBe;
}

void Player::IncreasePlayerCriticalChanceMultiplier(float amountToBe) {
    criticalChanceMultiplierUpgrade = amountToBe;
    RefreshWeaponStats();
}

void Player::IncreasePlayerDodgeMultiplier(float amountToBe) {
    dodgeChanceMultiplierUpgrade = amountToBe;
}

void Player::IncreaseWeaponDiscountMultiplier(float amountToBe) {
    // Stores what is left after the discount: 0.2 becomes 0.8, and 0 gives the neutral 1.
    weaponDiscountMultiplierUpgrade = 1 - amountToBe;
    onWeaponDiscountAdded.Raise();
}

void Player::ResetBottomUpgrade() {
    goldDropMulplier = 1;
    offlineIncomeMultiplier = 1;
    goldDropUpgradeCount = 0;
    offlineIncomeUpgradeCount = 0;
    // Comes last, once the multipliers and counts are back at their starting values.
    NotifyBottomPanelOfPrestige();
}

void Player::OnPlayerPrestige() {
    endGame = 0;
    ResetBottomUpgrade();
    // A damaged save may hold the largest count already; it stays there rather than wrapping.
    if (prestigeCount < INT32_MAX) prestigeCount += 1;
}

bool Player::OnPlayerProgressLevel(std::int32_t currentLevel, std::int32_t currentSequence) {
    if (currentLevel == 0 && currentSequence == 0) return false;
    // An equal level is refused too: with a highest level of 5, reaching 5 again returns false,
    // while 6 is stored and returns true.
    if (currentLevel <= playerHighestLevel) return false;
    playerHighestLevel = currentLevel;
    return true;
}

// Appends zeros to whatever the lists already hold, so it is meant to run once, and before
// RestoreFrom, which replaces the lists whole. On a first launch the zeros stay.
void Player::Initialize(HpUpgradeClass hpRule, std::size_t weaponCount,
                        std::size_t characterCount) {
    hpClass = std::move(hpRule);
    SubscribeToLoadEssentials();
    goldDropMulplier = 1;
    offlineIncomeMultiplier = 1;
    weaponUpgradeCountList.insert(weaponUpgradeCountList.end(), weaponCount, 0);
    characterUpgradesCountList.insert(characterUpgradesCountList.end(), characterCount, 0);
    RefreshWeaponStats();
}

void Player::WeaponUpgradeCount(std::size_t index, std::int32_t count) {
    // The gap is filled with level 0: setting index 4 in a list of two makes it five long, with
    // zeros at 2 and 3.
    if (weaponUpgradeCountList.size() <= index) weaponUpgradeCountList.resize(index + 1, 0);
    weaponUpgradeCountList[index] = count;
    RefreshWeaponStats();
}

void Player::RefreshWeaponStats() {
    weaponStats.critChance = criticalChanceMultiplierUpgrade;
    // Cleared before the early return, so without a weapon list the damage reads 0 and not an
    // outdated value.
    weaponStats.damage = 0;
    if (!weaponList || weaponList->empty()) return;
    const bool inRange = equippedWeaponIndex >= 0 &&
                         static_cast<std::size_t>(equippedWeaponIndex) < weaponList->size();
    // The fallback applies to this calculation only; equippedWeaponIndex keeps its value and is
    // saved as it stands.
    const std::size_t index = inRange ? static_cast<std::size_t>(equippedWeaponIndex) : 0;
    // A restored list can be shorter than the weapon list; a weapon without an entry counts as
    // level 0.
    const std::int32_t count =
        index < weaponUpgradeCountList.size() ? weaponUpgradeCountList[index] : 0;
    weaponStats.damage = WeaponDamageAt((*weaponList)[index], count, weaponDamageMultiplierUpgrade);
}

void Player::RestoreFrom(const PlayerData* record, float goldBonusPerUpgrade,
                         float offlineBonusPerUpgrade) {
    // Without a record the wallet is still set through the setters, so listeners hear the starting
    // amounts; the other fields keep what they hold.
    if (!record) {
        Gem(0);
        Gold(0);
        return;
    }
    equippedWeaponIndex = record->equippedWeaponIndex;
    equippedCharacterIndex = record->equippedCharacterIndex;
    Gem(record->playerGem);
    Gold(record->playerGold);
    prestigeCount = record->playerPrestigeCount;
    // Only the yes or no is saved, so any positive endGame comes back as 1.
    endGame = record->endGame ? 1 : 0;
    shownPlayerPrestigeReminder = record->shownPlayerPrestigeReminder;

    // The record holds the health rule's count but not playerHPUpgrade, so the rule is run again
    // once its count is in place.
    hpClass.upgradeCount = record->hpUpgradeCount;
    hpClass.DoFunction();

    playerHighestLevel = record->playerHighestLevel;
    goldDropUpgradeCount = record->goldDropUpgradeCount;
    offlineIncomeUpgradeCount = record->offlineIncomeUpgradeCount;

    weaponOwned = record->weaponOwnedList;
    weaponOwnedBefore = record->weaponOwnedBeforeList;
    weaponUpgradeCountList = record->weaponUpgradeCount;
    characterUpgradesUnlockedList = record->characterUpgradeUnlockedList;
    characterUpgradesCountList = record->characterUpgradeCountList;

    // With a step of 0.25 and a count of 4 this gives 1 + 0.25 * 4 = 2.
    goldDropMulplier = 1 + goldBonusPerUpgrade * static_cast<float>(goldDropUpgradeCount);
    offlineIncomeMultiplier =
        1 + offlineBonusPerUpgrade * static_cast<float>(offlineIncomeUpgradeCount);
    // Must follow the assignments above: the equipped index and the weapon levels were written
    // directly, without the setters that refresh.
    RefreshWeaponStats();
}

// The counterpart of RestoreFrom: a field added to one needs its line in the other, or it is lost
// on reload.
void Player::WriteTo(PlayerData& record) const {
    record.endGame = EndGame();
    record.playerGem = gem;
    record.playerGold = gold;
    record.playerPrestigeCount = prestigeCount;
    record.playerHighestLevel = playerHighestLevel;
    record.goldDropUpgradeCount = goldDropUpgradeCount;
    record.offlineIncomeUpgradeCount = offlineIncomeUpgradeCount;
    record.hpUpgradeCount = hpClass.upgradeCount;
    record.equippedWeaponIndex = equippedWeaponIndex;
    record.equippedCharacterIndex = equippedCharacterIndex;
    record.shownPlayerPrestigeReminder = shownPlayerPrestigeReminder;
    record.weaponOwnedList = weaponOwned;
    record.weaponOwnedBeforeList = weaponOwnedBefore;
    record.weaponUpgradeCount = weaponUpgradeCountList;
    record.characterUpgradeUnlockedList = characterUpgradesUnlockedList;
    record.characterUpgradeCountList = characterUpgradesCountList;
}

}  // namespace hf::game
