#include "lifecycle/SaveDataFit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "lifecycle/SaveDataJson.h"
#include "lifecycle/SaveDataKeys.h"
#include "platform/storage/Json.h"

namespace hf::game {
namespace {

class Fitter {
  public:
    Fitter(const SaveData& root, std::vector<std::string>& notes) : root_(root), notes_(notes) {}

    void Int(std::int32_t& value, std::int32_t lo, std::int32_t hi) {
        IntAt(Path(value), value, lo, hi);
    }

    // Sets `value` to `to` with a note saying why, when it differs.
    void Set(std::int32_t& value, std::int32_t to, std::string_view why) {
        if (value == to) return;
        notes_.push_back("PlayerSave: " + Path(value) + ": " + std::to_string(value) + " (" +
                         std::string(why) + ") fitted to " + std::to_string(to));
        value = to;
    }

    void Gold(float& value) {
        float fitted = value;
        if (std::isnan(value) || value < 0) fitted = 0;
        if (fitted > SaveLimits::kMaxGold) fitted = SaveLimits::kMaxGold;
        if (fitted == value) return;
        Note(Path(value), FloatToJsonText(value), FloatToJsonText(fitted));
        value = fitted;
    }

    void Time(std::string& text) {
        if (text.empty() || TryParseSaveTime(text)) return;
        // The game reads a time it cannot parse as the earliest date; written so, it reads back
        // the same and parses.
        const std::string earliest = FormatSaveTime(DateTime::MinValue());
        Note(Path(text), "'" + text + "' (not a date)", "'" + earliest + "'");
        text = earliest;
    }

    template <class T>
    void Length(std::vector<T>& list, std::size_t most) {
        if (list.size() <= most) return;
        Note(Path(list), std::to_string(list.size()) + " entries", std::to_string(most));
        list.resize(most);
    }

    // A list by index: as long as the content (when known), each entry fitted in place.
    void Levels(std::vector<std::int32_t>& list, std::size_t count,
                const std::function<std::int32_t(std::size_t)>& most) {
        Length(list, count > 0 ? count : SaveLimits::kMaxListLength);
        if (count > 0 && list.size() < count) list.resize(count, 0);
        const std::string path = Path(list);
        for (std::size_t i = 0; i < list.size(); ++i) {
            IntAt(path + "/" + std::to_string(i), list[i], 0, most(i));
        }
    }

    // A list of indices: entries outside [0, last] and repeated entries are dropped.
    void Indices(std::vector<std::int32_t>& list, std::int32_t last) {
        Length(list, SaveLimits::kMaxListLength);
        const std::string path = Path(list);
        std::vector<std::int32_t> kept;
        kept.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::int32_t v = list[i];
            const std::string at = path + "/" + std::to_string(i);
            if (v < 0 || v > last) {
                Note(at, std::to_string(v), "nothing (dropped)");
            } else if (std::find(kept.begin(), kept.end(), v) != kept.end()) {
                Note(at, std::to_string(v) + " (repeated)", "nothing (dropped)");
            } else {
                kept.push_back(v);
            }
        }
        list = std::move(kept);
    }

  private:
    template <class T>
    std::string Path(const T& field) const {
        return SaveFieldPath(root_, &field);
    }
    void IntAt(const std::string& path, std::int32_t& value, std::int32_t lo, std::int32_t hi) {
        const std::int32_t fitted = std::clamp(value, lo, hi);
        if (fitted == value) return;
        Note(path, std::to_string(value), std::to_string(fitted));
        value = fitted;
    }
    void Note(const std::string& path, const std::string& from, const std::string& to) {
        notes_.push_back("PlayerSave: " + path + ": " + from + " fitted to " + to);
    }

