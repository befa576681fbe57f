/*
 * Keeps a Bullet body in step with the velocity and force requests made on a component. Linear
 * forces become a velocity change and end in SetVelocity, which writes both the Bullet body and a
 * swept copy; isSwept() decides which one is read back. Target poses are only stored, for the
 * world to use at its next step. Awake or OnEnable registers the body, and OnDestroy or, failing
 * that, the destructor takes it out.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"

namespace hf {

namespace {
// Gives 0 for a frozen axis and 1 for a free one, to multiply into a velocity: with only
// kFreezePositionY set, (3, 5, 1) becomes (3, 0, 1).
Vec3 PositionMask(std::uint8_t c) {
    return {c & kFreezePositionX ? 0.f : 1.f, c & kFreezePositionY ? 0.f : 1.f,
            c & kFreezePositionZ ? 0.f : 1.f};
}
Vec3 RotationMask(std::uint8_t c) {
    return {c & kFreezeRotationX ? 0.f : 1.f, c & kFreezeRotationY ? 0.f : 1.f,
            c & kFreezeRotationZ ? 0.f : 1.f};
}
}  // namespace

Rigidbody::Rigidbody() : emptyShape_(new btEmptyShape()) {
    // The body exists from the start so that velocities can be set before the object wakes.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, emptyShape_.get());
    info.m_friction = kSurfaceFriction;
    body_.reset(new btRigidBody(info));
    body_->setUserPointer(nullptr);
}

Rigidbody::~Rigidbody() {
    // Covers a body that is still registered when deleted; the engine or the world may already be
    // gone by then.
    if (registered_ && Engine::exists()) {
        if (auto* w = Engine::current().FindService<PhysicsWorld>()) w->RemoveBody(this);
    }
}

Vec3 Rigidbody::velocity() const {
    return isSwept() ? sweptVelocity_ : FromBt(body_->getLinearVelocity());
}

// The swept copy keeps the value as given, while Bullet gets it with frozen axes zeroed. With Y
// frozen, (3, 5, 0) reads back as (3, 0, 0) on an unswept body and unchanged on a swept one.
void Rigidbody::SetVelocity(const Vec3& v) {
    sweptVelocity_ = v;
    body_->setLinearVelocity(ToBt(v * PositionMask(constraints)));
    // Setting a velocity does not wake a Bullet body by itself. Zero is left out so that stopping
    // a resting body does not wake it.
    if (v != Vec3{0, 0, 0}) body_->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    return isSwept() ? sweptAngular_ : FromBt(body_->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    sweptAngular_ = w;
    body_->setAngularVelocity(ToBt(w * RotationMask(constraints)));
    if (w != Vec3{0, 0, 0}) body_->activate(true);
}

// Every mode changes the velocity at once: Force and Acceleration by what one fixed step of them
// adds. The result after the step is the same, and a read right after the call sees it.
void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (isKinematic) return;
    // The floor keeps the divisions below finite when mass is zero or negative.
    const float m = mass > 1e-6f ? mass : 1e-6f;
    const float dt = Time::fixedDeltaTime();
    Vec3 dv{0, 0, 0};
    switch (mode) {
        case ForceMode::Force:
            // Mass 2, force 10 and a step of 0.02 s add 10 / 2 * 0.02 = 0.1 m/s.
            dv = force / m * dt;
            break;
        case ForceMode::Acceleration:
            dv = force * dt;
            break;
        case ForceMode::Impulse:
            dv = force / m;
            break;
        case ForceMode::VelocityChange:
            dv = force;
            break;
    }
    SetVelocity(velocity() + dv);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (isKinematic) return;
    const float dt = Time::fixedDeltaTime();
    if (isSwept()) {
        // A swept body ignores mass and inertia: the torque is added straight to its spin, scaled
        // by the step for Force and Acceleration.
        SetAngularVelocity(
            sweptAngular_ +
            torque * (mode == ForceMode::VelocityChange || mode == ForceMode::Impulse ? 1.0f : dt));
        return;
    }
    switch (mode) {
        case ForceMode::Force:
            // Bullet applies the inverse inertia here, which SetAngularVelocity would bypass.
            body_->applyTorqueImpulse(ToBt(torque * dt));
            break;
        case ForceMode::Impulse:
            body_->applyTorqueImpulse(ToBt(torque));
            break;
        case ForceMode::Acceleration:
            SetAngularVelocity(angularVelocity() + torque * dt);
            break;
        case ForceMode::VelocityChange:
            SetAngularVelocity(angularVelocity() + torque);
            break;
    }
    body_->activate(true);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    AddForce(force, mode);
    if (isKinematic || isSwept() || !transform) return;
    const Vec3 arm = worldPoint - FromBt(body_->getCenterOfMassPosition());
    const Vec3 torque = glm::cross(arm, force);
    const float m = mass > 1e-6f ? mass : 1e-6f;
    // Mass-independent modes turn as a body of unit mass would.
    const bool massFree = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
    // Inertia scales with mass, so the factor m cancels the mass that Bullet divides out. The mode
    // changes to its mass-dependent twin so that the body's shape still counts; Acceleration
    // itself would add the torque directly to the spin.
    AddTorque(massFree ? torque * m : torque, mode == ForceMode::Acceleration ? ForceMode::Force
                                              : mode == ForceMode::VelocityChange
                                                  ? ForceMode::Impulse
                                                  : mode);
}

void Rigidbody::MovePosition(const Vec3& p) {
    movePosition_ = p;
    hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(const Quat& q) {
    moveRotation_ = q;
    hasMoveRotation_ = true;
}

Vec3 Rigidbody::position() const {
    return transform ? transform->position() : Vec3{0, 0, 0};
}

Quat Rigidbody::rotation() const {
    return transform ? transform->rotation() : Quat{1, 0, 0, 0};
}

bool Rigidbody::IsSleeping() const {
    return body_->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    body_->activate(true);
}

void Rigidbody::Sleep() {
    // Only a body the world runs as dynamic can be put to sleep; its motion is cleared first, so
    // it does not resume on waking.
    if (mode_ != Mode::Dynamic) return;
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::Awake() {
    Engine::current().Service<PhysicsWorld>().AddBody(this);
}

void Rigidbody::OnEnable() {
    // The body has to be in the world before it can be marked live.
    if (!registered_) Awake();
    Engine::current().Service<PhysicsWorld>().BodyLive(this, true);
}

void Rigidbody::OnDisable() {
    if (registered_) Engine::current().Service<PhysicsWorld>().BodyLive(this, false);
}

void Rigidbody::OnDestroy() {
    if (registered_) Engine::current().Service<PhysicsWorld>().RemoveBody(this);
}

}  // namespace hf
