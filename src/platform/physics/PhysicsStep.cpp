// The fixed step: sync, sweeps, Bullet, write-back, contact callbacks.
#include <algorithm>
#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace hf {

namespace {

// Reduces a collider to the radius of a ball for its sweep. Spheres and capsules take the largest
// absolute scale, and a capsule's length plays no part. A box takes its smallest half extent, so a
// size of (0.1, 0.1, 2) at scale 1 sweeps as a ball of radius 0.05. Sweep turns anything under
// kRayRadius into a ray.
float SweepRadius(const Collider& c) {
    const Vec3 s = glm::abs(c.transform->lossyScale());
    const float m = std::max({s.x, s.y, s.z});
    switch (c.shapeType()) {
        case ColliderShape::Sphere:
            return static_cast<const SphereCollider&>(c).radius * m;
        case ColliderShape::Capsule:
            return static_cast<const CapsuleCollider&>(c).radius * m;
        case ColliderShape::Box: {
            const Vec3 h = static_cast<const BoxCollider&>(c).size * s * 0.5f;
            return std::min({h.x, h.y, h.z});
        }
    }
    return 0;
}

// Below this a sweep is a ray: cheaper, and a thin bullet loses nothing by it.
constexpr float kRayRadius = 0.02f;
// A sweep starts this far behind the body: a segment that ended a hair short of a surface would
// otherwise start the next one inside the surface's margin, where a cast finds nothing, and a hit
// box moving against the bullet gets this much slack. Not after a placement, so that a shot never
// hits the gun that fired it.
constexpr float kSweepBackoff = 0.05f;

// Adds the game's own filter to one of Bullet's closest-hit callbacks, given as Base. It holds
// references only, so it must not outlive the cast it is made for.
template <class Base>
struct SweepCallback : Base {
    template <class... A>
    SweepCallback(const PhysicsWorldImpl& w, const Collider& s, const Rigidbody& b, A&&... a)
        : Base(std::forward<A>(a)...), world(w), self(s), body(b) {}
    // Base's version is not called, so Bullet's filter groups and masks have no say here:
    // SweepAccepts alone decides.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return world.SweepAccepts(
            self, body, ColliderOf(static_cast<btCollisionObject*>(proxy->m_clientObject)));
    }
    const PhysicsWorldImpl& world;
    const Collider& self;
    const Rigidbody& body;
};

}  // namespace

// Decides whether a sweep of self may stop at other. It reads the layer and trigger flag cached by
// SyncCollider, not the components' current values, so colliders must be synced before bodies are
// swept. Triggers are refused, which means a sweep yields collision events only.
bool PhysicsWorldImpl::SweepAccepts(const Collider& self, const Rigidbody& body,
                                    const Collider* other) const {
    if (!other || other == &self || !other->live_ || other->lastTrigger_) return false;
    const Rigidbody* ob = other->body_;
    if (ob && !ob->live_) return false;
    // A sweep leaves the body at the surface it hit with its velocity unchanged. Skipping that
    // collider lets the next sweep carry on instead of hitting it again at once. Only the latest
    // hit is remembered.
    if (other->id_ == body.lastSweptHit_) return false;
    // Projectiles pass through each other, except one that can be shot down.
    if (ob && ob->mode_ == Rigidbody::Mode::Swept && (!ob->sweepTarget || body.sweepTarget))
        return false;
    if (!LayersCollide(self.lastLayer_, other->lastLayer_)) return false;
    if (self.transform->IsChildOf(other->transform) || other->transform->IsChildOf(self.transform))
        return false;
    return true;
}

