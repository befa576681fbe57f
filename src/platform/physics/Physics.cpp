// The static facade and the world's queries.
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace hf {

namespace {

PhysicsWorld& World() {
    return Engine::current().Service<PhysicsWorld>();
}

// Rays longer than this are cut: Bullet's tree walk works on finite segments.
constexpr float kMaxQueryDistance = 1e5f;

// Adds the layer and trigger filter to any of Bullet's result callbacks. Bullet asks
// needsCollision for each candidate before testing its shape, so a rejected collider neither shows
// up as a hit nor hides one behind it.
template <class Base>
struct QueryCallback : Base {
    template <class... A>
    QueryCallback(const PhysicsWorldImpl& w, int m, bool t, A&&... a)
        : Base(std::forward<A>(a)...), world(w), mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // A body without a collider has a null user pointer, which QueryAccepts turns down.
        return world.QueryAccepts(
            ColliderOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), mask, triggers);
    }
    const PhysicsWorldImpl& world;
    int mask;
    bool triggers;
};

struct OverlapCallback : QueryCallback<btCollisionWorld::ContactResultCallback> {
    using QueryCallback::QueryCallback;
    // Bullet calls this once per contact point, so one collider can arrive several times; the
    // search keeps it in the list once. The return value is not used to stop early.
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // A positive distance is a gap: Bullet also reports points that are near but not touching.
        if (cp.getDistance() > 0) return 0;
        // The probe may come as either of the two objects, so the other one is picked by comparing
        // pointers.
        const btCollisionObject* o =
            w0->getCollisionObject() == probe ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = ColliderOf(o);
        if (c && std::find(found->begin(), found->end(), c) == found->end()) found->push_back(c);
        return 0;
    }
    const btCollisionObject* probe = nullptr;
    std::vector<Collider*>* found = nullptr;
};

void FillHit(RaycastHit& hit, const btCollisionObject* o, const btVector3& point,
             const btVector3& normal, float distance) {
    hit.collider = ColliderOf(o);
    hit.point = FromBt(point);
    // A normal of almost zero length is passed on as it is, since normalizing it would divide by
    // nearly zero.
    hit.normal = FromBt(normal.fuzzyZero() ? normal : normal.normalized());
    hit.distance = distance;
}

}  // namespace

bool PhysicsWorldImpl::QueryAccepts(const Collider* c, int layerMask, bool hitTriggers) const {
    // A collider that shapes a body counts only while both are live; either one going out parks
    // the shared Bullet object.
    if (!c || !c->live_ || (c->body_ && !c->body_->live_)) return false;
    if (!hitTriggers && c->isTrigger) return false;
    const int layer = c->gameObject ? c->gameObject->layer : 0;
    // Masking with 31 keeps the shift in range, and the unsigned types make bit 31 usable. Layer 3
    // gives bit 8, so a mask of 8 or -1 accepts it and a mask of 4 does not.
    return (static_cast<std::uint32_t>(layerMask) & (1u << (layer & 31))) != 0;
}

