/*
 * Covers small helpers for geometry, shuffling, time and delayed actions. The shuffle and the
 * clock depend on global state, so those tests seed or freeze it themselves. The delayed task
 * needs a running engine and a component to own it, and time passes there only as the test
 * advances the engine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "economy/Util.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"

namespace hf::game {
namespace {

// Compares by component with a small tolerance, since rotation and curve weights leave float
// rounding behind.
void ExpectNear(glm::vec3 a, glm::vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

// The control point is the last argument. Halfway along, the weights are 1/4, 1/2 and 1/4, which
// gives (2, 2, 0.5). Rotation takes degrees, turns counterclockwise for positive angles and passes
// z through unchanged.
TEST(Util, BezierCenterAndRotation) {
    const glm::vec3 s{0, 0, 0}, e{4, 0, 2}, c{2, 4, 0};
    ExpectNear(Util::CalculateBezierPoint(0, s, e, c), s);
    ExpectNear(Util::CalculateBezierPoint(1, s, e, c), e);
    ExpectNear(Util::CalculateBezierPoint(0.5f, s, e, c), 0.25f * s + 0.5f * c + 0.25f * e);
    ExpectNear(Util::CenterPoint({1, 2, 3}, {3, 6, -3}), {2, 4, 0});
    ExpectNear(Util::RotateVector2D({1, 0, 7}, 90), {0, 1, 7});
    ExpectNear(Util::RotateVector2D({1, 1, 0}, 180), {-1, -1, 0});
    ExpectNear(Util::RotateVector2D({0, 2, 0}, -90), {2, 0, 0});
}

// The input is consumed, so the test keeps a copy for comparing. Sorting the result shows that no
// element was lost or repeated.
TEST(Util, ShuffleMovesEveryElementAndEmptiesTheInput) {
    Random::InitState(7);
    std::vector<int> input(20);
    std::iota(input.begin(), input.end(), 0);
    const std::vector<int> original = input;
    std::vector<int> out = Util::ShuffleList(input);
    EXPECT_TRUE(input.empty());
    EXPECT_NE(out, original);  // 20! orders: the identity would mean no shuffling at all
    std::sort(out.begin(), out.end());
    EXPECT_EQ(out, original);
    // Same seed, same order.
    Random::InitState(11);
    std::vector<int> first = original;
    const std::vector<int> a = Util::ShuffleList(first);
    // Seeds again, because the first shuffle has already advanced the shared generator.
    Random::InitState(11);
    std::vector<int> second = original;
    EXPECT_EQ(Util::ShuffleList(second), a);
}

TEST(Util, TimeDiffCountsFromTheGivenTime) {
    // With the clock held at noon, the span from eleven is exactly one hour.
    Clock::Freeze(DateTime::FromCivil(2026, 5, 1, 12, 0, 0));
    EXPECT_DOUBLE_EQ(Util::CalculateTimeDiff(DateTime::FromCivil(2026, 5, 1, 11, 0, 0)), 3600.0);
    // The earliest date gives a huge but finite span.
    EXPECT_GT(Util::CalculateTimeDiff(DateTime::MinValue()), 6e10);
    // The clock is global, and leaving it frozen would affect later tests.
    Clock::Unfreeze();
}

// An empty component that serves as the owner a delayed task is tied to.
class Owner : public Component {};

TEST(Util, QuickDelayedTaskRunsStartAtOnceAndEndAfterTheDelay) {
    Engine engine;
    Owner* owner = GameObject::Create("owner")->AddComponent<Owner>();
    std::vector<int> calls;
    Util::QuickDelayedTask(
        owner, [&] { calls.push_back(1); }, [&] { calls.push_back(2); }, 0.5f);
    // The first action has run before any frame passes.
    EXPECT_EQ(calls, std::vector<int>{1});
    engine.RunFor(0.4);
    EXPECT_EQ(calls, std::vector<int>{1});
    // 0.6 seconds in total, past the delay of 0.5.
    engine.RunFor(0.2);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));

    // Stops with its object; empty actions are allowed.
    calls.clear();
    Util::QuickDelayedTask(
        owner, nullptr, [&] { calls.push_back(3); }, 0.2f);
    // Switched off before the 0.2 seconds are over, so the second action must not run although the
    // engine goes on for 0.5.
    owner->gameObject->SetActive(false);
    engine.RunFor(0.5);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace hf::game