// Brings the Bullet side of a collider up to date by comparing it with the values cached last
// time: first the shape, then scale and pose, then trigger flag and layer. An unchanged collider
// costs only the comparisons.
void PhysicsWorldImpl::SyncCollider(Collider& c) {
    float key[4];
    ShapeKey(c, key);
    btCollisionObject* o = ObjectOf(c);
    bool rebuilt = false;
    // Bit for bit on purpose: a key that differs only in the sign of a zero costs a rebuild.
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
    if (std::memcmp(key, c.shapeKey_, sizeof key) != 0) {
        std::memcpy(c.shapeKey_, key, sizeof key);
        BulletPtr<btCollisionShape> shape(BuildShape(c.shapeType(), key).release());
        // The object gets the new shape before c.shape_ is reassigned below, as that assignment
        // lets go of the old shape, which Bullet must no longer point to by then.
        if (o) {
            o->setCollisionShape(shape.get());
            MarkChanged(*dispatcher, o);
        }
        c.shape_ = std::move(shape);
        // A new shape carries no scaling yet. Zeroing the cached scale makes any non-zero scale
        // count as changed in the block below.
        c.syncedScale_ = Vec3{0, 0, 0};
        rebuilt = true;
    }
    const std::uint32_t version = c.transform->version();
    if (rebuilt || version != c.syncedVersion_) {
        const Vec3 scale = c.transform->lossyScale();
        if (scale != c.syncedScale_) {
            c.shape_->setLocalScaling(ShapeScaling(c, scale));
            c.syncedScale_ = scale;
            if (o) MarkChanged(*dispatcher, o);
            // The body's mass properties depend on the size of its shape, so a new scale means
            // working them out again.
            if (c.body_) ApplyMassProperties(*c.body_);
        }
        if (c.object_) {
            c.object_->setWorldTransform(ColliderPose(c));
            MarkChanged(*dispatcher, c.object_.get());
            // Sweeps query the broadphase before stepSimulation runs, so the bounds have to be
            // refreshed here for a moved collider to be found at its new place in this step.
            world->updateSingleAabb(c.object_.get());
        }
        c.syncedVersion_ = version;
    }
    const bool trigger = c.isTrigger;
    const int layer = c.gameObject->layer;
    if (rebuilt || trigger != c.lastTrigger_ || layer != c.lastLayer_) {
        // Stored before Refilter, because the pair filter (PairMatters) reads these cached values
        // when pairs are looked for again.
        c.lastTrigger_ = trigger;
        c.lastLayer_ = layer;
        if (o) {
            SetTriggerFlag(o, trigger);
            Refilter(o);
        }
    }
}

// Pushes changed settings and placements into the Bullet body. A transform version that differs
// from syncedVersion_ means something other than physics moved the object, since WriteBack and
// Sweep record the version after their own moves.
void PhysicsWorldImpl::SyncBody(Rigidbody& rb, float dt) {
    (void)dt;
    ApplyMode(rb);
    btRigidBody* b = rb.body_.get();
    if (rb.mass != rb.lastMass_ || rb.drag != rb.lastDrag_ ||
        rb.angularDrag != rb.lastAngularDrag_ || rb.constraints != rb.lastConstraints_ ||
        rb.collisionDetectionMode != rb.lastCcd_) {
        ApplyMassProperties(rb);
    }
    // SetGravity inverts lastGravity_ on purpose, so that this test fails and the new gravity is
    // applied. Swept bodies add gravity themselves in Sweep.
    if (rb.mode_ == Rigidbody::Mode::Dynamic && rb.useGravity != rb.lastGravity_) {
        b->setGravity(rb.useGravity ? gravity : btVector3(0, 0, 0));
        rb.lastGravity_ = rb.useGravity;
    }
    // A queued move goes through the transform, which the version check below then picks up like
    // any other placement. If only one half was queued, the other keeps its current value.
    if (rb.hasMovePosition_ || rb.hasMoveRotation_) {
        rb.transform->SetPositionAndRotation(
            rb.hasMovePosition_ ? rb.movePosition_ : rb.transform->position(),
            rb.hasMoveRotation_ ? rb.moveRotation_ : rb.transform->rotation());
        rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
    }
    const std::uint32_t version = rb.transform->version();
    if (version == rb.syncedVersion_) return;
    // With a primary collider, the body's origin is that collider's pose, not the transform's.
    // WriteBack takes the offset off again.
    const btTransform pose =
        rb.primary_ ? ColliderPose(*rb.primary_)
                    : btTransform(ToBt(rb.transform->rotation()), ToBt(rb.transform->position()));
    b->setWorldTransform(pose);
    MarkChanged(*dispatcher, b);
    switch (rb.mode_) {
        case Rigidbody::Mode::Dynamic:
            // Both poses are set so that the jump is not read as motion, and the body is woken
            // because Bullet does not simulate a sleeping one.
            b->setInterpolationWorldTransform(pose);
            b->activate(true);
            break;
        case Rigidbody::Mode::Swept:
            rb.lastSweptHit_ = 0;  // placed anew (a pool spawn): it starts clean
            // Makes the next sweep start exactly at the body, without kSweepBackoff.
            rb.sweptPlaced_ = true;
            if (rb.inCollision_) world->updateSingleAabb(b);
            break;
        // A kinematic body keeps its old interpolation pose: saveKinematicState compares the two
        // poses to work out its velocity.
        default:
            break;
    }
    rb.syncedVersion_ = version;
}

