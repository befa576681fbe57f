#pragma once
// The one list of the save file's keys. The writer, the reader, the fitting of a damaged record
// and the state dump all walk this list, so a field added here is written, read, fitted and
// shown everywhere at once, and no key is ever spelt in two places.
#include <string>
#include <string_view>
#include <type_traits>

#include "lifecycle/SaveData.h"

namespace hf::game {

// What the position of a list entry means, which decides what becomes of an entry that cannot be
// read: in a list by index (upgrade level per weapon) it takes the default in its place, so the
// entries after it keep their places; in a list of indices (owned weapons) it is dropped.
enum class SaveListKind { ByIndex, Indices };

template <class T, class U>
concept SaveRecordOf = std::is_same_v<std::remove_const_t<T>, U>;

// Each visit calls `v(key, field)` for a value, `v(key, list, kind)` for a list and
// `v.Record(key, record)` for a nested record, in the order the file holds them.
template <SaveRecordOf<LevelData> R, class V>
void VisitSaveFields(R& d, V& v) {
    v("currentLevel", d.currentLevel);
    v("currentLevelSequence", d.currentLevelSequence);
    v("currentChallengeLevel", d.currentChallengeLevel);
    v("highestChallengeLevel", d.highestChallengeLevel);
    v("usedSquadIndex", d.usedSquadIndex, SaveListKind::Indices);
}

template <SaveRecordOf<PlayerData> R, class V>
void VisitSaveFields(R& d, V& v) {
    v("endGame", d.endGame);
    v("playerGem", d.playerGem);
    v("playerGold", d.playerGold);
    v("playerPrestigeCount", d.playerPrestigeCount);
    v("playerHighestLevel", d.playerHighestLevel);
    v("goldDropUpgradeCount", d.goldDropUpgradeCount);
    v("offlineIncomeUpgradeCount", d.offlineIncomeUpgradeCount);
    v("hpUpgradeCount", d.hpUpgradeCount);
    v("equippedWeaponIndex", d.equippedWeaponIndex);
    v("equippedCharacterIndex", d.equippedCharacterIndex);
    v("shownPlayerPrestigeReminder", d.shownPlayerPrestigeReminder);
    v("weaponOwnedList", d.weaponOwnedList, SaveListKind::Indices);
    v("weaponOwnedBeforeList", d.weaponOwnedBeforeList, SaveListKind::Indices);
    v("weaponUpgradeCount", d.weaponUpgradeCount, SaveListKind::ByIndex);
    v("characterUpgradeUnlockedList", d.characterUpgradeUnlockedList, SaveListKind::Indices);
    v("characterUpgradeCountList", d.characterUpgradeCountList, SaveListKind::ByIndex);
}

template <SaveRecordOf<AudioData> R, class V>
void VisitSaveFields(R& d, V& v) {
    v("bgmMuted", d.bgmMuted);
    v("sfxMuted", d.sfxMuted);
}

template <SaveRecordOf<TutorialSaveData> R, class V>
void VisitSaveFields(R& d, V& v) {
    v("tutorialDones", d.tutorialDones, SaveListKind::ByIndex);
}

template <SaveRecordOf<SaveData> R, class V>
void VisitSaveFields(R& d, V& v) {
    v("lastActiveTime", d.lastActiveTime);
    v.Record("levelData", d.levelData);
    v.Record("playerData", d.playerData);
    v.Record("audioData", d.audioData);
    v.Record("tutorialData", d.tutorialData);
}

// The JSON pointer of `field`, a member (at any depth) of `data`: "/playerData/hpUpgradeCount".
// Empty when `field` is not one of its fields.
std::string SaveFieldPath(const SaveData& data, const void* field);

}  // namespace hf::game
