#pragma once
// The records of the save file "/PlayerSave". Plain values only: the file writes every field, in
// the order declared here, as one JSON object per record, so reordering a field changes the file.
#include <cstdint>
#include <string>
#include <vector>

namespace hf::game {

struct LevelData {
    std::int32_t currentLevel = 0;
    std::int32_t currentLevelSequence = 0;
    std::int32_t currentChallengeLevel = 0;
    std::int32_t highestChallengeLevel = 0;
    std::vector<std::int32_t> usedSquadIndex;
};

struct PlayerData {
    bool endGame = false;
    std::int32_t playerGem = 0;
    float playerGold = 0;
    std::int32_t playerPrestigeCount = 0;
    std::int32_t playerHighestLevel = 0;
    std::int32_t goldDropUpgradeCount = 0;
    std::int32_t offlineIncomeUpgradeCount = 0;
    std::int32_t hpUpgradeCount = 0;
    std::int32_t equippedWeaponIndex = 0;
    std::int32_t equippedCharacterIndex = 0;
    bool shownPlayerPrestigeReminder = false;
    std::vector<std::int32_t> weaponOwnedList;
    std::vector<std::int32_t> weaponOwnedBeforeList;
    std::vector<std::int32_t> weaponUpgradeCount;
    std::vector<std::int32_t> characterUpgradeUnlockedList;
    std::vector<std::int32_t> characterUpgradeCountList;
};

struct AudioData {
    bool bgmMuted = false;
    bool sfxMuted = false;
};

struct TutorialSaveData {
    std::vector<bool> tutorialDones;
};

struct SaveData {
    std::string lastActiveTime;
    LevelData levelData;
    PlayerData playerData;
    AudioData audioData;
    TutorialSaveData tutorialData;
};

}  // namespace hf::game
