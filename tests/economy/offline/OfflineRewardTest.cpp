/*
 * Checks two pure calculations behind the offline reward: CountedAwayTime, which clamps an absence
 * to a range, and OfflineGold, which turns owned rates, a time and an income bonus into gold.
 * Ordinary inputs come first, then broken or extreme ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "economy/offline/OfflineReward.h"

namespace hf::game {
namespace {

struct AwayCase {
    const char* what;
    double away;
    float cap;
    float counted;
};

TEST(OfflineRewardTest, TheTimeCountedIsNeverNegativeAndNeverPastTheCap) {
    const AwayCase cases[] = {
        {"under the cap", 100, 3600, 100},
        {"at the cap", 3600, 3600, 3600},
        {"past the cap", 10000, 3600, 3600},
        {"an unreadable save time: centuries", 6.3e10, 3600, 3600},
        {"a clock set back", -5000, 3600, 0},
        {"no time", 0, 3600, 0},
        {"not a number", std::nan(""), 3600, 0},
        {"infinite", std::numeric_limits<double>::infinity(), 3600, 3600},
        {"a broken cap", 100, -1, 0},
    };
    // The comparison is exact, so NaN away time has to come out as a real 0; a NaN result would
    // equal nothing and fail.
    for (const AwayCase& c : cases) {
        EXPECT_EQ(CountedAwayTime(c.away, c.cap), c.counted) << c.what;
    }
}

TEST(OfflineRewardTest, EveryOwnedRateTimesTheTimeTimesTheIncomeBonus) {
    const std::vector<float> rates{2, 3};
    // Rates add up first: (2 + 3) * 100 * (1 + 0.1 * 2) = 600.
    EXPECT_EQ(OfflineGold(rates, 100, 0.1f, 2), 5.0f * 100 * (1 + 0.1f * 2));
    EXPECT_FLOAT_EQ(OfflineGold(rates, 100, 0.1f, 2), 600);
    EXPECT_FLOAT_EQ(OfflineGold(rates, 3600, 0.1f, 2), 21600);
    EXPECT_EQ(OfflineGold(std::vector<float>{7}, 10, 0.1f, 0), 70);
    EXPECT_EQ(OfflineGold({}, 3600, 0.1f, 2), 0);
}

TEST(OfflineRewardTest, BrokenNumbersPayNothingAndHugeOnesSaturate) {
    const std::vector<float> rates{2, 3};
    constexpr float kMax = std::numeric_limits<float>::max();
    // The bonus factor is 1 + 0.1 * -50 = -4, which would make the gold negative.
    EXPECT_EQ(OfflineGold(rates, 3600, 0.1f, -50), 0) << "a negative bonus pays nothing";
    EXPECT_EQ(OfflineGold(std::vector<float>{-4}, 3600, 0.1f, 0), 0);
    EXPECT_EQ(OfflineGold(std::vector<float>{std::nanf("")}, 3600, 0.1f, 0), 0);
    // About 1e30 * 3600 * 100001 = 3.6e38, just over the largest float.
    EXPECT_EQ(OfflineGold(std::vector<float>{1e30f}, 3600, 0.1f, 1000000), kMax);
}

}  // namespace
}  // namespace hf::game
