/*
 * Turns an absence into a payable number of seconds and then into gold, with both results kept
 * finite and non-negative.
 */
#include "economy/offline/OfflineReward.h"

#include <cmath>
#include <limits>

namespace hf::game {

float CountedAwayTime(double timeAway, float cap) {
    // Written as negated comparisons so that NaN, which fails every comparison, also gives 0.
    if (!(timeAway > 0) || !(cap > 0)) return 0;
    const double capped = timeAway < static_cast<double>(cap) ? timeAway : static_cast<double>(cap);
    return static_cast<float>(capped);
}

float OfflineGold(std::span<const float> ownedRates, float timePassed, float bonusPerUpgrade,
                  int upgradeCount) {
    float rate = 0;
    for (float r : ownedRates) rate += r;
    const float bonus = 1 + bonusPerUpgrade * static_cast<float>(upgradeCount);
    // Rates 2 and 3 over 100 s with 5 upgrades of 0.1 pay 5 × 100 × 1.5 = 750.
    const float gold = (rate * timePassed) * bonus;
    if (std::isnan(gold) || !(gold > 0)) return 0;
    return gold > std::numeric_limits<float>::max() ? std::numeric_limits<float>::max() : gold;
}

}  // namespace hf::game
