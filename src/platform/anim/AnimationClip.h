#pragma once
// Keyframed local poses and named events. A curve animates one property of one transform found by
// its path below the animated object ("" is the object itself, "Hips/Spine" a descendant): local
// position, rotation (keyed as Euler degrees, blended as quaternions) or scale, or a named float
// that a component of that object takes through Component::SetAnimatedFloat ("alpha", ...).
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace hf {

enum class CurveProperty : unsigned char { LocalPosition, LocalRotation, LocalScale, Float };

struct ClipKey {
    float time = 0;
    Vec4 value{0, 0, 0,
               0};  // xyz for vectors, a quaternion (x, y, z, w) for rotations, x for floats
};

struct ClipCurve {
    std::string path;
    CurveProperty property = CurveProperty::LocalPosition;
    std::string floatName;      // for CurveProperty::Float
    std::vector<ClipKey> keys;  // sorted by time, at least one
    // Value at `t` seconds (clamped to the keys), linear between keys (slerp for rotations).
    Vec4 Sample(float t) const;
};

struct ClipEvent {
    float time = 0;
    std::string name;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;  // seconds, > 0
    bool loop = false;
    std::vector<ClipCurve> curves;
    std::vector<ClipEvent> events;  // sorted by time
};

}  // namespace hf
