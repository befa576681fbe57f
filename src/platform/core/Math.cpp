/*
 * Builds and blends rotations and steps or wraps plain numbers, with degrees at the interface and
 * radians only inside. The functions hold no state, and the larger ones rest on the smaller:
 * RotateTowards on Angle, LerpAngle on DeltaAngle, and that on Repeat. Rotations made by blending
 * or from a matrix are normalized before they are returned, so rounding does not build up over
 * repeated steps.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hf::math {

Quat Identity() {
    return Quat{1, 0, 0, 0};
}

Quat AngleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}

Quat Euler(const Vec3& d) {
    const Quat qx = glm::angleAxis(d.x * kDeg2Rad, kRight);
    const Quat qy = glm::angleAxis(d.y * kDeg2Rad, kUp);
    const Quat qz = glm::angleAxis(d.z * kDeg2Rad, kForward);
    return qy * qx * qz;
}

namespace {
// fmod keeps the sign of its input, so -90 stays -90 and is then lifted to 270. Results within
// 1e-4 of 360 become 0, so a tiny negative angle does not read as almost a full turn.
float Wrap360(float a) {
    float r = std::fmod(a, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f - 1e-4f) r = 0;
    return r;
}
}  // namespace

Vec3 EulerAngles(const Quat& qIn) {
    // R = Ry * Rx * Rz. Column-major glm matrix m[col][row].
    const Quat q = glm::normalize(qIn);
    const glm::mat3 m = glm::mat3_cast(q);
    // Row 1, column 2 (m[2][1]) = -sin(x).
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        // Column 2 is (cos x sin y, -sin x, cos x cos y), so the common factor cos x drops out of
        // the ratio. It nears zero as x nears 90 degrees, hence the threshold above.
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put everything into y.
        z = 0;
        // With z taken as 0, column 0 is (cos y, 0, -sin y), which still gives y when cos x is
        // zero.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return Identity();
    const Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);  // left-handed: right = up x forward
    if (glm::length(r) < 1e-6f) {
        // forward parallel to up: pick any perpendicular right.
        r = glm::cross(std::abs(f.x) < 0.9f ? kRight : kForward, f);
        // A quarter turn about f, which stays perpendicular to it. For f = +y, the line above
        // gives +z and this one gives +x, so right remains kRight.
        r = glm::cross(f, r);
    }
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
    return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

float Angle(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped. The cap at 1
    // keeps rounding from pushing acos out of its domain.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    // Rotations closer than about 0.16 degrees count as equal, which makes RotateTowards finish on
    // its target.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle <= 0.0f) return to;
    // The step becomes a fraction of the whole angle: 30 degrees allowed out of 90 gives t = 1/3,
    // and the cap at 1 prevents overshoot.
    return glm::normalize(glm::slerp(from, to, std::min(1.0f, maxDegrees / angle)));
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
    const Vec3 d = target - current;
    const float dist = glm::length(d);
    if (dist <= maxDistance || dist < 1e-9f) return target;
    return current + d / dist * maxDistance;
}
float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
float InverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
float Repeat(float t, float length) {
    // floor rounds down, so negative input wraps upwards: t = -30 with length 360 gives 330. The
    // clamp absorbs rounding at either end.
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// The shorter signed way round, in (-180, 180]: from 350 to 10 gives 20, from 10 to 350 gives -20.
float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}
float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}
bool Approximately(float a, float b) {
    // The tolerance grows with the larger value, about 0.001 at 1000, and has a small fixed floor
    // so that values near zero can still match.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)),
                                      std::numeric_limits<float>::epsilon() * 8);
}

}  // namespace hf::math
