/*
 * Repairs the weapon entries of a loaded player in place, so that later lookups by weapon index
 * stay within the list. The owned lists are cleaned first, because the equipped weapon is then
 * checked against the cleaned result.
 */
#include "economy/weapons/WeaponSaveFit.h"

#include <algorithm>
#include <string>

#include "economy/Player.h"
#include "platform/core/Log.h"

namespace hf::game {
namespace {

constexpr std::string_view kTag = "weapons";

bool InRange(std::int32_t index, std::size_t count) {
    return index >= 0 && static_cast<std::size_t>(index) < count;
}

// Keeps the first of each valid index, in order; logs what it drops.
bool KeepValidOnce(std::vector<std::int32_t>& list, std::size_t count, const char* what) {
    // With 4 weapons, {2, 7, 2, 0} becomes {2, 0}: 7 is out of range and the second 2 is a repeat.
    std::vector<std::int32_t> kept;
    kept.reserve(list.size());
    bool changed = false;
    for (std::int32_t index : list) {
        if (!InRange(index, count)) {
            Log::Info(kTag, std::string("dropped ") + what + " weapon " + std::to_string(index) +
                                ": no such weapon");
            changed = true;
        } else if (std::find(kept.begin(), kept.end(), index) != kept.end()) {
            Log::Info(kTag,
                      std::string("dropped repeated ") + what + " weapon " + std::to_string(index));
            changed = true;
        } else {
            kept.push_back(index);
        }
    }
    list = std::move(kept);
    return changed;
}

}  // namespace

bool FitWeaponSaveToContent(Player& player, std::size_t weaponCount) {
    bool changed = KeepValidOnce(player.weaponOwned, weaponCount, "owned");
    // The |= runs this call even when the first list already changed; a short-circuiting || would
    // leave the second list unchecked.
    changed |= KeepValidOnce(player.weaponOwnedBefore, weaponCount, "once owned");

    std::vector<std::int32_t>& levels = player.weaponUpgradeCountList;
    if (levels.size() != weaponCount) {
        Log::Info(kTag, "weapon levels for " + std::to_string(levels.size()) +
                            " weapons fitted to " + std::to_string(weaponCount));
        // Levels that still have a weapon keep their value: {3, 1} fitted to 3 weapons becomes {3,
        // 1, 0}.
        levels.resize(weaponCount, 0);
        changed = true;
    }
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (levels[i] < 0) {
            Log::Info(kTag, "weapon " + std::to_string(i) + " level " + std::to_string(levels[i]) +
                                " set to 0");
            levels[i] = 0;
            changed = true;
        }
    }

    // Weapon 0 is owned from the start; any other equipped weapon must have been bought.
    const std::int32_t equipped = player.equippedWeaponIndex;
    const bool exists = InRange(equipped, weaponCount);
    const bool owned = equipped == 0 ||
                       std::find(player.weaponOwned.begin(), player.weaponOwned.end(), equipped) !=
                           player.weaponOwned.end();
    // With no weapons at all there is no weapon 0 to fall back to, so the index is left alone.
    // Weapon 0 passes without being listed in weaponOwned.
    if (weaponCount > 0 && (!exists || !owned)) {
        const char* why = exists ? " is not owned" : " does not exist";
        Log::Info(kTag,
                  "equipped weapon " + std::to_string(equipped) + why + ": weapon 0 equipped");
        player.equippedWeaponIndex = 0;
        changed = true;
    }
    return changed;
}

}  // namespace hf::game
