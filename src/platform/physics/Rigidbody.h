#pragma once
// A body that moves: dynamic (forces, gravity, contacts), kinematic (follows its transform each
// fixed step and pushes dynamic bodies), or swept (a straight fast projectile that the world moves
// by one sweep per step, so it cannot pass through a thin hit box between two steps).
// The collider on the same object is its shape; without one it only moves.
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/Collider.h"

namespace hf {

class Collider;
class PhysicsWorld;

enum class ForceMode : std::uint8_t {
    Force,           // mass-dependent, over the next step
    Acceleration,    // mass-independent, over the next step
    Impulse,         // mass-dependent, at once
    VelocityChange,  // mass-independent, at once
};

enum class CollisionDetectionMode : std::uint8_t {
    Discrete,
    // The engine's continuous collision for a dynamic body (costly; ragdoll parts need none).
    Continuous,
    // Moved by the physics layer with one ray or sphere sweep per step against the layers it
    // collides with; velocity and collision-enter behave as for any body.
    Swept,
};

enum RigidbodyConstraints : std::uint8_t {
    kConstraintsNone = 0,
    kFreezePositionX = 1 << 0,
    kFreezePositionY = 1 << 1,
    kFreezePositionZ = 1 << 2,
    kFreezeRotationX = 1 << 3,
    kFreezeRotationY = 1 << 4,
    kFreezeRotationZ = 1 << 5,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

class Rigidbody : public Component {
  public:
    Rigidbody();
    ~Rigidbody() override;

    // Settings read by the world at the start of every fixed step.
    float mass = 1;
    float drag = 0;  // linear: velocity loses drag * dt of itself per step
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    std::uint8_t constraints = kConstraintsNone;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
    // A swept body that other swept bodies may hit (a projectile that can be shot down). Other
    // swept bodies pass through each other.
    bool sweepTarget = false;
    // A dynamic body whose fastest point (travel plus spin at its bounds) stays below this speed,
    // in metres per second, for kSleepDelay seconds falls asleep: it keeps its place, blocks and
    // can be hit, costs nothing per step, and wakes when pushed, given a velocity, moved, or met
    // by a moving body. 0 keeps it awake while it moves at all.
    float sleepSpeed = 0;
    static constexpr float kSleepDelay = 0.2f;

    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    // Degrees are not used here: radians per second about each world axis.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& w);

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);

    // Kinematic: reach this pose at the next step, pushing what is in the way. Otherwise a
    // teleport at the next step.
    void MovePosition(const Vec3& p);
    void MoveRotation(const Quat& q);

    // The pose of the body (its transform's world pose between steps).
    Vec3 position() const;
    Quat rotation() const;

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    // How the world moves the body since the last step (None before it first woke).
    enum class Mode : std::uint8_t { None, Dynamic, Kinematic, Swept };
    Mode mode() const { return mode_; }
    Collider* collider() const { return primary_; }
    bool isSwept() const {
        return collisionDetectionMode == CollisionDetectionMode::Swept && !isKinematic;
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class PhysicsWorld;
    friend class PhysicsWorldImpl;
    friend class Collider;
    BulletPtr<btRigidBody> body_;
    BulletPtr<btCollisionShape> emptyShape_;
    Collider* primary_ = nullptr;
    bool live_ = false;
    bool registered_ = false;
    Mode mode_ = Mode::None;
    bool inDynamics_ = false;   // added to Bullet as a rigid body
    bool inCollision_ = false;  // added to Bullet as a plain collision object (swept target)
    float lastMass_ = -1;
    float lastDrag_ = -1;
    float lastAngularDrag_ = -1;
    bool lastGravity_ = false;
    std::uint8_t lastConstraints_ = 0xff;
    CollisionDetectionMode lastCcd_ = CollisionDetectionMode::Discrete;
    std::uint32_t syncedVersion_ = 0xffffffffu;
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    Vec3 movePosition_{0, 0, 0};
    Quat moveRotation_{1, 0, 0, 0};
    // A swept body keeps its own motion.
    Vec3 sweptVelocity_{0, 0, 0};
    Vec3 sweptAngular_{0, 0, 0};
    Vec3 pendingForce_{0, 0, 0};      // Force/Acceleration as acceleration, for swept bodies
    std::uint32_t lastSweptHit_ = 0;  // collider id passed through on the previous step
    bool sweptPlaced_ = true;         // placed anew since its last sweep
    float slowFor_ = 0;               // seconds below sleepSpeed while awake
    int listIndex_ = -1;
    int liveIndex_ = -1;  // place in the world's list of live bodies
};

}  // namespace hf
