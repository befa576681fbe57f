/*
 * Turns a time fraction into progress with one switch over the ease. Two guards ahead of the
 * switch settle 0, 1 and NaN, so its formulas only see t strictly between 0 and 1. Each Out curve
 * is its In curve mirrored, 1 - In(1 - t), and each InOut curve passes through 0.5 at half time.
 * Bounce curves are built from OutBounce and elastic ones from InElastic. No state is kept, so a
 * result depends only on the arguments.
 */
#pragma once
// The easing formulas, inline so the tween update loop can switch on the ease without a call.
#include <cmath>

#include "platform/tween/Ease.h"

namespace hf::ease_detail {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kHalfPi = kPi * 0.5f;

// Four parabolas of the same steepness, each shifted to its own centre and lifted so that
// neighbours meet at 1. Since n is d squared, the first reaches 1 at t = 1 / 2.75. At t = 0.5 the
// second applies: the shifted t is about -0.045, giving 0.0156 + 0.75 = 0.7656.
inline float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Elastic with amplitude a (>= 1) and period p, the classic Penner form.
inline float InElastic(float t, float a, float p) {
    if (t <= 0.0f) return 0.0f;
    // InOutElastic relies on this at t = 0.5: OutElastic gets 0 and asks for InElastic(1), so the
    // second half starts at exactly 0.5.
    if (t >= 1.0f) return 1.0f;
    if (p <= 0.0f) p = ease::kDefaultPeriod;
    float s;
    // An amplitude below 1 would put 1 / a outside the domain of asin and give NaN. For a = 1,
    // asin gives a quarter turn, which is the same p / 4.
    if (a < 1.0f) {
        a = 1.0f;
        s = p / 4.0f;
    } else {
        // This phase shift makes a * sin(2 * pi * s / p) equal 1, so the wave ends at 1 for larger
        // amplitudes too.
        s = p / (2.0f * kPi) * std::asin(1.0f / a);
    }
    t -= 1.0f;
    return -(a * std::exp2(10.0f * t) * std::sin((t - s) * (2.0f * kPi) / p));
}
inline float OutElastic(float t, float a, float p) {
    return 1.0f - InElastic(1.0f - t, a, p);
}

// Always inline: the tween update's switch then jumps straight to the formula.
[[gnu::always_inline]] inline float Evaluate(Ease e, float t, float k, float p) {
    // Every curve starts at exactly 0 and ends at exactly 1, so finished tweens land on their
    // end values bit for bit.
    if (!(t > 0.0f)) return 0.0f;  // NaN included
    if (t >= 1.0f) return 1.0f;
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            // Both pieces give 0.5 at t = 0.5. The cubic, quartic and quintic factors 4, 8 and 16
            // do the same, as in 4 * 0.125.
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            const float u = 1.0f - t;
            return 1.0f - 4.0f * u * u * u;
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8.0f * t * t * t * t;
            const float u = 1.0f - t;
            return 1.0f - 8.0f * u * u * u * u;
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u * u * u;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16.0f * t * t * t * t * t;
            const float u = 1.0f - t;
            return 1.0f - 16.0f * u * u * u * u * u;
        }
        case Ease::InExpo:
            return t == 0.0f ? 0.0f : std::exp2(10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return t == 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            if (t == 0.0f || t == 1.0f) return t;
            if (t < 0.5f) return 0.5f * std::exp2(20.0f * t - 10.0f);
            return 1.0f - 0.5f * std::exp2(-20.0f * t + 10.0f);
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt((2.0f - t) * t);
        case Ease::InOutCirc:
            if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
            // 2t - 2 runs from -1 up to 0 here, so the value under the root stays within 0 and 1.
            return 0.5f * (std::sqrt(1.0f - (2.0f * t - 2.0f) * (2.0f * t - 2.0f)) + 1.0f);
        case Ease::InBack:
            // Dips below 0 while (k + 1) * t < k. With k = 1.70158 the lowest point is about -0.1,
            // near t = 0.42.
            return t * t * ((k + 1.0f) * t - k);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return u * u * ((k + 1.0f) * u + k) + 1.0f;
        }
        case Ease::InOutBack: {
            // The halves meet at 0.5 whatever s is, because s cancels out at u = 1 and at u = -1.
            const float s = k * 1.525f;
            if (t < 0.5f) {
                const float u = 2.0f * t;
                return 0.5f * (u * u * ((s + 1.0f) * u - s));
            }
            const float u = 2.0f * t - 2.0f;
            return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
        }
        case Ease::InElastic:
            return InElastic(t, k, p);
        case Ease::OutElastic:
            return OutElastic(t, k, p);
        case Ease::InOutElastic:
            if (t < 0.5f) return 0.5f * InElastic(2.0f * t, k, p);
            return 0.5f + 0.5f * OutElastic(2.0f * t - 1.0f, k, p);
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // At t = 0.25 this is 0.5 * (1 - OutBounce(0.5)), about 0.117.
            if (t < 0.5f) return 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t));
            return 0.5f + 0.5f * OutBounce(2.0f * t - 1.0f);
        case Ease::Count:
            break;
    }
    // Count, or a value outside the enum, ends here and moves linearly.
    return t;
}

}  // namespace hf::ease_detail
