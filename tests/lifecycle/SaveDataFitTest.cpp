/*
 * Checks how a loaded save record is brought within the limits of the game's content. The main
 * test is a table: a case spoils a default record, FitSaveData repairs it in place, and the case
 * then checks the repaired value and the note written for the log. The second test guards the
 * other side, that valid, finished or older records are not reported as damaged. Both use the
 * counts from Content, so the expected numbers in the cases follow from it and change with it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "lifecycle/SaveDataFit.h"
#include "lifecycle/SaveDataJson.h"

namespace hf::game {
namespace {

// One row of the table: damage spoils a default record, fitted tells whether the repair gave the
// expected value, and note is a piece of text to be found in the notes.
struct FitCase {
    const char* what;
    std::function<void(SaveData&)> damage;
    std::function<bool(const SaveData&)> fitted;
    const char* note;  // the log line names the field, the value and what it became
};

// Nine weapons, five characters whose upgrades have 8, 6, 4, 4 and 2 prices, 20 health upgrades,
// two challenge levels, and levels of three stages.
SaveContentCounts Content() {
    SaveContentCounts c{9, 5};
    c.hpUpgrades = 20;
    c.characterUpgrades = {8, 6, 4, 4, 2};
    c.challengeLevels = 2;
    // The same answer for any level, regular or challenge, so the last valid stage index is 2.
    c.stagesOf = [](std::int32_t, bool) { return 3; };
    return c;
}

TEST(SaveDataFit, EveryCountAmountAndIndexIsFittedWithANote) {
    const SaveContentCounts content = Content();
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
         [](const SaveData& d) { return d.playerData.hpUpgradeCount == 20; },
         "hpUpgradeCount: 2147483647 fitted to 20"},
        {"challenge level INT_MAX",
         [](SaveData& d) { d.levelData.currentChallengeLevel = INT32_MAX; },
         [](const SaveData& d) { return d.levelData.currentChallengeLevel == 1000000; },
         "/levelData/currentChallengeLevel: 2147483647 fitted to 1000000"},
        {"health upgrades past the price list",
         [](SaveData& d) { d.playerData.hpUpgradeCount = 1000000; },
         [](const SaveData& d) { return d.playerData.hpUpgradeCount == 20; },
         "hpUpgradeCount: 1000000 fitted to 20"},
        {"a character level past its price list",
         [](SaveData& d) {
             // The first character may go up to 8, so 1 stays. The second has 6 prices, so 99
             // becomes 6. The list is also filled with zeros to one entry for each of the five
             // characters.
             d.playerData.characterUpgradeCountList = {1, 99};
         },
         [](const SaveData& d) {
             return d.playerData.characterUpgradeCountList ==
                    std::vector<std::int32_t>{1, 6, 0, 0, 0};
         },
         "/playerData/characterUpgradeCountList/1: 99 fitted to 6"},
        {"equipped weapon past the content",
         [](SaveData& d) { d.playerData.equippedWeaponIndex = 99; },
         [](const SaveData& d) { return d.playerData.equippedWeaponIndex == 0; },
         "equippedWeaponIndex: 99 (no such weapon) fitted to 0"},
        {"equipped weapon not owned",
         [](SaveData& d) {
             // Weapon 3 exists among the nine but is not in the owned list. The fallback is weapon
             // 0, even though the list names weapon 1.
             d.playerData.weaponOwnedList = {1};
             d.playerData.equippedWeaponIndex = 3;
         },
         [](const SaveData& d) { return d.playerData.equippedWeaponIndex == 0; },
         "equippedWeaponIndex: 3 (not owned) fitted to 0"},
        {"equipped character -1", [](SaveData& d) { d.playerData.equippedCharacterIndex = -1; },
         [](const SaveData& d) { return d.playerData.equippedCharacterIndex == 0; },
         "equippedCharacterIndex: -1 (no such character) fitted to 0"},
        {"equipped character not unlocked",
         [](SaveData& d) {
             // Unlike the weapon case, the fallback here is taken from the list: 3 is not
             // unlocked, so 2 is equipped and not 0.
             d.playerData.characterUpgradeUnlockedList = {2, 4};
             d.playerData.equippedCharacterIndex = 3;
         },
         [](const SaveData& d) { return d.playerData.equippedCharacterIndex == 2; },
         "equippedCharacterIndex: 3 (not unlocked) fitted to 2"},
        {"negative level", [](SaveData& d) { d.levelData.currentLevel = -1; },
         [](const SaveData& d) { return d.levelData.currentLevel == 0; },
         "/levelData/currentLevel: -1 fitted to 0"},
        {"stage past the level's stages",
         [](SaveData& d) {
             // Three stages give indices 0 to 2, so the stage stops at the last one instead of
             // going back to the first.
             d.levelData.currentLevel = 2;
             d.levelData.currentLevelSequence = 9999;
         },
         [](const SaveData& d) { return d.levelData.currentLevelSequence == 2; },
         "/levelData/currentLevelSequence: 9999 (past the level's stages) fitted to 2"},
        {"challenge level past the challenge list",
         [](SaveData& d) {
             // The flag decides which list the level belongs to. With it set, 7 is past the two
             // challenge levels and goes back to 0, not to the last one; without it, a high level
             // is left alone.
             d.playerData.endGame = true;
             d.levelData.currentLevel = 7;
         },
         [](const SaveData& d) { return d.levelData.currentLevel == 0; },
         "/levelData/currentLevel: 7 (past the challenge levels) fitted to 0"},
        {"a time that is not a date", [](SaveData& d) { d.lastActiveTime = "yesterday"; },
         [](const SaveData& d) {
             // The second check shows that the repaired text is itself a readable date, so the
             // minimum value is not just what a failed parse gave.
             return ParseSaveTime(d.lastActiveTime) == DateTime::MinValue() &&
                    TryParseSaveTime(d.lastActiveTime).has_value();
         },
         "/lastActiveTime: 'yesterday' (not a date) fitted to '1/1/0001 00:00:00'"},
        {"a weapon owned twice",
         [](SaveData& d) {
             // The first entry stays and the repeat at index 1 is dropped, which is the index the
             // note names.
             d.playerData.weaponOwnedList = {2, 2};
         },
         [](const SaveData& d) {
             return d.playerData.weaponOwnedList == std::vector<std::int32_t>{2};
         },
         "/playerData/weaponOwnedList/1: 2 (repeated) fitted to nothing (dropped)"},
        {"a used squad member past the roster",
         [](SaveData& d) {
             // Five characters give indices 0 to 4, so 5 is just past the end. It is dropped,
             // since clamping would mark a different member as used.
             d.levelData.usedSquadIndex = {1, 5};
         },
         [](const SaveData& d) {
             return d.levelData.usedSquadIndex == std::vector<std::int32_t>{1};
         },
         "/levelData/usedSquadIndex/1: 5 fitted to nothing (dropped)"},
        {"unknown owned weapons dropped",
         [](SaveData& d) {
             // With nine weapons the valid indices are 0 to 8, so -3 and 9 both go and the rest
             // keep their order. The note gives the position in the list as it was saved.
             d.playerData.weaponOwnedList = {1, -3, 9, 2};
         },
         [](const SaveData& d) {
             return d.playerData.weaponOwnedList == std::vector<std::int32_t>{1, 2};
         },
         "/playerData/weaponOwnedList/1: -3 fitted to nothing (dropped)"},
        {"weapon levels fitted in place",
         [](SaveData& d) {
             // A position in this list stands for a weapon, so bad entries are corrected where
             // they are; dropping one would shift the later levels onto other weapons. The list is
             // then filled with zeros up to nine.
             d.playerData.weaponUpgradeCount = {3, -2, INT32_MAX};
         },
         [](const SaveData& d) {
             return d.playerData.weaponUpgradeCount ==
                    std::vector<std::int32_t>{3, 0, 1000000, 0, 0, 0, 0, 0, 0};
         },
         "/playerData/weaponUpgradeCount/2: 2147483647 fitted to 1000000"},
        {"a list far too long",
         [](SaveData& d) { d.tutorialData.tutorialDones.assign(100000, true); },
         [](const SaveData& d) { return d.tutorialData.tutorialDones.size() == 4096; },
         "/tutorialData/tutorialDones: 100000 entries fitted to 4096"},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh record for each case, so that no damage carries over.
        SaveData d;
        c.damage(d);
        std::vector<std::string> notes;
        EXPECT_TRUE(FitSaveData(d, notes, content));
        EXPECT_TRUE(c.fitted(d));
        // Stops the test here when there are no notes, because the failure message below reads the
        // first one.
        ASSERT_FALSE(notes.empty());
        bool named = false;
        // A repair may write several notes, so the expected text may be in any of them.
        for (const std::string& n : notes) named |= n.find(c.note) != std::string::npos;
        EXPECT_TRUE(named) << notes.front();
    }
}

TEST(SaveDataFit, AGoodRecordIsLeftAsItIs) {
    SaveData d;
    d.levelData = {3, 1, 2, 4, {0, 2}};
    d.playerData.playerGem = 40;
    // Large, but under the 1e30 limit, so it has to pass unchanged.
    d.playerData.playerGold = 1e29f;
    d.playerData.hpUpgradeCount = 7;
    // The last of the nine weapons, and owned on the next line, so both the range check and the
    // ownership check are met at their edge.
    d.playerData.equippedWeaponIndex = 8;
    d.playerData.weaponOwnedList = {8};
    d.playerData.characterUpgradeUnlockedList = {0, 4};
    // Each character stands exactly at its number of prices, which shows that the limit itself is
    // allowed.
    d.playerData.characterUpgradeCountList = {8, 6, 4, 4, 2};
    d.lastActiveTime = "12/17/2026 15:10:49";
    std::vector<std::string> notes;
    EXPECT_FALSE(FitSaveData(d, notes, Content()));
    EXPECT_TRUE(notes.empty()) << notes.front();
    // A finished campaign is saved as the level past the regular list; it is no damage.
    d.levelData.currentLevel = 40;
    EXPECT_FALSE(FitSaveData(d, notes, Content()));
    EXPECT_EQ(d.levelData.currentLevel, 40);
    // A save from before the content grew has shorter lists; the new entries start at 0.
    d.playerData.weaponUpgradeCount = {5};
    // The list does grow to nine entries, yet the result is false: the return value reports
    // damage, and filling up a shorter list is not damage.
    EXPECT_FALSE(FitSaveData(d, notes, Content()));
    EXPECT_EQ(d.playerData.weaponUpgradeCount,
              (std::vector<std::int32_t>{5, 0, 0, 0, 0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace hf::game
