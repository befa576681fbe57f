#pragma once
// Turns a rig into loose physics bodies and back. While animated, each bone with a hit box has a
// kinematic body that follows it (bullets hit the moving limbs). Switching the ragdoll on records
// every bone's local pose, stops the animator and lets the bodies fall with an impulse; switching
// it off makes them kinematic again and puts every bone back exactly where it was recorded.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hf {

class Animator;
class Collider;
class Rig;
class Rigidbody;

class Ragdoll : public Component {
  public:
    Animator* animator = nullptr;  // stopped while ragdolled; may be null
    // Each hit-box bone's body and collider, by the order of the rig's bones.
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> colliders;
    std::vector<Transform*> parts;
    // Hit boxes stay live while animated (as the enemy's limbs take bullets); when false, the
    // part colliders only exist while ragdolled.
    bool collidersWhileAnimated = true;

    // Adds a kinematic body and a collider to every bone of the rig that has a hit box.
    void Build(Rig& rig);

    bool isRagdoll() const { return ragdoll_; }
    // Fall with `impulse` (world, impulse mode) taken by the whole body: every part starts with
    // the velocity impulse / total mass. `impulsePart` is the part that was hit (used alone only
    // when the parts have no mass).
    void TurnOn(const Vec3& impulse = {0, 0, 0}, Rigidbody* impulsePart = nullptr);
    void TurnOff();
    // A ragdoll that has fallen stays where it lies: its parts stop being simulated (they still
    // block and can be hit). TurnOff still returns the recorded pose.
    void Settle();
    // Record the animated pose of every bone of the rig now (TurnOn does it when none was kept).
    void RecordPose();
    bool poseRecorded() const { return recorded_; }

  private:
    struct Pose {
        Transform* bone;
        Vec3 position;
        Quat rotation;
    };
    std::vector<Pose> pose_;
    std::vector<Transform*> allBones_;
    bool ragdoll_ = false;
    bool recorded_ = false;
};

}  // namespace hf
