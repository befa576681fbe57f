// A body's settings carried over to Bullet: mass, drag, constraints and continuous detection, and
// the mode (kinematic, dynamic or swept) that decides which of Bullet's lists holds it.
#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace hf {

namespace {

// Kinematic wins over Swept when a body asks for both. Continuous detection is no mode of its own:
// it stays Dynamic and is set up in ApplyMassProperties.
Rigidbody::Mode DesiredMode(const Rigidbody& rb) {
    if (rb.isKinematic) return Rigidbody::Mode::Kinematic;
    if (rb.collisionDetectionMode == CollisionDetectionMode::Swept) return Rigidbody::Mode::Swept;
    return Rigidbody::Mode::Dynamic;
}

}  // namespace

// Reads rb.mode_, so ApplyMode stores the new mode before calling it. SyncCollider also calls it
// after a scale change, because inertia and the detection radius come from the shape. The last*
// copies let SyncBody see later edits.
void PhysicsWorldImpl::ApplyMassProperties(Rigidbody& rb) {
    btRigidBody* b = rb.body_.get();
    const std::uint8_t c = rb.constraints;
    b->setLinearFactor(btVector3(c & kFreezePositionX ? 0.f : 1.f, c & kFreezePositionY ? 0.f : 1.f,
                                 c & kFreezePositionZ ? 0.f : 1.f));
    const float dt = Time::fixedDeltaTime() > 0 ? Time::fixedDeltaTime() : 0.02f;
    auto damping = [dt](float d) {
        // Bullet scales velocity by (1 - damping)^dt; the game's drag takes d * dt off per step.
        const float keep = std::max(0.0f, 1.0f - d * dt);
        // With drag 2 and dt 0.02, keep is 0.96 and the damping 1 - 0.96^50, about 0.87; Bullet's
        // 0.13^0.02 then gives 0.96 back. Drag of 50 or more stops the body in one step.
        return std::clamp(1.0f - std::pow(keep, 1.0f / dt), 0.0f, 1.0f);
    };
    b->setDamping(damping(rb.drag), damping(rb.angularDrag));
    rb.lastMass_ = rb.mass;
    rb.lastDrag_ = rb.drag;
    rb.lastAngularDrag_ = rb.angularDrag;
    rb.lastConstraints_ = c;
    rb.lastCcd_ = rb.collisionDetectionMode;
    if (rb.mode_ != Rigidbody::Mode::Dynamic) {
        b->setMassProps(0, btVector3(0, 0, 0));
        b->setCcdMotionThreshold(0);
        b->updateInertiaTensor();
        return;
    }
    // Zero mass means immovable to Bullet, so a dynamic body keeps at least a tiny one.
    const float m = std::max(rb.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (rb.primary_) {
        b->getCollisionShape()->calculateLocalInertia(m, inertia);
    } else {
        inertia.setValue(0.1f * m, 0.1f * m, 0.1f * m);  // a small ball
    }
    b->setMassProps(m, inertia);
    b->setAngularFactor(btVector3(c & kFreezeRotationX ? 0.f : 1.f,
                                  c & kFreezeRotationY ? 0.f : 1.f,
                                  c & kFreezeRotationZ ? 0.f : 1.f));
    b->updateInertiaTensor();
    if (rb.collisionDetectionMode == CollisionDetectionMode::Continuous) {
        btVector3 centre;
        btScalar radius = 0;
        b->getCollisionShape()->getBoundingSphere(centre, radius);
        // Bullet sweeps the body only in steps where it moves further than the threshold: with a
        // bounding radius of 1, more than 0.5.
        b->setCcdMotionThreshold(radius * 0.5f);
        b->setCcdSweptSphereRadius(radius * 0.5f);
    } else {
        b->setCcdMotionThreshold(0);
    }
}

void PhysicsWorldImpl::ApplyMode(Rigidbody& rb) {
    const Rigidbody::Mode want = DesiredMode(rb);
    const bool wantCollision = want == Rigidbody::Mode::Swept && rb.sweepTarget && rb.primary_;
    // Both are compared because sweepTarget or the primary collider can change while the mode
    // stays Swept, and that alone moves the body in or out of the world.
    if (want == rb.mode_ && wantCollision == rb.inCollision_) return;
    btRigidBody* b = rb.body_.get();
    // A swept body's velocity lives in sweptVelocity_ and sweptAngular_, otherwise in Bullet. It
    // is handed over on a switch so that the body keeps its motion.
    if (rb.mode_ == Rigidbody::Mode::Swept && want != Rigidbody::Mode::Swept) {
        b->setLinearVelocity(ToBt(rb.sweptVelocity_));
        b->setAngularVelocity(ToBt(rb.sweptAngular_));
    } else if (rb.mode_ != Rigidbody::Mode::Swept && want == Rigidbody::Mode::Swept) {
        rb.sweptVelocity_ = FromBt(b->getLinearVelocity());
        rb.sweptAngular_ = FromBt(b->getAngularVelocity());
    }
    // Bullet files a body by its flags and mass at the moment it is added, so it comes out before
    // those change and goes back in afterwards.
    if (rb.inDynamics_) world->removeRigidBody(b);
    if (rb.inCollision_) world->removeCollisionObject(b);
    rb.inDynamics_ = rb.inCollision_ = false;
    rb.mode_ = want;
    const bool trigger = rb.primary_ && rb.primary_->lastTrigger_;
    const int triggerFlag = trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    ApplyMassProperties(rb);
    if (rb.transform)
        b->setWorldTransform(rb.primary_ ? ColliderPose(*rb.primary_)
                                         : btTransform(ToBt(rb.transform->rotation()),
                                                       ToBt(rb.transform->position())));
    // Equal poses keep Bullet from reading the placement as motion and giving a kinematic body a
    // false velocity.
    b->setInterpolationWorldTransform(b->getWorldTransform());
    MarkChanged(*dispatcher, b);
    switch (want) {
        case Rigidbody::Mode::Kinematic:
            b->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | triggerFlag);
            b->forceActivationState(rb.live_ ? DISABLE_DEACTIVATION : DISABLE_SIMULATION);
            world->addRigidBody(b, 1, -1);
            if (!rb.live_) world->Suspend(b);
            rb.inDynamics_ = true;
            break;
        case Rigidbody::Mode::Dynamic:
            rb.slowFor_ = 0;  // a new start: time spent slow before does not count
            b->setCollisionFlags(triggerFlag);
            // Without this flag addRigidBody would overwrite the body's gravity with the world's,
            // and useGravity would have no effect.
            b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            b->forceActivationState(rb.live_ ? ACTIVE_TAG : DISABLE_SIMULATION);
            world->addRigidBody(b, 1, -1);
            if (!rb.live_) world->Suspend(b);
            b->setGravity(rb.useGravity ? gravity : btVector3(0, 0, 0));
            rb.lastGravity_ = rb.useGravity;
            rb.inDynamics_ = true;
            break;
        case Rigidbody::Mode::Swept:
            b->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
            if (wantCollision) {
                // Kept inactive, the body is passed over by updateAabbs; SyncBody and Sweep
                // refresh its bounds themselves.
                b->forceActivationState(ISLAND_SLEEPING);
                world->addCollisionObject(b, 1, -1);
                rb.inCollision_ = true;
            }
            break;
        case Rigidbody::Mode::None:
            break;
    }
    // Forces SyncBody to push the pose again, which for a swept body also marks it as newly
    // placed.
    rb.syncedVersion_ = kUnsynced;
    if ((rb.inDynamics_ || rb.inCollision_) && !(rb.live_ && rb.primary_ && rb.primary_->live_))
        Park(b);
}

}  // namespace hf
