/*
 * Checks the math, random and clock helpers through their observable results. Rotations are tested
 * by turning unit vectors and comparing where they land, within a tolerance, since equal rotations
 * can have different components. Random ranges are sampled many times against their bounds, and
 * dates go from civil fields to DateTime and back. The clock is static state, so the test that
 * freezes it also has to release it.
 */
#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"

namespace hf {
namespace {

void ExpectVec(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, EulerAppliesZThenXThenY) {
    // z 90 turns +x into +y; then x 90 turns +y into +z (left-handed); then y 90 turns +z into +x.
    const Quat q = math::Euler(90, 90, 90);
    // The order matters: applying y first, then x, then z would send +x to -x instead.
    ExpectVec(q * Vec3{1, 0, 0}, Vec3{1, 0, 0});
    const Quat z = math::Euler(0, 0, 90);
    ExpectVec(z * Vec3{1, 0, 0}, Vec3{0, 1, 0});
    const Quat y = math::Euler(0, 90, 0);
    ExpectVec(y * Vec3{0, 0, 1}, Vec3{1, 0, 0});  // yaw right: forward turns to +x
    const Quat x = math::Euler(90, 0, 0);
    ExpectVec(x * Vec3{0, 0, 1}, Vec3{0, -1, 0});  // pitch down: forward points down
}

TEST(Math, EulerAnglesRoundTrip) {
    const Vec3 cases[] = {{10, 20, 30}, {350, 45, 5}, {0, 180, 0}, {30, 270, 300}, {80, 10, 10}};
    for (const Vec3& e : cases) {
        const Quat q = math::Euler(e);
        const Quat back = math::Euler(math::EulerAngles(q));
        // The rotations are compared, not the angles, because different angles can name one
        // rotation: (0, 180, 0) and (180, 0, 180) turn everything alike.
        EXPECT_NEAR(math::Angle(q, back), 0, 0.05f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(Math, LookRotationTurnsForwardTowardsDirectionKeepingUp) {
    const Vec3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {-2, 0.5f, 3}};
    for (const Vec3& d : dirs) {
        const Quat q = math::LookRotation(d);
        ExpectVec(q * math::kForward, glm::normalize(d));
        EXPECT_NEAR((q * math::kRight).y, 0, 1e-5);  // no roll
        EXPECT_GT((q * math::kUp).y, 0);
    }
    // A zero direction cannot be normalized, so forward is expected to stay where it is.
    ExpectVec(math::LookRotation({0, 0, 0}) * math::kForward, math::kForward);
    // Straight up is parallel to the up axis, which leaves the roll undetermined, so only forward
    // is checked.
    ExpectVec(math::LookRotation({0, 1, 0}) * math::kForward, Vec3{0, 1, 0});
}

TEST(Random, RangesHoldTheirBoundsAndSeedRepeats) {
    RandomSource r(42);
    bool sawMin = false;
    for (int i = 0; i < 10000; ++i) {
        // The integer range leaves out its upper bound, giving 3 to 6, while the float range below
        // may reach its own.
        const int v = r.Range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        sawMin |= v == 3;
        const float f = r.Value();
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
        const float g = r.Range(-2.0f, 2.0f);
        ASSERT_GE(g, -2.0f);
        ASSERT_LE(g, 2.0f);
        ASSERT_LE(glm::length(r.InsideUnitCircle()), 1.0f + 1e-6f);
    }
    EXPECT_TRUE(sawMin);
    // An empty range gives its lower bound.
    EXPECT_EQ(r.Range(5, 5), 5);
    RandomSource a(7), b(7);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.NextU32(), b.NextU32());
}

TEST(Clock, CivilDatesRoundTripAndDifferencesDoNotOverflow) {
    struct Case {
        int y, m, d, h, mi, s;
    };
    const Case cases[] = {{1, 1, 1, 0, 0, 0},
                          {2026, 12, 23, 6, 40, 0},
                          {2024, 2, 29, 23, 59, 59},
                          {9999, 12, 31, 23, 59, 59},
                          {1970, 1, 1, 0, 0, 0}};
    for (const Case& c : cases) {
        const DateTime t = DateTime::FromCivil(c.y, c.m, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(t.Year(), c.y);
        EXPECT_EQ(t.Month(), c.m);
        EXPECT_EQ(t.Day(), c.d);
        EXPECT_EQ(t.Hour(), c.h);
        EXPECT_EQ(t.Minute(), c.mi);
        EXPECT_EQ(t.Second(), c.s);
    }
    EXPECT_EQ(DateTime::MinValue(), DateTime::FromCivil(1, 1, 1));
    const double span = DateTime::FromCivil(2026, 1, 1).SecondsSince(DateTime::MinValue());
    // That is 739616 days of 86400 seconds. A signed 64-bit count of nanoseconds spans only about
    // 292 years and could not hold it.
    EXPECT_NEAR(span, 63902822400.0, 1.0);
    EXPECT_EQ(DateTime::FromCivil(2026, 12, 23).DayOfWeek(), 3);  // a Wednesday
    EXPECT_FALSE(IsValidCivilDate(2023, 2, 29));
    // 2000 is a leap year because it divides by 400.
    EXPECT_TRUE(IsValidCivilDate(2000, 2, 29));
}

TEST(Clock, OffsetMovesNow) {
    Clock::Freeze(DateTime::FromCivil(2026, 12, 23, 12, 0, 0));
    Clock::SetOffset(3600);
    EXPECT_EQ(Clock::Now().Hour(), 13);
    // Offset and freeze are separate settings shared by the whole process, so both are undone.
    Clock::SetOffset(0);
    Clock::Unfreeze();
}

}  // namespace
}  // namespace hf
