#include "platform/anim/AnimationClip.h"

namespace hf {

Vec4 ClipCurve::Sample(float t) const {
    if (keys.empty()) return {0, 0, 0, 0};
    if (t <= keys.front().time || keys.size() == 1) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Curves hold a handful of keys, so a linear scan beats a binary search here.
    std::size_t i = 1;
    while (keys[i].time < t) ++i;
    const ClipKey& a = keys[i - 1];
    const ClipKey& b = keys[i];
    const float span = b.time - a.time;
    const float u = span > 0 ? (t - a.time) / span : 1.0f;
    if (property == CurveProperty::LocalRotation) {
        const Quat qa(a.value.w, a.value.x, a.value.y, a.value.z);
        const Quat qb(b.value.w, b.value.x, b.value.y, b.value.z);
        const Quat q = math::Slerp(qa, qb, u);
        return {q.x, q.y, q.z, q.w};
    }
    return a.value + (b.value - a.value) * u;
}

}  // namespace hf
