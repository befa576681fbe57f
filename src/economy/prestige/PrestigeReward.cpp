/*
 * Computes the level that prestige counts from and the gem reward for it, widening to 64 bits
 * before any arithmetic.
 */
#include "economy/prestige/PrestigeReward.h"

#include <algorithm>
#include <limits>

namespace hf::game {
namespace {

constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kIntMin = std::numeric_limits<std::int32_t>::min();
// Far past any real level; keeps every product below the 64-bit range.
constexpr std::int64_t kLevelLimit = std::int64_t{1} << 40;

}  // namespace

std::int64_t PrestigeLevel(std::int32_t currentLevel, bool inChallengeLevels,
                           std::size_t regularLevelCount) {
    std::int64_t level = currentLevel;
    if (inChallengeLevels) level += static_cast<std::int64_t>(regularLevelCount);
    return level;
}

std::int32_t PrestigeReward(std::int64_t level, std::int32_t minPrestigeLevel,
                            std::int32_t startingReward,
                            const std::vector<std::int32_t>& thresholds) {
    // Must come before the multiplication, which could overflow with an unbounded level.
    level = std::clamp(level, -kLevelLimit, kLevelLimit);
    std::int64_t passed = 0;
    for (std::int32_t t : thresholds) {
        if (level > t) ++passed;
    }
    // With level 30, minimum 20, start 10 and thresholds 10, 25 and 30, two are passed (30 is not
    // above 30), giving 2 × (10 + 10 × 2) = 60.
    const std::int64_t reward =
        2 * (static_cast<std::int64_t>(startingReward) + (level - minPrestigeLevel) * passed);
    return static_cast<std::int32_t>(std::clamp(reward, kIntMin, kIntMax));
}

}  // namespace hf::game
