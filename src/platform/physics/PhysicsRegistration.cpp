// Registration of colliders and bodies: a collider stands alone as a static object until a body
// on its game object adopts it, and objects that are not live are parked rather than removed.
#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace hf {

// A collider is represented by its body's object when it has one, otherwise by its own. The result
// is null before registration has made either.
btCollisionObject* PhysicsWorldImpl::ObjectOf(Collider& c) const {
    if (c.body_) return c.body_->body_.get();
    return c.object_.get();
}

void PhysicsWorldImpl::WakeNeighbours(btBroadphaseProxy* proxy) {
    btOverlappingPairCache* cache = broadphase->getOverlappingPairCache();
    btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
    // The pair cache is one list for the whole world, so this walks every pair. It has to run
    // while the proxy's pairs still exist.
    for (int i = 0; i < cache->getNumOverlappingPairs(); ++i) {
        btBroadphaseProxy* other = pairs[i].m_pProxy0 == proxy   ? pairs[i].m_pProxy1
                                   : pairs[i].m_pProxy1 == proxy ? pairs[i].m_pProxy0
                                                                 : nullptr;
        if (!other) continue;
        auto* o = static_cast<btCollisionObject*>(other->m_clientObject);
        // Standalone colliders are also kept in the sleeping state, so the static check stops them
        // from being woken.
        if (o->getActivationState() == ISLAND_SLEEPING && !o->isStaticOrKinematicObject())
            o->activate(true);
    }
}

void PhysicsWorldImpl::Park(btCollisionObject* o) {
    btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    if (!proxy) return;
    // A body asleep on it would hang in the air.
    WakeNeighbours(proxy);
    broadphase->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher);
    // Each parked object gets a place of its own, far away: parked in one spot, they all
    // overlapped one another, and the broadphase tested every pair of them on every step.
    const btVector3 slot(4.0f * static_cast<float>(proxy->m_uniqueId % kParkSlots), 0, 0);
    broadphase->setAabb(proxy, kParkMin + slot, kParkMax + slot, dispatcher);
    MarkChanged(*dispatcher, o);
}

// Expects shape_ to be built and body_ to be null. Shape, flags and pose are set before the object
// is added, because Bullet computes its first bounds from them on adding.
void PhysicsWorldImpl::StandAlone(Collider& c) {
    c.object_.reset(new btCollisionObject());
    btCollisionObject* o = c.object_.get();
    o->setFriction(kSurfaceFriction);
    o->setCollisionShape(c.shape_.get());
    o->setUserPointer(&c);
    // This overwrites all flags, so the trigger flag has to be set after it.
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    SetTriggerFlag(o, c.lastTrigger_);
    o->forceActivationState(ISLAND_SLEEPING);
    o->setWorldTransform(ColliderPose(c));
    MarkChanged(*dispatcher, o);
    world->addCollisionObject(o, 1, -1);
    // Adding put the object at its real place, so one that is not live is moved away at once.
    if (!c.live_) Park(o);
}

// Only links the two and hands over the shape. The caller must have removed any object of the
// collider's own, and must update the body's mass or mode afterwards.
void PhysicsWorldImpl::AttachToBody(Collider& c, Rigidbody& rb) {
    c.body_ = &rb;
    rb.primary_ = &c;
    rb.body_->setCollisionShape(c.shape_.get());
    MarkChanged(*dispatcher, rb.body_.get());
    rb.body_->setUserPointer(&c);
    SetTriggerFlag(rb.body_.get(), c.lastTrigger_);
}

