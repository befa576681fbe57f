/*
 * Brings a loaded save record into the ranges the game can work with, changing it in place and
 * writing one note per correction. Single numbers are clamped, overlong lists are cut, and list
 * entries are either clamped or dropped depending on whether they are indices or counts. The index
 * limits come from the content counts passed in, so a save naming content that does not exist
 * still gives usable values.
 */
#include "lifecycle/SaveDataFit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/storage/Json.h"

namespace hf::game {
namespace {

class Fitter {
  public:
    explicit Fitter(std::vector<std::string>& notes) : notes_(notes) {}

    // Needs lo <= hi, as std::clamp does. A value already in range leaves no note, which is what
    // makes the final result false for a good save.
    void Int(std::string_view path, std::int32_t& value, std::int32_t lo, std::int32_t hi) {
        const std::int32_t fitted = std::clamp(value, lo, hi);
        if (fitted == value) return;
        Note(path, std::to_string(value), std::to_string(fitted));
        value = fitted;
    }

    void Gold(std::string_view path, float& value) {
        float fitted = value;
        // NaN compares false with everything, so it needs its own test; it becomes 0, as negative
        // gold does. Positive infinity is caught by the upper limit.
        if (std::isnan(value) || value < 0) fitted = 0;
        if (fitted > SaveLimits::kMaxGold) fitted = SaveLimits::kMaxGold;
        if (fitted == value) return;
        Note(path, FloatToJsonText(value), FloatToJsonText(fitted));
        value = fitted;
    }

    template <class T>
    void Length(std::string_view path, std::vector<T>& list) {
        if (list.size() <= SaveLimits::kMaxListLength) return;
        Note(path, std::to_string(list.size()) + " entries",
             std::to_string(SaveLimits::kMaxListLength));
        // The first entries are kept and the tail is lost.
        list.resize(SaveLimits::kMaxListLength);
    }

    // Each element fitted to [lo, hi]; out-of-range indices are dropped instead when `drop`.
    void Ints(std::string_view path, std::vector<std::int32_t>& list, std::int32_t lo,
              std::int32_t hi, bool drop) {
        // The cut comes first, so a huge list costs neither a long loop nor a note for each
        // surplus entry.
        Length(path, list);
        std::vector<std::int32_t> kept;
        kept.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = std::string(path) + "/" + std::to_string(i);
            std::int32_t v = list[i];
            // Clamping an index would invent an entry: with 10 weapons, an owned index of 12 would
            // become 9 and grant a weapon the player may not have.
            if (drop && (v < lo || v > hi)) {
                Note(at, std::to_string(v), "nothing (dropped)");
                continue;
            }
            Int(at, v, lo, hi);
            kept.push_back(v);
        }
        list = std::move(kept);
    }

  private:
    void Note(std::string_view path, const std::string& from, const std::string& to) {
        notes_.push_back("PlayerSave: " + std::string(path) + ": " + from + " fitted to " + to);
    }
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

}  // namespace

bool FitSaveData(SaveData& data, std::vector<std::string>& notes, SaveContentCounts counts) {
    // The caller's list may already hold notes, so the result depends on growth during this call,
    // not on the list being empty.
    const std::size_t before = notes.size();
    Fitter fit(notes);
    constexpr std::int32_t kCount = SaveLimits::kMaxCount;
    const std::int32_t lastWeapon = LastIndex(counts.weapons);
    const std::int32_t lastCharacter = LastIndex(counts.characters);

    // The level flow fits the level counters below 0 and past the content, with its own log
    // lines; only the top is bounded here, so that counting one more never overflows.
    LevelData& l = data.levelData;
    // The smallest possible value as lower bound lets negative counters through unchanged.
    constexpr std::int32_t kAny = std::numeric_limits<std::int32_t>::min();
    fit.Int("/levelData/currentLevel", l.currentLevel, kAny, kCount);
    fit.Int("/levelData/currentLevelSequence", l.currentLevelSequence, kAny, kCount);
    fit.Int("/levelData/currentChallengeLevel", l.currentChallengeLevel, kAny, kCount);
    fit.Int("/levelData/highestChallengeLevel", l.highestChallengeLevel, kAny, kCount);
    fit.Ints("/levelData/usedSquadIndex", l.usedSquadIndex, 0, kCount, true);

    PlayerData& p = data.playerData;
    fit.Int("/playerData/playerGem", p.playerGem, 0, SaveLimits::kMaxGems);
    fit.Gold("/playerData/playerGold", p.playerGold);
    fit.Int("/playerData/playerPrestigeCount", p.playerPrestigeCount, 0, kCount);
    fit.Int("/playerData/playerHighestLevel", p.playerHighestLevel, 0, kCount);
    fit.Int("/playerData/goldDropUpgradeCount", p.goldDropUpgradeCount, 0, kCount);
    fit.Int("/playerData/offlineIncomeUpgradeCount", p.offlineIncomeUpgradeCount, 0, kCount);
    fit.Int("/playerData/hpUpgradeCount", p.hpUpgradeCount, 0, kCount);
    // An equipped index must always have a value, so it is clamped instead of dropped: 12 with 10
    // weapons becomes 9.
    fit.Int("/playerData/equippedWeaponIndex", p.equippedWeaponIndex, 0, lastWeapon);
    fit.Int("/playerData/equippedCharacterIndex", p.equippedCharacterIndex, 0, lastCharacter);
    fit.Ints("/playerData/weaponOwnedList", p.weaponOwnedList, 0, lastWeapon, true);
    fit.Ints("/playerData/weaponOwnedBeforeList", p.weaponOwnedBeforeList, 0, lastWeapon, true);
    // Counts are fitted in place, because dropping one would move the later counts to other
    // positions.
    fit.Ints("/playerData/weaponUpgradeCount", p.weaponUpgradeCount, 0, kCount, false);
    fit.Ints("/playerData/characterUpgradeUnlockedList", p.characterUpgradeUnlockedList, 0,
             lastCharacter, true);
    fit.Ints("/playerData/characterUpgradeCountList", p.characterUpgradeCountList, 0, kCount,
             false);
    // Booleans have no range to check, so only the length is bounded.
    fit.Length("/tutorialData/tutorialDones", data.tutorialData.tutorialDones);
    return notes.size() != before;
}

}  // namespace hf::game
