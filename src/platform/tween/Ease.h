#pragma once
// Easing curves. An ease maps the normalised time t in [0, 1] to progress (0 at t = 0, 1 at t = 1;
// back and elastic curves overshoot in between). Tweens store the ease as a small index, so the
// update loop switches on it instead of calling through a function object.
#include <cstdint>

namespace hf {

enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    Count
};

namespace ease {
// The ease every tween starts with.
inline constexpr Ease kDefault = Ease::OutQuad;
// Overshoot of the back curves.
inline constexpr float kDefaultOvershoot = 1.70158f;
// Amplitude (at least 1) and period of the elastic curves.
inline constexpr float kDefaultAmplitude = 1.0f;
inline constexpr float kDefaultPeriod = 0.3f;

// Progress of `e` at t (t is clamped to [0, 1]). `overshootOrAmplitude` is the back overshoot or
// the elastic amplitude; `period` only matters for elastic curves.
float Evaluate(Ease e, float t, float overshootOrAmplitude, float period);
inline float Evaluate(Ease e, float t) {
    const bool elastic = e == Ease::InElastic || e == Ease::OutElastic || e == Ease::InOutElastic;
    return Evaluate(e, t, elastic ? kDefaultAmplitude : kDefaultOvershoot, kDefaultPeriod);
}
// "OutQuad" for Ease::OutQuad; "" for a value out of range.
const char* Name(Ease e);
}  // namespace ease

}  // namespace hf