void PhysicsWorld::AddCollider(Collider* c) {
    if (c->registered_) return;
    PhysicsWorldImpl& w = *impl_;
    c->registered_ = true;
    c->id_ = NextId();
    c->listIndex_ = static_cast<int>(w.colliders.size());
    w.colliders.push_back(c);
    ShapeKey(*c, c->shapeKey_);
    // BuildShape returns a pointer with the default deleter, so ownership is released and taken
    // over by one that uses BulletDelete.
    c->shape_.reset(BuildShape(c->shapeType(), c->shapeKey_).release());
    c->syncedScale_ = c->transform->lossyScale();
    c->shape_->setLocalScaling(ShapeScaling(*c, c->syncedScale_));
    c->lastTrigger_ = c->isTrigger;
    c->lastLayer_ = c->gameObject->layer;

    Rigidbody* rb = c->gameObject->GetComponent<Rigidbody>();
    // A body carries one collider. If it already has one, or is not registered yet, this collider
    // stands alone; in the second case AddBody can adopt it later, so either order of registration
    // works.
    if (rb && rb->registered_ && !rb->primary_) {
        w.AttachToBody(*c, *rb);
        w.ApplyMassProperties(*rb);
        rb->syncedVersion_ = kUnsynced;
        // Pairs the body already has were judged without this collider, so they are dropped and
        // found again.
        if (rb->inDynamics_ || rb->inCollision_) w.Refilter(rb->body_.get());
        return;
    }
    c->syncedVersion_ = c->transform->version();
    w.StandAlone(*c);
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    if (!c->registered_) return;
    PhysicsWorldImpl& w = *impl_;
    // Must run while the collider still has its object: this parks it, wakes what slept on it and
    // forgets its contacts.
    if (c->live_) ColliderLive(c, false);
    if (Rigidbody* rb = c->body_) {
        rb->primary_ = nullptr;
        // The body outlives this shape, so it gets its empty shape before shape_ is freed below;
        // otherwise it would point at freed memory.
        rb->body_->setCollisionShape(rb->emptyShape_.get());
        MarkChanged(*w.dispatcher, rb->body_.get());
        rb->body_->setUserPointer(nullptr);
        if (rb->body_->getBroadphaseHandle()) {
            // Cached pairs may hold collision algorithms made for the old shape, so they go with
            // it.
            w.broadphase->getOverlappingPairCache()->cleanProxyFromPairs(
                rb->body_->getBroadphaseHandle(), w.dispatcher);
        }
        w.ApplyMassProperties(*rb);
        c->body_ = nullptr;
    }
    if (c->object_) {
        w.world->removeCollisionObject(c->object_.get());
        c->object_.reset();
    }
    c->shape_.reset();
    const int i = c->listIndex_;
    // The last entry fills the gap, so order is not kept: removing A from [A, B, C] leaves [C, B]
    // with C's index set to 0. If the collider is itself last, it is written onto itself, which is
    // why its index is reset only afterwards.
    w.colliders[static_cast<std::size_t>(i)] = w.colliders.back();
    w.colliders[static_cast<std::size_t>(i)]->listIndex_ = i;
    w.colliders.pop_back();
    c->listIndex_ = -1;
    c->registered_ = false;
}

void PhysicsWorld::AddBody(Rigidbody* rb) {
    if (rb->registered_) return;
    PhysicsWorldImpl& w = *impl_;
    rb->registered_ = true;
    rb->listIndex_ = static_cast<int>(w.bodies.size());
    w.bodies.push_back(rb);
    rb->mode_ = Rigidbody::Mode::None;
    // Adopt the first collider of the object that stands alone.
    for (const auto& comp : rb->gameObject->components()) {
        auto* c = ComponentCast<Collider>(comp.get());
        if (!c || !c->registered_ || c->body_) continue;
        const bool live = c->live_;
        // The standalone object leaves the world before the body takes the shape, or the same
        // shape would be there twice.
        if (c->object_) {
            w.world->removeCollisionObject(c->object_.get());
            c->object_.reset();
        }
        c->live_ = live;
        w.AttachToBody(*c, *rb);
        break;
    }
    w.ApplyMode(*rb);
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
    if (!rb->registered_) return;
    PhysicsWorldImpl& w = *impl_;
    PhysicsWorldImpl::LeaveLive(w.liveBodies, rb);
    // The body leaves Bullet's world before its shape is swapped and its collider gets an object
    // of its own.
    if (rb->inDynamics_) w.world->removeRigidBody(rb->body_.get());
    if (rb->inCollision_) w.world->removeCollisionObject(rb->body_.get());
    rb->inDynamics_ = rb->inCollision_ = false;
    if (Collider* c = rb->primary_) {
        // The collider stays and stands alone from now on.
        rb->primary_ = nullptr;
        rb->body_->setCollisionShape(rb->emptyShape_.get());
        MarkChanged(*w.dispatcher, rb->body_.get());
        rb->body_->setUserPointer(nullptr);
        // Cleared before StandAlone, so that ObjectOf finds the new object instead of this body.
        c->body_ = nullptr;
        w.StandAlone(*c);
    }
    const int i = rb->listIndex_;
    w.bodies[static_cast<std::size_t>(i)] = w.bodies.back();
    w.bodies[static_cast<std::size_t>(i)]->listIndex_ = i;
    w.bodies.pop_back();
    rb->listIndex_ = -1;
    rb->registered_ = false;
    rb->mode_ = Rigidbody::Mode::None;
}