int PhysicsWorld::OverlapSphere(const Vec3& center, float radius, std::span<Collider*> results,
                                int layerMask, QueryTriggerInteraction triggers) {
    // Written as a negated comparison so that a NaN radius is refused along with negative ones. A
    // radius of zero is allowed and raised to 1e-4 below.
    if (results.empty() || !(radius >= 0)) return 0;
    PhysicsWorldImpl& w = *impl_;
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe is never added to the world; contactTest only needs its shape and transform, so
    // both can live on the stack.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback cb(w, layerMask, triggers == QueryTriggerInteraction::Collide);
    cb.probe = &probe;
    // The scratch list belongs to the world and keeps its capacity between queries. Each query
    // must clear it first, and two queries on one world must not overlap in time.
    w.queryScratch.clear();
    cb.found = &w.queryScratch;
    w.world->contactTest(&probe, cb);
    // The broadphase's order depends on the tree's history; ids give the same answer every run.
    std::sort(w.queryScratch.begin(), w.queryScratch.end(),
              [](const Collider* a, const Collider* b) { return a->id() < b->id(); });
    // Cutting to the caller's span comes after sorting, so a short span gets the lowest ids: with
    // 10 colliders found and room for 4, the first 4 by id are written.
    const std::size_t n = std::min(results.size(), w.queryScratch.size());
    std::copy_n(w.queryScratch.begin(), n, results.begin());
    return static_cast<int>(n);
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                           RaycastHit& hit, int layerMask, QueryTriggerInteraction triggers) {
    const float len = glm::length(direction);
    // Refuses a zero direction, which cannot be normalized, and also NaN in the length or
    // distance, as every comparison with NaN is false.
    if (!(len > 0) || !(maxDistance > 0)) return false;
    // This also turns the default infinite distance into a finite one, without which the end point
    // below would not be a usable number.
    const float dist = std::min(maxDistance, kMaxQueryDistance);
    const btVector3 from = ToBt(origin);
    // Dividing by the length makes the distance independent of the direction's scale: direction
    // (0, 0, 4) with distance 10 ends 10 units ahead, not 40.
    const btVector3 to = ToBt(origin + direction / len * dist);
    QueryCallback<btCollisionWorld::ClosestRayResultCallback> cb(
        *impl_, layerMask, triggers == QueryTriggerInteraction::Collide, from, to);
    impl_->world->rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    // The fraction runs from 0 to 1 along the segment, so 0.25 of a 10 unit ray is a distance of
    // 2.5. On a miss the caller's hit is left untouched.
    FillHit(hit, cb.m_collisionObject, cb.m_hitPointWorld, cb.m_hitNormalWorld,
            cb.m_closestHitFraction * dist);
    return true;
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                              float maxDistance, RaycastHit& hit, int layerMask,
                              QueryTriggerInteraction triggers) {
    const float len = glm::length(direction);
    // Unlike OverlapSphere, a zero radius is refused here rather than raised to a minimum.
    if (!(len > 0) || !(maxDistance > 0) || !(radius > 0)) return false;
    const float dist = std::min(maxDistance, kMaxQueryDistance);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + direction / len * dist);
    btSphereShape sphere(radius);
    QueryCallback<btCollisionWorld::ClosestConvexResultCallback> cb(
        *impl_, layerMask, triggers == QueryTriggerInteraction::Collide, from, to);
    const btQuaternion id = btQuaternion::getIdentity();
    // Both ends share the identity rotation, so the sphere is moved in a straight line without
    // turning.
    impl_->world->convexSweepTest(&sphere, btTransform(id, from), btTransform(id, to), cb);
    if (!cb.hasHit()) return false;
    FillHit(hit, cb.m_hitCollisionObject, cb.m_hitPointWorld, cb.m_hitNormalWorld,
            cb.m_closestHitFraction * dist);
    return true;
}

// ---- facade ----

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    return collider ? collider->transform : nullptr;
}

int Physics::OverlapSphere(const Vec3& center, float radius, std::span<Collider*> results,
                           int layerMask, QueryTriggerInteraction triggers) {
    return World().OverlapSphere(center, radius, results, layerMask, triggers);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                      int layerMask, QueryTriggerInteraction triggers) {
    return World().Raycast(origin, direction, maxDistance, hit, layerMask, triggers);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask) {
    RaycastHit hit;
    // Runs the same closest-hit search and drops the details. Triggers count as hits here, and
    // this overload gives no way to ignore them.
    return World().Raycast(origin, direction, maxDistance, hit, layerMask,
                           QueryTriggerInteraction::Collide);
}

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                         RaycastHit& hit, int layerMask, QueryTriggerInteraction triggers) {
    return World().SphereCast(origin, radius, direction, maxDistance, hit, layerMask, triggers);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    World().IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    return World().GetIgnoreLayerCollision(a, b);
}

Vec3 Physics::gravity() {
    return World().gravity();
}

void Physics::SetGravity(const Vec3& g) {
    World().SetGravity(g);
}

}  // namespace hf
