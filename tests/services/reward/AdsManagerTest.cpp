/*
 * Checks the gate in front of a reward: a request puts up a waiting overlay and keeps the action,
 * which runs shortly afterwards as the overlay goes. The fixture builds one gate on a new engine
 * and steps a frame so that it has started up. Most tests hand in lambdas that count their calls
 * and then advance the engine, since nothing is granted inside the request itself.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "services/reward/AdsManager.h"

namespace hf::game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class AdsManagerTest : public ::testing::Test {
  protected:
    Engine engine;
    AdsManager* gate = nullptr;
    void SetUp() override {
        gate = AdsManager::Build();
        engine.Step(kFrame);
    }
};

TEST_F(AdsManagerTest, OverlayShowsForAboutOneFrameThenTheRewardIsGranted) {
    ASSERT_EQ(AdsManager::instance, gate);
    ASSERT_NE(gate->waitForAdsUI, nullptr);
    EXPECT_FALSE(gate->waitForAdsUI->activeSelf());

    int granted = 0;
    gate->WatchAdToGetReward([&granted] { ++granted; }, AdsManager::kDoubleEndGameReward);
    EXPECT_EQ(gate->adType, "DOUBLE_END_GAME_REWARD");
    EXPECT_TRUE(gate->waitForAdsUI->activeSelf());
    EXPECT_TRUE(gate->waitingForAds);
    EXPECT_EQ(granted, 0);

    // Stops at the first grant, after three frames at most, so the overlay is checked right when
    // the reward arrives.
    for (int i = 0; i < 3 && granted == 0; ++i) engine.Step(kFrame);
    EXPECT_EQ(granted, 1);
    EXPECT_FALSE(gate->waitForAdsUI->activeSelf());
    EXPECT_FALSE(gate->waitingForAds);
    engine.RunFor(1.0);
    EXPECT_EQ(granted, 1);  // granted once, never again
}

TEST_F(AdsManagerTest, SecondRequestBeforeTheGrantReplacesTheFirst) {
    int first = 0;
    int second = 0;
    gate->WatchAdToGetReward([&first] { ++first; }, AdsManager::kRevive);
    gate->WatchAdToGetReward([&second] { ++second; }, AdsManager::kDoubleAwayReward);
    engine.RunFor(0.5);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(gate->adType, "DOUBLE_AWAY_REWARD");
}

TEST_F(AdsManagerTest, RewardMayAskForAnotherReward) {
    int granted = 0;
    // The outer action adds 1 and asks again, and the inner one adds 10, giving 11. The gate must
    // not wipe the new request while it finishes the old one.
    gate->WatchAdToGetReward(
        [this, &granted] {
            ++granted;
            gate->WatchAdToGetReward([&granted] { granted += 10; }, AdsManager::kRevive);
        },
        AdsManager::kRevive);
    engine.RunFor(0.5);
    EXPECT_EQ(granted, 11);
}

TEST_F(AdsManagerTest, MissingActionIsSkippedAndASecondGateDestroysItself) {
    // With no action to run, the wait must still end and take the overlay down.
    gate->WatchAdToGetReward(nullptr, AdsManager::kRevive);
    engine.RunFor(0.2);
    EXPECT_FALSE(gate->waitForAdsUI->activeSelf());

    AdsManager* other = AdsManager::Build();
    engine.Step(kFrame);
    EXPECT_EQ(AdsManager::instance, gate);
    // The second gate may be destroyed by now, so its pointer is compared but not followed.
    EXPECT_NE(other, gate);
}

}  // namespace
}  // namespace hf::game
