#pragma once
// A named moment of a clip, delivered to every component of the animated object through
// Component::OnAnimationEvent as the clip's time passes it (on every loop of a looping clip).
// The text fields view the controller's data, which outlives the delivery.
#include <string_view>

namespace hf {

class Animator;

struct AnimationEvent {
    std::string_view name;  // the handler the clip names: "BulletEvent", "FootStep", ...
    std::string_view stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
    float time = 0;  // seconds into the clip
    std::string_view stateName;
    int layer = 0;
    Animator* animator = nullptr;
};

}  // namespace hf