// Moves a swept body without Bullet's solver: it integrates velocity, casts along the path, stops
// at the nearest accepted hit and queues a contact event for Deliver.
void PhysicsWorldImpl::Sweep(Rigidbody& rb, float dt) {
    Vec3 v = rb.sweptVelocity_;
    if (rb.useGravity) v += FromBt(gravity) * dt;
    // The clamp keeps strong drag from reversing the motion. At dt 0.02, drag 20 leaves 0.6 of the
    // velocity, while drag 60 would give -0.2 and is held at 0.
    if (rb.drag > 0) v *= std::max(0.0f, 1.0f - rb.drag * dt);
    rb.sweptVelocity_ = v;
    const Vec3 delta = v * dt;
    // Also protects the divisions by length below. sweptPlaced_ stays set, so a body placed at
    // rest still gets its clean start once it moves.
    if (delta == Vec3{0, 0, 0}) return;
    Transform& t = *rb.transform;
    const Vec3 p0 = t.position();
    float fraction = 1;
    Collider* self = rb.primary_;
    if (self && self->live_) {
        const btTransform start = ColliderPose(*self);
        const float length = glm::length(delta);
        const float back = rb.sweptPlaced_ ? 0.0f : kSweepBackoff;
        const btVector3 to = start.getOrigin() + ToBt(delta);
        const btVector3 from = start.getOrigin() - ToBt(delta * (back / length));
        const float radius = SweepRadius(*self);
        const Collider* hit = nullptr;
        btVector3 point, normal;
        if (radius < kRayRadius) {
            SweepCallback<btCollisionWorld::ClosestRayResultCallback> cb(*this, *self, rb, from,
                                                                         to);
            world->rayTest(from, to, cb);
            if (cb.hasHit()) {
                hit = ColliderOf(cb.m_collisionObject);
                // The cast covers back + length, so its fraction is converted to one of delta.
                // With length 1 and back 0.05, a hit at 0.5 lies 0.525 along the cast, which is
                // 0.475 of delta. A hit within the back-off comes out negative and is clamped to 0
                // when the body is moved.
                fraction = cb.m_closestHitFraction * (1 + back / length) - back / length;
                point = cb.m_hitPointWorld;
                normal = cb.m_hitNormalWorld;
            }
        } else {
            sweepSphere.setUnscaledRadius(radius);
            SweepCallback<btCollisionWorld::ClosestConvexResultCallback> cb(*this, *self, rb, from,
                                                                            to);
            world->convexSweepTest(&sweepSphere, btTransform(start.getBasis(), from),
                                   btTransform(start.getBasis(), to), cb);
            if (cb.hasHit()) {
                hit = ColliderOf(cb.m_hitCollisionObject);
                fraction = cb.m_closestHitFraction * (1 + back / length) - back / length;
                point = cb.m_hitPointWorld;
                normal = cb.m_hitNormalWorld;
            }
        }
        if (hit) {
            rb.lastSweptHit_ = hit->id_;
            ContactEvent e;
            // Events are ordered by id, a being the lower one, so a pair has the same key
            // whichever side reports it.
            e.key = PairKey(self->id_, hit->id_);
            const bool selfFirst = self->id_ < hit->id_;
            e.a = selfFirst ? self : const_cast<Collider*>(hit);
            e.b = selfFirst ? const_cast<Collider*>(hit) : self;
            const Vec3 otherVelocity = hit->body_ ? hit->body_->velocity() : Vec3{0, 0, 0};
            e.velocityA = selfFirst ? v : otherVelocity;
            e.velocityB = selfFirst ? otherVelocity : v;
            e.contactCount = 1;
            e.contacts[0].point = FromBt(point);
            // The hit normal points from the other collider towards the sweeping one.
            e.contacts[0].normal = selfFirst ? FromBt(normal) : -FromBt(normal);
            current.push_back(e);
        }
    }
    rb.sweptPlaced_ = false;
    t.SetPosition(p0 + delta * std::max(fraction, 0.0f));
    rb.body_->setWorldTransform(self ? ColliderPose(*self)
                                     : btTransform(ToBt(t.rotation()), ToBt(t.position())));
    MarkChanged(*dispatcher, rb.body_.get());
    if (rb.inCollision_) world->updateSingleAabb(rb.body_.get());
    // Marks this move as physics' own. Otherwise the next SyncBody would take it for a placement
    // and clear lastSweptHit_.
    rb.syncedVersion_ = t.version();
}

