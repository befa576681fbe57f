/*
 * Compares the engine's easing curves with formulas written out here in double precision. Expected
 * gives the value for a curve and a time, and the parameterised test runs over the whole enum,
 * checking the ends exactly and points in between within a tolerance. A last test covers the
 * default curve, the overshoot parameter and the name given for Count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/tween/Ease.h"

namespace hf {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Four parabolas of equal steepness, since 7.5625 is 2.75 squared. They meet at height 1, and the
// later three bottom out at 0.75, 0.9375 and 0.984375. For t = 0.5 the second applies: 7.5625 *
// (0.5 - 0.54545)^2 + 0.75 = 0.765625.
double Bounce(double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) return 7.5625 * (t - 1.5 / 2.75) * (t - 1.5 / 2.75) + 0.75;
    if (t < 2.5 / 2.75) return 7.5625 * (t - 2.25 / 2.75) * (t - 2.25 / 2.75) + 0.9375;
    return 7.5625 * (t - 2.625 / 2.75) * (t - 2.625 / 2.75) + 0.984375;
}

// Closed forms written out independently of the engine's formulas.
double Expected(Ease e, double t) {
    // Overshoot of the back curves, the value the last test passes explicitly as well.
    const double s = 1.70158;
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return (1 - std::cos(kPi * t)) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        // The in-out curves squeeze the in curve into the first half and its mirror image into the
        // second: here 0.25 gives 0.125 and 0.75 gives 0.875.
        case Ease::InOutQuad:
            return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3);
        case Ease::InOutCubic:
            return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
        case Ease::InQuart:
            return std::pow(t, 4);
        case Ease::OutQuart:
            return 1 - std::pow(1 - t, 4);
        case Ease::InOutQuart:
            return t < 0.5 ? 8 * std::pow(t, 4) : 1 - std::pow(-2 * t + 2, 4) / 2;
        case Ease::InQuint:
            return std::pow(t, 5);
        case Ease::OutQuint:
            return 1 - std::pow(1 - t, 5);
        case Ease::InOutQuint:
            return t < 0.5 ? 16 * std::pow(t, 5) : 1 - std::pow(-2 * t + 2, 5) / 2;
        // At t = 0 this is 2^-10, about 0.001, not 0. The formula therefore serves only for points
        // inside the interval, and the test checks the ends against plain 0 and 1.
        case Ease::InExpo:
            return std::pow(2, 10 * t - 10);
        case Ease::OutExpo:
            return 1 - std::pow(2, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                           : (std::sqrt(1 - std::pow(-2 * t + 2, 2)) + 1) / 2;
        case Ease::InBack:
            return (s + 1) * t * t * t - s * t * t;
        case Ease::OutBack:
            return 1 + (s + 1) * std::pow(t - 1, 3) + s * std::pow(t - 1, 2);
        case Ease::InOutBack: {
            // The in-out form scales the overshoot by 1.525, to about 2.595.
            const double c = s * 1.525;
            return t < 0.5 ? (std::pow(2 * t, 2) * ((c + 1) * 2 * t - c)) / 2
                           : (std::pow(2 * t - 2, 2) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
        }
        case Ease::InElastic: {
            // amplitude 1, period 0.3: s = p / 4
            const double p = 0.3;
            return -std::pow(2, 10 * (t - 1)) * std::sin((t - 1 - p / 4) * 2 * kPi / p);
        }
        case Ease::OutElastic: {
            const double p = 0.3;
            return std::pow(2, -10 * t) * std::sin((t - p / 4) * 2 * kPi / p) + 1;
        }
        // Each half maps t to its own u from 0 to 1, so the period of 0.3 in u spans 0.15 in t. At
        // t = 0.5 the second half applies with u = 0, the sine is -1, and the result is 0.5.
        case Ease::InOutElastic: {
            const double p = 0.3;
            if (t < 0.5) {
                const double u = 2 * t;
                return -0.5 * std::pow(2, 10 * (u - 1)) * std::sin((u - 1 - p / 4) * 2 * kPi / p);
            }
            const double u = 2 * t - 1;
            return 0.5 + 0.5 * (std::pow(2, -10 * u) * std::sin((u - p / 4) * 2 * kPi / p) + 1);
        }
        case Ease::InBounce:
            return 1 - Bounce(1 - t);
        case Ease::OutBounce:
            return Bounce(t);
        // For t = 0.25 this is (1 - Bounce(0.5)) / 2 = (1 - 0.765625) / 2, about 0.117.
        case Ease::InOutBounce:
            return t < 0.5 ? (1 - Bounce(1 - 2 * t)) / 2 : (1 + Bounce(2 * t - 1)) / 2;
        case Ease::Count:
            break;
    }
    // A curve added to the enum without a formula above ends here, and -1 makes its comparison
    // fail.
    return -1;
}

class EaseCurve : public ::testing::TestWithParam<int> {};

TEST_P(EaseCurve, MatchesClosedFormAndEndsExactly) {
    const auto e = static_cast<Ease>(GetParam());
    SCOPED_TRACE(ease::Name(e));
    EXPECT_EQ(ease::Evaluate(e, 0.0f), 0.0f);
    EXPECT_EQ(ease::Evaluate(e, 1.0f), 1.0f);
    // 0.5 is included because the in-out formulas change branch there.
    for (double t : {0.1, 0.25, 0.4, 0.5, 0.6, 0.75, 0.9}) {
        EXPECT_NEAR(ease::Evaluate(e, static_cast<float>(t)), Expected(e, t), 2e-5) << "t=" << t;
    }
    // Outside the unit interval the curve holds its end values.
    EXPECT_EQ(ease::Evaluate(e, -0.5f), 0.0f);
    EXPECT_EQ(ease::Evaluate(e, 3.0f), 1.0f);
    // NaN fails ordinary range comparisons, so it needs a defined result of its own.
    EXPECT_EQ(ease::Evaluate(e, std::nanf("")), 0.0f);
}

// Range leaves out its end value, so Count is not run as a curve, while one added before it is
// picked up without a change here.
INSTANTIATE_TEST_SUITE_P(AllCurves, EaseCurve, ::testing::Range(0, static_cast<int>(Ease::Count)),
                         [](const auto& info) {
                             return std::string(ease::Name(static_cast<Ease>(info.param)));
                         });

TEST(Ease, DefaultIsOutQuadAndCustomOvershootChangesBack) {
    EXPECT_EQ(ease::kDefault, Ease::OutQuad);
    // A larger overshoot dips further below zero early in an in-back curve.
    EXPECT_LT(ease::Evaluate(Ease::InBack, 0.3f, 3.0f, 0.3f),
              ease::Evaluate(Ease::InBack, 0.3f, 1.70158f, 0.3f));
    EXPECT_STREQ(ease::Name(Ease::Count), "");
}

}  // namespace
}  // namespace hf