    const SaveData& root_;
    std::vector<std::string>& notes_;
};

// 10 entries give 9. A count of 0 sets no content bound, so the general maximum applies; the same
// test keeps larger counts from overflowing the cast.
std::int32_t LastIndex(std::size_t count) {
    if (count == 0 || count > static_cast<std::size_t>(SaveLimits::kMaxCount)) {
        return SaveLimits::kMaxCount;
    }
    return static_cast<std::int32_t>(count) - 1;
}

bool Contains(const std::vector<std::int32_t>& list, std::int32_t v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

}  // namespace

bool FitSaveData(SaveData& data, std::vector<std::string>& notes, SaveContentCounts counts) {
    const std::size_t before = notes.size();
    Fitter fit(data, notes);
    constexpr std::int32_t kCount = SaveLimits::kMaxCount;
    const std::int32_t lastWeapon = LastIndex(counts.weapons);
    const std::int32_t lastCharacter = LastIndex(counts.characters);

    fit.Time(data.lastActiveTime);

    LevelData& l = data.levelData;
    PlayerData& p = data.playerData;
    fit.Int(l.currentLevel, 0, kCount);
    fit.Int(l.currentLevelSequence, 0, kCount);
    fit.Int(l.currentChallengeLevel, 0, kCount);
    fit.Int(l.highestChallengeLevel, 0, kCount);
    // A regular level past the list is how a finished campaign is saved (the endgame starts
    // there); a challenge level past the challenge list only comes from other content, and the
    // list starts over anyway.
    if (p.endGame && counts.challengeLevels > 0 &&
        static_cast<std::size_t>(l.currentLevel) >= counts.challengeLevels) {
        fit.Set(l.currentLevel, 0, "past the challenge levels");
    }
    if (counts.stagesOf) {
        const std::int32_t stages = counts.stagesOf(l.currentLevel, p.endGame);
        if (stages > 0 && l.currentLevelSequence >= stages) {
            fit.Set(l.currentLevelSequence, stages - 1, "past the level's stages");
        }
    }
    fit.Indices(l.usedSquadIndex, lastCharacter);

    fit.Int(p.playerGem, 0, SaveLimits::kMaxGems);
    fit.Gold(p.playerGold);
    fit.Int(p.playerPrestigeCount, 0, kCount);
    fit.Int(p.playerHighestLevel, 0, kCount);
    fit.Int(p.goldDropUpgradeCount, 0, kCount);
    fit.Int(p.offlineIncomeUpgradeCount, 0, kCount);
    // Past the last price the upgrade is maxed out; a larger count buys nothing more.
    fit.Int(p.hpUpgradeCount, 0, counts.hpUpgrades ? std::max(*counts.hpUpgrades, 0) : kCount);

    fit.Indices(p.weaponOwnedList, lastWeapon);
    fit.Indices(p.weaponOwnedBeforeList, lastWeapon);
    fit.Levels(p.weaponUpgradeCount, counts.weapons, [](std::size_t) { return kCount; });
    // Weapon 0 is owned from the start; any other equipped weapon must have been bought.
    if (p.equippedWeaponIndex < 0 || p.equippedWeaponIndex > lastWeapon) {
        fit.Set(p.equippedWeaponIndex, 0, "no such weapon");
    } else if (p.equippedWeaponIndex != 0 && !Contains(p.weaponOwnedList, p.equippedWeaponIndex)) {
        fit.Set(p.equippedWeaponIndex, 0, "not owned");
    }

    fit.Indices(p.characterUpgradeUnlockedList, lastCharacter);
    const auto characterMost = [&](std::size_t i) {
        return i < counts.characterUpgrades.size() && counts.characterUpgrades[i] > 0
                   ? counts.characterUpgrades[i]
                   : kCount;
    };
    fit.Levels(p.characterUpgradeCountList, counts.characters, characterMost);
    // The first unlocked character is the one the game falls back to; with none unlocked,
    // character 0 is unlocked for free.
    const std::int32_t fallback =
        p.characterUpgradeUnlockedList.empty() ? 0 : p.characterUpgradeUnlockedList.front();
    if (p.equippedCharacterIndex < 0 || p.equippedCharacterIndex > lastCharacter) {
        fit.Set(p.equippedCharacterIndex, fallback, "no such character");
    } else if (p.characterUpgradeUnlockedList.empty()
                   ? p.equippedCharacterIndex != 0
                   : !Contains(p.characterUpgradeUnlockedList, p.equippedCharacterIndex)) {
        fit.Set(p.equippedCharacterIndex, fallback, "not unlocked");
    }

    fit.Length(data.tutorialData.tutorialDones, SaveLimits::kMaxListLength);
    return notes.size() != before;
}

}  // namespace hf::game
