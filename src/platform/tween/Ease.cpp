/*
 * Gives callers an out-of-line entry to the easing formulas and turns an ease into a printable
 * name, with the enum value serving as the array index.
 */
#include "platform/tween/Ease.h"

#include "platform/tween/EaseCurves.h"

namespace hf::ease {

float Evaluate(Ease e, float t, float overshootOrAmplitude, float period) {
    return ease_detail::Evaluate(e, t, overshootOrAmplitude, period);
}

const char* Name(Ease e) {
    static constexpr const char* kNames[] = {
        "Linear",     "InSine",    "OutSine",    "InOutSine",    "InQuad",   "OutQuad",
        "InOutQuad",  "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",  "OutQuart",
        "InOutQuart", "InQuint",   "OutQuint",   "InOutQuint",   "InExpo",   "OutExpo",
        "InOutExpo",  "InCirc",    "OutCirc",    "InOutCirc",    "InBack",   "OutBack",
        "InOutBack",  "InElastic", "OutElastic", "InOutElastic", "InBounce", "OutBounce",
        "InOutBounce"};
    // Fails the build when an ease is added without a name. Order is not checked: the names must
    // follow the enum.
    static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<int>(Ease::Count));
    const int i = static_cast<int>(e);
    return i >= 0 && i < static_cast<int>(Ease::Count) ? kNames[i] : "";
}

}  // namespace hf::ease
