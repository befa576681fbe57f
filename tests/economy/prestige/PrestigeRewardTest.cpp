#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "economy/Player.h"
#include "economy/prestige/PrestigeReward.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace hf::game {
namespace {

struct RewardCase {
    std::int64_t level;
    std::int32_t expected;
};

// Threshold level 15, a starting reward of 10 and steps at 20 and 30.
TEST(PrestigeRewardTest, TwiceTheStartPlusLevelsPastTheThresholdTimesTheStepsPassed) {
    const std::vector<std::int32_t> steps{20, 30};
    const RewardCase cases[] = {
        {15, 20},  // no step passed yet
        {20, 20},  // 20 itself is not past 20
        {21, 2 * (10 + 6 * 1)},
        {25, 40},
        {30, 50},  // 30 is not past 30
        {31, 2 * (10 + 16 * 2)},
        {35, 100},
    };
    for (const RewardCase& c : cases) {
        EXPECT_EQ(PrestigeReward(c.level, 15, 10, steps), c.expected) << "level " << c.level;
    }
}

TEST(PrestigeRewardTest, ChallengeLevelsCountAfterAllRegularOnes) {
    EXPECT_EQ(PrestigeLevel(2, true, 40), 42);
    EXPECT_EQ(PrestigeLevel(2, false, 40), 2);
}

// A damaged save with an absurd level or counts saturates the reward instead of wrapping it.
TEST(PrestigeRewardTest, OutOfRangeLevelsSaturate) {
    const std::vector<std::int32_t> steps{20, 30};
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    EXPECT_EQ(PrestigeReward(PrestigeLevel(kMax, true, 1000), 15, 10, steps), kMax);
    EXPECT_EQ(PrestigeReward(std::numeric_limits<std::int64_t>::max(), 15, kMax, steps), kMax);
    EXPECT_EQ(PrestigeReward(-5, 15, 10, {-10, -8}), 2 * (10 + (-20) * 2));
    EXPECT_EQ(PrestigeReward(std::numeric_limits<std::int64_t>::min(), 15, 10, {kMin}), 20);
    EXPECT_EQ(PrestigeReward(0, 15, kMin, {}), kMin);
}

}  // namespace
}  // namespace hf::game

namespace hf::game {
namespace {

// A damaged save at the largest counts: a prestige keeps the count there, and its gems saturate
// the wallet rather than wrapping it negative.
TEST(PrestigeWalletTest, CountsAtTheirLimitSaturate) {
    Engine engine;
    Player* wallet = GameObject::Create("Player")->AddComponent<Player>();
    wallet->prestigeCount = std::numeric_limits<std::int32_t>::max();
    wallet->OnPlayerPrestige();
    EXPECT_EQ(wallet->PrestigeCount(), std::numeric_limits<std::int32_t>::max());
    wallet->Gem(std::numeric_limits<std::int32_t>::max() - 10);
    wallet->AddGem(PrestigeReward(1000, 15, 10, {20, 30}));
    EXPECT_EQ(wallet->Gem(), std::numeric_limits<std::int32_t>::max());
}

}  // namespace
}  // namespace hf::game
