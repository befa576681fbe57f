#pragma once
// The prestige reward in plain numbers, apart from the panel so the formula can be checked alone.
#include <cstdint>
#include <vector>

namespace hf::game {

// The level prestige counts from: the current level, plus every regular level once the player is
// in the challenge levels (they come after all regular ones).
std::int64_t PrestigeLevel(std::int32_t currentLevel, bool inChallengeLevels,
                           std::size_t regularLevelCount);

// 2 × (start + (L − min) × k), k = the thresholds L is strictly above. Worked in 64 bits and
// brought into the int range, so an out-of-range level from a damaged save saturates instead of
// wrapping.
std::int32_t PrestigeReward(std::int64_t level, std::int32_t minPrestigeLevel,
                            std::int32_t startingReward,
                            const std::vector<std::int32_t>& thresholds);

}  // namespace hf::game
