#pragma once
// The wallet and the progress counters: gold, gems, the multipliers through which bought
// upgrades reach the game's formulas, the ownership lists and the equipped weapon and character.
// Other systems read the fields directly and listen to the change events; Player computes no
// prices. State changes raise events so that feedback (labels, sounds) stays out of here.
#include <cstdint>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "economy/UpgradeClasses.h"
#include "economy/weapons/WeaponStats.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/SceneSingleton.h"

namespace hf::game {

struct PlayerData;
struct WeaponData;

class Player : public SceneSingleton<Player> {
  public:
    Event<float> onGoldChanged;
    Event<std::int32_t> onGemChanged;
    Event<> onWeaponDamageMultiplierIncrease;
    Event<> onWeaponDiscountAdded;

    float goldDropMulplier = 1;
    float offlineIncomeMultiplier = 1;
    std::int32_t goldDropUpgradeCount = 0;
    std::int32_t offlineIncomeUpgradeCount = 0;
    std::int32_t currentLevelDeathCount = 0;
    bool shownPlayerPrestigeReminder = false;
    std::int32_t playerHighestLevel = 0;
    float gold = 0;
    std::int32_t gem = 0;
    std::int32_t prestigeCount = 0;
    std::int32_t playerHPUpgrade = 0;
    std::int32_t doubleShotUpgrade = 11;
    float enemyGoldDropMultiplier = 1;
    float weaponDamageMultiplierUpgrade = 1;
    float criticalChanceMultiplierUpgrade = 0;
    float dodgeChanceMultiplierUpgrade = 0;
    float weaponDiscountMultiplierUpgrade = 1;
    std::int32_t equippedWeaponIndex = 0;
    std::int32_t equippedCharacterIndex = 0;
    std::int32_t endGame = 0;
    std::int32_t rated = 0;
    HpUpgradeClass hpClass;
    std::vector<std::int32_t> weaponOwned;
    std::vector<std::int32_t> weaponOwnedBefore;
    std::vector<std::int32_t> weaponUpgradeCountList;
    std::vector<std::int32_t> characterUpgradesUnlockedList;
    std::vector<std::int32_t> characterUpgradesCountList;

    // What combat reads for the equipped weapon; every change of what it is made of refreshes it.
    WeaponStats weaponStats;
    // The balance data's weapons, by weapon index, and the character rules, by character index;
    // set at start-up. The rules' upgrade counts are the characters' levels.
    const std::vector<WeaponData>* weaponList = nullptr;
    std::vector<const BaseUpgradeClass*> characterRules;

    // Singleton rule: the first one becomes `instance` and survives scene loads; a second
    // destroys itself.
    void Awake() override;
    void OnDestroy() override;

    // Wallet. Gold stays whole: additions are rounded down, spendings up. Refusals only log.
    float Gold() const { return gold; }
    void Gold(float value);
    std::int32_t Gem() const { return gem; }
    void Gem(std::int32_t value);
    void AddGold(float goldAmt);
    void UseGold(float goldAmt);
    void AddGem(std::int32_t gemAmt);
    void UseGem(std::int32_t gemAmt);
    void ResetGold();
    void RaiseGoldEvent();

    // Multipliers and counters.
    void IncreaseGoldDropMultiplier(float multiplierIncrease);
    void DecreaseGoldDropMultiplier(float multiplierIncrease);
    void IncreaseOfflineIncomeMultiplier(float multiplierIncreasse);
    void DereaseOfflineIncomeMultiplier(float multiplierIncreasse);
    void IncreasePlayerHp(std::int32_t amountToBe);
    void IncreaseEnemyGoldDropMultiplier(float amountToBe);
    void IncreasePlayerWeaponDamageMultiplier(float amountToBe);
    void IncreaseDoubleShootBuff(std::int32_t amountToBe);
    void IncreasePlayerCriticalChanceMultiplier(float amountToBe);
    void IncreasePlayerDodgeMultiplier(float amountToBe);
    void IncreaseWeaponDiscountMultiplier(float amountToBe);
    void ResetBottomUpgrade();
    void OnPlayerPrestige();
    // Reads level flow's current level and stage.
    bool OnPlayerProgressLevel();
    // A new highest level is taken when `currentLevel` passes it (level 0 stage 0 never counts);
    // true when it was.
    bool OnPlayerProgressLevel(std::int32_t currentLevel, std::int32_t currentSequence);