void PhysicsWorld::ColliderLive(Collider* c, bool live) {
    PhysicsWorldImpl& w = *impl_;
    if (c->live_ == live) return;
    c->live_ = live;
    btCollisionObject* o = w.ObjectOf(*c);
    if (live) {
        PhysicsWorldImpl::JoinLive(w.liveColliders, c);
    } else {
        PhysicsWorldImpl::LeaveLive(w.liveColliders, c);
    }
    if (!live) {
        // Forget its contacts, so that an object reused from a pool reports its next touch.
        const std::uint32_t id = c->id_;
        std::erase_if(w.previousKeys, [id](std::uint64_t k) {
            // A pair key holds the lower id in its upper half: ids 5 and 9 give (5 << 32) | 9.
            // This collider may be either one, so both halves are compared.
            return static_cast<std::uint32_t>(k >> 32) == id || static_cast<std::uint32_t>(k) == id;
        });
        if (o) w.Park(o);
        return;
    }
    // Marks the stored version as out of date, as the transform may have moved while the collider
    // was parked.
    c->syncedVersion_ = kUnsynced;
    if (c->object_) o->setWorldTransform(ColliderPose(*c));
    if (c->body_) c->body_->syncedVersion_ = kUnsynced;
    if (o) {
        MarkChanged(*w.dispatcher, o);
        // Parking dropped the pairs and moved the bounds away, so the overlaps have to be found
        // again at the current pose.
        w.Refilter(o);
    }
}

void PhysicsWorld::BodyLive(Rigidbody* rb, bool live) {
    PhysicsWorldImpl& w = *impl_;
    if (rb->live_ == live) return;
    rb->live_ = live;
    btRigidBody* b = rb->body_.get();
    if (live) {
        PhysicsWorldImpl::JoinLive(w.liveBodies, rb);
    } else {
        PhysicsWorldImpl::LeaveLive(w.liveBodies, rb);
    }
    if (!live) {
        if (rb->inDynamics_) {
            b->forceActivationState(DISABLE_SIMULATION);
            w.world->Suspend(b);
        }
        if (rb->inDynamics_ || rb->inCollision_) w.Park(b);
        return;
    }
    rb->syncedVersion_ = kUnsynced;
    rb->lastSweptHit_ = 0;
    if (rb->inDynamics_) w.world->Resume(b);
    // Forced because Bullet's plain setter does not leave the disabled state that going out of
    // play has set.
    if (rb->mode_ == Rigidbody::Mode::Dynamic) b->forceActivationState(ACTIVE_TAG);
    if (rb->mode_ == Rigidbody::Mode::Kinematic) b->forceActivationState(DISABLE_DEACTIVATION);
    // A body whose collider is not live stays parked here; ColliderLive refilters it once that
    // collider goes live.
    if (rb->primary_ && rb->primary_->live_) {
        if (rb->transform) b->setWorldTransform(ColliderPose(*rb->primary_));
        MarkChanged(*w.dispatcher, b);
        w.Refilter(b);
    }
}

}  // namespace hf
