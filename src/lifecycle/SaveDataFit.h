#pragma once
// The ranges a save record's counts and amounts must lie in, and the fitting of a record read from
// disk to them. A hand-edited or damaged file can hold any number; the game's sums (health from
// upgrade counts, gem and gold rewards) must never overflow, and a negative wallet is never shown.
// Every value the game would change later anyway (an equipped weapon that is not owned, a stage
// past its set) is fitted here too, so that the file as it was is kept aside whenever anything
// of it is changed on load.
#include <cstdint>
#include <functional>
#include <optional>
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

// What the content holds; 0, empty or nothing: not known, and the limits above bound the values.
struct SaveContentCounts {
    std::size_t weapons = 0;
    std::size_t characters = 0;
    // The length of the health upgrade's price list: the count at which it is maxed out.
    std::optional<std::int32_t> hpUpgrades;
    // The same for each character's upgrade, by character index (0: not known).
    std::vector<std::int32_t> characterUpgrades;
    std::size_t challengeLevels = 0;
    // How many stages the level plays (regular or challenge); 0 when not known.
    std::function<std::int32_t(std::int32_t level, bool endGame)> stagesOf;
};

// Fits every count, amount, index and list of `data` to the limits above and to the content.
// Each change adds one "PlayerSave: /json/path: <value> fitted to <value>" line to `notes`;
// true when any changed. A list shorter than the content is filled with defaults silently: that
// is how a save from before the content grew looks, and no value of it changes.
bool FitSaveData(SaveData& data, std::vector<std::string>& notes, SaveContentCounts counts = {});

}  // namespace hf::game
