/*
 * Checks how FitSaveData brings a loaded record into range. The first test damages a default
 * record in one field at a time and expects a true return, the fitted value and a note naming the
 * change. The second gives values that already fit and expects false, no notes and an unchanged
 * record. The content counts passed in bound the index fields, while the other limits are fixed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "lifecycle/SaveDataFit.h"

namespace hf::game {
namespace {

// One kind of damage: damage alters a default record, and fitted tests the same record after the
// call.
struct FitCase {
    const char* what;
    std::function<void(SaveData&)> damage;
    std::function<bool(const SaveData&)> fitted;
    const char* note;  // the log line names the field, the value and what it became
};

TEST(SaveDataFit, EveryCountAmountAndIndexIsFittedWithANote) {
    // The first count bounds weapon indices: with 9 weapons the valid ones are 0 to 8, so an
    // equipped 99 becomes 8.
    const SaveContentCounts content{9, 5};
    // Numbers go to the nearest end of their range: a gem count of -5 becomes 0 and INT32_MAX
    // becomes kMaxGems. Some expected notes leave out the leading path, since they are matched as
    // substrings.
    const FitCase cases[] = {
        {"negative gems", [](SaveData& d) { d.playerData.playerGem = -5; },
         [](const SaveData& d) { return d.playerData.playerGem == 0; },
         "PlayerSave: /playerData/playerGem: -5 fitted to 0"},
        {"gems near overflow", [](SaveData& d) { d.playerData.playerGem = INT32_MAX; },
         [](const SaveData& d) { return d.playerData.playerGem == SaveLimits::kMaxGems; },
         "playerGem: 2147483647 fitted to 1000000000"},
        {"negative gold", [](SaveData& d) { d.playerData.playerGold = -1.5f; },
         [](const SaveData& d) { return d.playerData.playerGold == 0; },
         "playerGold: -1.5 fitted to 0"},
        {"gold of 3.4e38", [](SaveData& d) { d.playerData.playerGold = 3.4e38f; },
         [](const SaveData& d) { return d.playerData.playerGold == SaveLimits::kMaxGold; },
         "playerGold: 3.4e+38 fitted to 1e+30"},
        {"health upgrades -100", [](SaveData& d) { d.playerData.hpUpgradeCount = -100; },
         [](const SaveData& d) { return d.playerData.hpUpgradeCount == 0; },
         "hpUpgradeCount: -100 fitted to 0"},
        {"health upgrades INT_MAX", [](SaveData& d) { d.playerData.hpUpgradeCount = INT32_MAX; },
         [](const SaveData& d) { return d.playerData.hpUpgradeCount == SaveLimits::kMaxCount; },
         "hpUpgradeCount: 2147483647 fitted to 1000000"},
        {"challenge level INT_MAX",
         [](SaveData& d) { d.levelData.currentChallengeLevel = INT32_MAX; },
         [](const SaveData& d) { return d.levelData.currentChallengeLevel == 1000000; },
         "/levelData/currentChallengeLevel: 2147483647 fitted to 1000000"},
        {"equipped weapon past the content",
         [](SaveData& d) { d.playerData.equippedWeaponIndex = 99; },
         [](const SaveData& d) { return d.playerData.equippedWeaponIndex == 8; },
         "equippedWeaponIndex: 99 fitted to 8"},
        {"equipped character -1", [](SaveData& d) { d.playerData.equippedCharacterIndex = -1; },
         [](const SaveData& d) { return d.playerData.equippedCharacterIndex == 0; },
         "equippedCharacterIndex: -1 fitted to 0"},
        {"unknown owned weapons dropped",
         [](SaveData& d) {
             // Both -3 and 9 lie outside 0 to 8. They are removed, not clamped, because clamping
             // would grant weapons 0 and 8; the rest keep their order. The note gives the position
             // in the list as loaded.
             d.playerData.weaponOwnedList = {1, -3, 9, 2};
         },
         [](const SaveData& d) {
             return d.playerData.weaponOwnedList == std::vector<std::int32_t>{1, 2};
         },
         "/playerData/weaponOwnedList/1: -3 fitted to nothing (dropped)"},
        {"weapon levels fitted in place",
         [](SaveData& d) {
             // Here bad entries are clamped and the length stays 3, so the entries after them keep
             // their positions.
             d.playerData.weaponUpgradeCount = {3, -2, INT32_MAX};
         },
         [](const SaveData& d) {
             return d.playerData.weaponUpgradeCount == std::vector<std::int32_t>{3, 0, 1000000};
         },
         "/playerData/weaponUpgradeCount/2: 2147483647 fitted to 1000000"},
        {"a list far too long",
         [](SaveData& d) { d.tutorialData.tutorialDones.assign(100000, true); },
         [](const SaveData& d) { return d.tutorialData.tutorialDones.size() == 4096; },
         "/tutorialData/tutorialDones: 100000 entries fitted to 4096"},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.what);
        SaveData d;
        c.damage(d);
        std::vector<std::string> notes;
        EXPECT_TRUE(FitSaveData(d, notes, content));
        EXPECT_TRUE(c.fitted(d));
        // Fatal on purpose: the failure message below calls notes.front(), which needs at least
        // one note.
        ASSERT_FALSE(notes.empty());
        bool named = false;
        for (const std::string& n : notes) named |= n.find(c.note) != std::string::npos;
        EXPECT_TRUE(named) << notes.front();
    }
}

TEST(SaveDataFit, AGoodRecordIsLeftAsItIs) {
    SaveData d;
    // The order is currentLevel, currentLevelSequence, currentChallengeLevel,
    // highestChallengeLevel, usedSquadIndex.
    d.levelData = {3, 1, 2, 4, {0, 2}};
    d.playerData.playerGem = 40;
    d.playerData.playerGold = 1e29f;
    d.playerData.hpUpgradeCount = 7;
    // 8 is the last index that fits 9 weapons, here and in the owned list, so a bound that is off
    // by one would show.
    d.playerData.equippedWeaponIndex = 8;
    d.playerData.weaponOwnedList = {8};
    d.playerData.characterUpgradeUnlockedList = {0, 4};
    std::vector<std::string> notes;
    EXPECT_FALSE(FitSaveData(d, notes, {9, 5}));
    EXPECT_TRUE(notes.empty());
    // Negative level counters are the level flow's to fit (it logs them against the content).
    d.levelData.currentLevel = -3;
    // The return stays false, so a caller learns of no change even though the level is negative.
    EXPECT_FALSE(FitSaveData(d, notes, {9, 5}));
    EXPECT_EQ(d.levelData.currentLevel, -3);
}

}  // namespace
}  // namespace hf::game
