/*
 * Repairs the two character lists of the wallet in place, in two passes: first the unlocked
 * indices, then the level counts. Both passes share one flag that reports whether anything was
 * altered.
 */
#include "economy/characters/CharacterSaveFit.h"

#include <algorithm>
#include <string>

#include "economy/Player.h"
#include "platform/core/Log.h"

namespace hf::game {
namespace {
constexpr std::string_view kTag = "characters";
}

bool FitCharacterSaveToContent(Player& player, const std::vector<BaseUpgradeClass*>& rules) {
    bool changed = false;
    const std::size_t count = rules.size();

    // Keeps the first occurrence of each valid index and so the saved order. With 4 rules, 2, 5,
    // 2, 0 becomes 2, 0: the 5 is out of range and the second 2 is a repeat.
    std::vector<std::int32_t> kept;
    kept.reserve(player.characterUpgradesUnlockedList.size());
    for (std::int32_t index : player.characterUpgradesUnlockedList) {
        if (index < 0 || static_cast<std::size_t>(index) >= count) {
            Log::Info(kTag, "dropped unlocked character " + std::to_string(index) +
                                ": no such character");
            changed = true;
        } else if (std::find(kept.begin(), kept.end(), index) != kept.end()) {
            Log::Info(kTag, "dropped repeated unlocked character " + std::to_string(index));
            changed = true;
        } else {
            kept.push_back(index);
        }
    }
    player.characterUpgradesUnlockedList = std::move(kept);

    std::vector<std::int32_t>& levels = player.characterUpgradesCountList;
    // Must come before the clamping loop, which indexes the list by every rule position.
    if (levels.size() != count) {
        Log::Info(kTag, "character levels for " + std::to_string(levels.size()) +
                            " characters fitted to " + std::to_string(count));
        levels.resize(count, 0);
        changed = true;
    }
    for (std::size_t i = 0; i < count; ++i) {
        // A price list of 3 entries allows counts 0 to 3, so a saved 7 becomes 3 and a -2 becomes
        // 0. A null rule allows only 0.
        const auto most = rules[i] ? static_cast<std::int32_t>(rules[i]->upgradeCost.size()) : 0;
        const std::int32_t fitted = std::clamp(levels[i], 0, most);
        if (fitted != levels[i]) {
            Log::Info(kTag, "character " + std::to_string(i) + " level " +
                                std::to_string(levels[i]) + " set to " + std::to_string(fitted));
            levels[i] = fitted;
            changed = true;
        }
    }
    return changed;
}

}  // namespace hf::game
