#pragma once
// Vector maths conventions of the game. Coordinates are left-handed: x right, y up, +z forward.
// Euler angles are degrees applied z first, then x, then y (so q = qy * qx * qz).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hf {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;

inline constexpr float kDeg2Rad = 0.017453292519943295f;
inline constexpr float kRad2Deg = 57.29577951308232f;
inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kTwoPi = 2 * kPi;

namespace math {
inline const Vec3 kForward{0, 0, 1};
inline const Vec3 kUp{0, 1, 0};
inline const Vec3 kRight{1, 0, 0};

Quat Identity();
// Rotation from Euler angles in degrees, applied z, then x, then y.
Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) {
    return Euler(Vec3{x, y, z});
}
// Euler angles in degrees (each in [0, 360)) of a rotation, inverse of Euler().
Vec3 EulerAngles(const Quat& q);
// Rotation about an axis by an angle in degrees.
Quat AngleAxis(float degrees, const Vec3& axis);
// A rotation that turns +z towards `forward`, keeping `up` as close to up as possible. A zero
// forward gives the identity.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
// Spherical interpolation, t clamped to [0, 1].
Quat Slerp(const Quat& a, const Quat& b, float t);
// Step from `from` towards `to` by at most `maxDegrees`.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
float Angle(const Quat& a, const Quat& b);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance);
float MoveTowards(float current, float target, float maxDelta);
float Lerp(float a, float b, float t);  // t clamped
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);
float Clamp01(float v);
float Repeat(float t, float length);
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
bool Approximately(float a, float b);
}  // namespace math
}  // namespace hf