// Adds up the time a body has stayed below its sleepSpeed. One faster step starts the count again,
// and a sleepSpeed of zero or less turns this off.
bool PhysicsWorldImpl::RestedLongEnough(Rigidbody& rb, float dt) const {
    if (!(rb.sleepSpeed > 0) || !(dt > 0)) return false;
    const btRigidBody& b = *rb.body_;
    btVector3 centre;
    btScalar radius = 0;
    b.getCollisionShape()->getBoundingSphere(centre, radius);
    // Spin counts as speed at the rim: 0.1 linear plus 0.5 rad/s at radius 0.4 gives 0.3.
    const float fastest = b.getLinearVelocity().length() + b.getAngularVelocity().length() * radius;
    if (fastest >= rb.sleepSpeed) {
        rb.slowFor_ = 0;
        return false;
    }
    rb.slowFor_ += dt;
    return rb.slowFor_ >= Rigidbody::kSleepDelay;
}

// Copies the poses of the active dynamic bodies to their transforms, after putting to sleep those
// that fell too far or have rested long enough.
void PhysicsWorldImpl::WriteBack(float dt) {
    depthScratch.clear();
    for (Rigidbody* rb : liveBodies) {
        if (rb->live_ && rb->mode_ == Rigidbody::Mode::Dynamic && rb->body_->isActive()) {
            btRigidBody* b = rb->body_.get();
            if (b->getWorldTransform().getOrigin().y() < fallLimit || RestedLongEnough(*rb, dt)) {
                // Out of the world, or lying still: it stops where it is, at rest, and costs
                // nothing more.
                b->setLinearVelocity(btVector3(0, 0, 0));
                b->setAngularVelocity(btVector3(0, 0, 0));
                b->forceActivationState(ISLAND_SLEEPING);
                rb->slowFor_ = 0;
            }
            // Bodies just put to sleep are included, so their final pose is still written. The key
            // sorts by depth, then by list index: depth 2 and index 5 give 131077. This holds
            // while indices stay below 65536.
            depthScratch.emplace_back(Depth(rb->transform) * 65536 + rb->listIndex_, rb);
        }
    }
    // Parents first, so that a child's world pose is set against its parent's final one.
    std::sort(depthScratch.begin(), depthScratch.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [order, rb] : depthScratch) {
        const btTransform& pose = rb->body_->getWorldTransform();
        const Quat q = FromBt(pose.getRotation());
        Vec3 p = FromBt(pose.getOrigin());
        // Undoes the collider's centre offset. With centre (0, 1, 0), scale 2 and no rotation, a
        // body at height 5 puts its transform at height 3.
        if (rb->primary_) p -= q * (rb->primary_->center * rb->transform->lossyScale());
        rb->transform->SetPositionAndRotation(p, q);
    }
    // Versions are read only after the whole batch is placed, so that no change made by these
    // writes looks like a placement to the next SyncBody.
    for (auto& [order, rb] : depthScratch) rb->syncedVersion_ = rb->transform->version();
}

// Turns Bullet's manifolds into contact events in the same form as those from Sweep. A pair that
// stays in touch is collected every step; Deliver sorts out which ones are new.
void PhysicsWorldImpl::CollectContacts() {
    const int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        Collider* c0 = ColliderOf(m->getBody0());
        Collider* c1 = ColliderOf(m->getBody1());
        if (!c0 || !c1 || !PairMatters(*c0, *c1)) continue;
        const bool zeroFirst = c0->id_ < c1->id_;
        ContactEvent e;
        e.key = PairKey(c0->id_, c1->id_);
        e.a = zeroFirst ? c0 : c1;
        e.b = zeroFirst ? c1 : c0;
        for (int j = 0; j < m->getNumContacts() && e.contactCount < Collision::kMaxContacts; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // Bullet also keeps points for shapes that are close but still apart. These are
            // dropped, and a manifold left with no points gives no event.
            if (pt.getDistance() > kTouchDistance) continue;
            ContactPoint& cp = e.contacts[e.contactCount++];
            cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            // Bullet's normal points from body 1 towards body 0.
            cp.normal = zeroFirst ? FromBt(pt.m_normalWorldOnB) : -FromBt(pt.m_normalWorldOnB);
            cp.separation = pt.getDistance();
        }
        if (e.contactCount == 0) continue;
        e.trigger = c0->lastTrigger_ || c1->lastTrigger_;
        e.velocityA = e.a->body_ ? e.a->body_->velocity() : Vec3{0, 0, 0};
        e.velocityB = e.b->body_ ? e.b->body_->velocity() : Vec3{0, 0, 0};
        current.push_back(e);
    }
}

