#pragma once
// What a collision-enter callback is told about the other side of a new contact.
#include "platform/core/Math.h"

namespace hf {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vec3 point{0, 0, 0};
    // Points from the other collider towards the one receiving the callback.
    Vec3 normal{0, 0, 0};
    float separation = 0;
};

struct Collision {
    static constexpr int kMaxContacts = 4;

    // The other side.
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Rigidbody* rigidbody = nullptr;
    // Velocity of the other side relative to the receiver.
    Vec3 relativeVelocity{0, 0, 0};

    int contactCount = 0;
    ContactPoint contacts[kMaxContacts];
    const ContactPoint& GetContact(int i) const { return contacts[i]; }
};

}  // namespace hf