    // Plain properties.
    std::int32_t PlayerHighestLevel() const { return playerHighestLevel; }
    float GoldDropMultiplier() const { return goldDropMulplier; }
    float OfflineIncomeMultiplier() const { return offlineIncomeMultiplier; }
    std::int32_t PlayerHPUpgrade() const { return playerHPUpgrade; }
    std::int32_t DoubleShotUpgrade() const { return doubleShotUpgrade; }
    float EnemyGoldDropMultiplierUpgrade() const { return enemyGoldDropMultiplier; }
    float WeaponDamageMultiplierUpgrade() const { return weaponDamageMultiplierUpgrade; }
    float CriticalChanceMultiplierUpgrade() const { return criticalChanceMultiplierUpgrade; }
    float DodgeChanceMultiplierUpgrade() const { return dodgeChanceMultiplierUpgrade; }
    float WeaponDiscountMultiplierUpgrade() const { return weaponDiscountMultiplierUpgrade; }
    std::int32_t EquippedWeaponIndex() const { return equippedWeaponIndex; }
    void EquippedWeaponIndex(std::int32_t v) {
        equippedWeaponIndex = v;
        RefreshWeaponStats();
    }
    // Weapon `index` is at upgrade level `count` (the list grows to hold it).
    void WeaponUpgradeCount(std::size_t index, std::int32_t count);
    // Recomputes `weaponStats` from the equipped weapon, its level and the multipliers. An
    // equipped index outside the weapons means weapon 0, as the upgrade screen shows it.
    void RefreshWeaponStats();
    // The first character rule of class `Rule`, or none.
    template <class Rule>
    const BaseUpgradeClass* CharacterRule() const {
        for (const BaseUpgradeClass* rule : characterRules) {
            if (dynamic_cast<const Rule*>(rule)) return rule;
        }
        return nullptr;
    }
    std::int32_t EquippedCharacterIndex() const { return equippedCharacterIndex; }
    void EquippedCharacterIndex(std::int32_t v) { equippedCharacterIndex = v; }
    std::int32_t PrestigeCount() const { return prestigeCount; }
    void PrestigeCount(std::int32_t v) { prestigeCount = v; }
    bool EndGame() const { return endGame > 0; }
    void EndGame(std::int32_t v) { endGame = v; }
    std::int32_t AppRated() const { return rated; }
    void AppRated(std::int32_t v) { rated = v; }

    // Start-up: stores the health rule, subscribes the load handler to the game's
    // load-essentials broadcast and makes one zero per weapon of the balance data and per
    // character rule. Reads the counts from the game manager.
    void Initialize(HpUpgradeClass hpClass);
    // The same with the counts given, for when the lists are known without a game manager.
    void Initialize(HpUpgradeClass hpClass, std::size_t weaponCount, std::size_t characterCount);

    // Load-essentials handler: restores from the save-file manager's record (or keeps the
    // first-launch state when there is none), with the bottom-upgrade steps of the game manager.
    void Instance_onLoadEssentialEvent();
    // Restores from `record` (null: first launch) in the save file's order; the bottom-upgrade
    // multipliers are rebuilt from their counts with the given steps.
    void RestoreFrom(const PlayerData* record, float goldBonusPerUpgrade,
                     float offlineBonusPerUpgrade);
    // The wallet's part of the save record.
    void WriteTo(PlayerData& record) const;
    // The "wallet" section of the state dump.
    void DumpTo(nlohmann::ordered_json& section) const;

  private:
    // The links to managers of other subsystems; each is skipped while that manager is absent.
    void SubscribeToLoadEssentials();
    void NotifyBottomPanelOfPrestige();

    Subscription loadSubscription_;
};

}  // namespace hf::game
