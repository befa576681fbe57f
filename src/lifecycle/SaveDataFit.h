#pragma once
// The ranges a save record's counts and amounts must lie in, and the fitting of a record read from
// disk to them. A hand-edited or damaged file can hold any number; the game's sums (health from
// upgrade counts, gem and gold rewards) must never overflow, and a negative wallet is never shown.
#include <cstdint>
#include <string>
#include <vector>

#include "lifecycle/SaveData.h"

namespace hf::game {

struct SaveLimits {
    // Purchases, prestiges, levels and challenge levels: far beyond play, far below overflow.
    static constexpr std::int32_t kMaxCount = 1'000'000;
    // Gems are added to in whole rewards; this leaves room for any reward below INT32_MAX.
    static constexpr std::int32_t kMaxGems = 1'000'000'000;
    // Gold is a float; this keeps every reward sum finite.
    static constexpr float kMaxGold = 1e30f;
    // No list of the record has more than a few dozen entries in play.
    static constexpr std::size_t kMaxListLength = 4096;
};

// How many weapons and characters the content has; 0: not known, indices are only bounded by
// the limits above.
struct SaveContentCounts {
    std::size_t weapons = 0;
    std::size_t characters = 0;
};

// Fits every count, amount, index and list length of `data` to the limits above and the weapon
// and character indices to the content. Each change adds one
// "PlayerSave: /json/path: <value> fitted to <value>" line to `notes`; true when any changed.
// What an index means (owned, unlocked, a level past the list) is checked by its owner.
bool FitSaveData(SaveData& data, std::vector<std::string>& notes, SaveContentCounts counts = {});

}  // namespace hf::game