namespace {

// Calls fn on each active component of the receiver's object, or on none if the object is inactive
// or the collider has left the world.
template <class Fn>
void SendToComponents(Collider& receiver, Fn&& fn) {
    GameObject* go = receiver.gameObject;
    if (!go || !go->activeInHierarchy() || !receiver.inWorld()) return;
    const auto& comps = go->components();
    // Goes by index and reads the size anew each time, because a callback may add components to
    // this same list.
    for (std::size_t i = 0; i < comps.size(); ++i) {
        Component* k = comps[i].get();
        if (k->isActiveAndEnabled()) fn(*k);
    }
}

// Builds one side's view of an event. The velocity is the other's minus the receiver's: if a moves
// at 10 along x and b is still, a sees -10 and b sees 10. Normals are stored pointing towards a
// and flipped for b, so each receiver sees them pointing at itself.
Collision MakeCollision(const ContactEvent& e, bool forA) {
    Collision col;
    Collider* other = forA ? e.b : e.a;
    col.collider = other;
    col.gameObject = other->gameObject;
    col.transform = other->transform;
    col.rigidbody = other->attachedRigidbody();
    col.relativeVelocity = forA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
    col.contactCount = e.contactCount;
    for (int i = 0; i < e.contactCount; ++i) {
        col.contacts[i] = e.contacts[i];
        if (!forA) col.contacts[i].normal = -col.contacts[i].normal;
    }
    return col;
}

}  // namespace

// Reports the pairs that began touching in this step. With previous keys {3, 5} and current {3, 4,
// 4, 7}, it sends 4 and 7 and keeps {3, 4, 7} for next time. Key 5 drops out silently, so it
// counts as new if it touches again.
void PhysicsWorldImpl::Deliver() {
    std::sort(current.begin(), current.end(),
              [](const ContactEvent& x, const ContactEvent& y) { return x.key < y.key; });
    currentKeys.clear();
    // previousKeys is sorted; a pair is new when it was not touching after the last step.
    std::size_t p = 0;
    std::size_t fresh = 0;
    for (std::size_t i = 0; i < current.size(); ++i) {
        const std::uint64_t k = current[i].key;
        // One pair can have several events, such as from two manifolds. After the sort they are
        // neighbours, and the first one stands for all.
        if (!currentKeys.empty() && currentKeys.back() == k) continue;
        currentKeys.push_back(k);
        while (p < previousKeys.size() && previousKeys[p] < k) ++p;
        // The key was already added above, so a lasting touch stays known without being sent
        // again.
        if (p < previousKeys.size() && previousKeys[p] == k) continue;
        current[fresh++] = current[i];
    }
    current.resize(fresh);
    previousKeys.swap(currentKeys);
    for (std::size_t i = 0; i < current.size(); ++i) {
        // This reference and its collider pointers are used across callbacks, so current must not
        // change size, nor the colliders be freed, until both sides have been told.
        const ContactEvent& e = current[i];
        if (e.trigger) {
            SendToComponents(*e.a, [&](Component& k) { k.OnTriggerEnter(*e.b); });
            SendToComponents(*e.b, [&](Component& k) { k.OnTriggerEnter(*e.a); });
        } else {
            const Collision forA = MakeCollision(e, true);
            SendToComponents(*e.a, [&](Component& k) { k.OnCollisionEnter(forA); });
            const Collision forB = MakeCollision(e, false);
            SendToComponents(*e.b, [&](Component& k) { k.OnCollisionEnter(forB); });
        }
    }
    current.clear();
}

// Runs one fixed step. Colliders are synced before bodies and both before the sweeps, which
// therefore meet this step's placements but not yet its Bullet motion. Poses are written back
// before Deliver, so callbacks see the final positions.
void PhysicsWorld::Step(float dt) {
    PhysicsWorldImpl& w = *impl_;
    ++steps_;
    w.current.clear();
    for (std::size_t i = 0; i < w.liveColliders.size(); ++i) w.SyncCollider(*w.liveColliders[i]);
    for (std::size_t i = 0; i < w.liveBodies.size(); ++i) w.SyncBody(*w.liveBodies[i], dt);
    for (std::size_t i = 0; i < w.liveBodies.size(); ++i) {
        Rigidbody& rb = *w.liveBodies[i];
        if (rb.live_ && rb.mode_ == Rigidbody::Mode::Swept) w.Sweep(rb, dt);
    }
    // With dt at zero the simulation is skipped, but placements are still synced and contacts
    // still gathered.
    if (dt > 0) {
        // Zero substeps makes Bullet take a single step of exactly dt, with no time accumulator of
        // its own.
        w.world->stepSimulation(dt, 0, dt);
        // Advances only after a real step; the Bullet overrides compare their stamps with run to
        // tell what has changed since the last one.
        ++w.dispatcher->run;
    }
    w.WriteBack(dt);
    w.CollectContacts();
    w.Deliver();
}

}  // namespace hf
