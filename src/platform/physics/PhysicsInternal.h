#pragma once
// Bullet objects behind PhysicsWorld; included only by the physics module's own sources.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/physics/CapsuleBoxAlgorithm.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace hf {

class Collider;
class Rigidbody;
class PhysicsWorld;

inline btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat FromBt(const btQuaternion& q) {
    return Quat{q.w(), q.x(), q.y(), q.z()};
}

inline constexpr std::uint32_t kUnsynced = 0xffffffffu;
// Every surface's friction. Bullet multiplies the two surfaces' values, so two of these meet at
// 0.6, the friction of everyday materials; the stock 0.5 each met at 0.25, and a body knocked
// down slid along the ground as if on ice for seconds.
inline constexpr float kSurfaceFriction = 0.775f;
// Contacts closer than this count as touching; Bullet keeps points a little apart too.
inline constexpr float kTouchDistance = 0.0f;
// Where objects that take no part wait, so that moving things never meet them in the broadphase.
inline const btVector3 kParkMin(1e7f, 1e7f, 1e7f);
inline const btVector3 kParkMax(1e7f + 1, 1e7f + 1, 1e7f + 1);
// Parked objects are spread along x from kParkMin, one slot of 4 units each.
inline constexpr int kParkSlots = 1 << 20;

inline std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    return a < b ? (std::uint64_t{a} << 32) | b : (std::uint64_t{b} << 32) | a;
}

inline void ShapeKey(const Collider& c, float key[4]) {
    key[0] = key[1] = key[2] = key[3] = 0;
    switch (c.shapeType()) {
        case ColliderShape::Box: {
            const Vec3& s = static_cast<const BoxCollider&>(c).size;
            key[0] = s.x, key[1] = s.y, key[2] = s.z;
            break;
        }
        case ColliderShape::Sphere:
            key[0] = static_cast<const SphereCollider&>(c).radius;
            break;
        case ColliderShape::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            key[0] = cap.radius, key[1] = cap.height;
            key[2] = static_cast<float>(std::clamp(cap.direction, 0, 2));
            break;
        }
    }
}

inline std::unique_ptr<btCollisionShape> BuildShape(ColliderShape type, const float key[4]) {
    auto pos = [](float v) { return std::max(std::abs(v), 1e-4f); };
    switch (type) {
        case ColliderShape::Box:
            return std::make_unique<btBoxShape>(
                btVector3(pos(key[0]) * 0.5f, pos(key[1]) * 0.5f, pos(key[2]) * 0.5f));
        case ColliderShape::Sphere:
            return std::make_unique<btSphereShape>(pos(key[0]));
        case ColliderShape::Capsule: {
            const float r = pos(key[0]);
            const float cylinder = std::max(key[1] - 2 * r, 0.0f);
            const int axis = static_cast<int>(key[2]);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
    }
    return std::make_unique<btSphereShape>(0.5f);
}

// Scaling as the shape type understands it: spheres and capsule radii take the largest of their
// axes, so a scaled sphere stays round.
inline btVector3 ShapeScaling(const Collider& c, const Vec3& lossy) {
    const Vec3 s = glm::abs(lossy);
    switch (c.shapeType()) {
        case ColliderShape::Box:
            return ToBt(s);
        case ColliderShape::Sphere: {
            const float m = std::max({s.x, s.y, s.z});
            return {m, m, m};
        }
        case ColliderShape::Capsule: {
            const int axis = std::clamp(static_cast<const CapsuleCollider&>(c).direction, 0, 2);
            float r = 0;
            for (int i = 0; i < 3; ++i) {
                if (i != axis) r = std::max(r, s[i]);
            }
            btVector3 out(r, r, r);
            out[axis] = s[axis];
            return out;
        }
    }
    return {1, 1, 1};
}

inline btTransform ColliderPose(const Collider& c) {
    const Transform& t = *c.transform;
    const Quat q = t.rotation();
    const Vec3 p = t.position() + q * (c.center * t.lossyScale());
    return btTransform(ToBt(q), ToBt(p));
}

inline int Depth(const Transform* t) {
    int d = 0;
    for (; t->parent(); t = t->parent()) ++d;
    return d;
}

// The collider an object stands for (null for a body without a collider).
inline Collider* ColliderOf(const btCollisionObject* o) {
    return o ? static_cast<Collider*>(o->getUserPointer()) : nullptr;
}

// Keeps the predictive-contact array's capacity between steps: the stock world clears it (and
// frees its memory) every step, so each step with a continuous body allocated again.
// A kinematic body's velocity comes from how far it moved since the last step; one that stood
// still through the last two steps (and whose velocity nobody set) keeps the velocity it has.
class HfDynamicsWorld : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // A body of an inactive object leaves the list of bodies that Bullet walks several times a
    // step (pools keep many of them), and comes back when its object does. It stays in the world
    // and the broadphase, so neither allocates.
    void Suspend(btRigidBody* b) { m_nonStaticRigidBodies.remove(b); }
    void Resume(btRigidBody* b) {
        if (m_nonStaticRigidBodies.findLinearSearch(b) == m_nonStaticRigidBodies.size())
            m_nonStaticRigidBodies.push_back(b);
    }

  protected:
    void createPredictiveContacts(btScalar timeStep) override;
    void saveKinematicState(btScalar timeStep) override;
    // The stock refresh of active objects' bounds, except that a static or kinematic object that
    // did not change since the last run hands the broadphase the bounds it already has (user
    // index 1 holds the last run that refreshed them): the broadphase still sees every active
    // object each step, as its tree upkeep expects.
    void updateAabbs() override;

  private:
    btScalar lastKinematicStep_ = 0;
};

// Static colliders sleep so that Bullet does not refresh their bounds every step (the world
// refreshes the ones that moved); a trigger must still meet them.
// Bullet moves only dynamic bodies. A pair of static or kinematic objects that neither moved nor
// changed shape since the last collision run would find the contacts it already holds, so its
// narrow phase is skipped: every change of an object's pose or shape is marked with the number
// of the collision run it comes before (see MarkChanged).
class HfDispatcher : public btCollisionDispatcher {
  public:
    explicit HfDispatcher(btCollisionConfiguration* config);
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
    // The collision run of the next step; grows after each step's run.
    int run = 1;

  private:
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);
};

// The object's pose, shape or scaling changed since the last collision run (which also ends a
// kinematic body's run of still steps).
inline void MarkChanged(const HfDispatcher& d, btCollisionObject* o) {
    o->setUserIndex2(d.run);
    o->setUserIndex3(-1);
}

// A trigger takes part in contacts without being pushed.
inline void SetTriggerFlag(btCollisionObject* o, bool trigger) {
    const int f = o->getCollisionFlags();
    o->setCollisionFlags(trigger ? f | btCollisionObject::CF_NO_CONTACT_RESPONSE
                                 : f & ~btCollisionObject::CF_NO_CONTACT_RESPONSE);
}

class PhysicsWorldImpl;

class PairFilter : public btOverlapFilterCallback {
  public:
    explicit PairFilter(PhysicsWorldImpl& w) : world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    PhysicsWorldImpl& world;
};

struct ContactEvent {
    std::uint64_t key = 0;
    Collider* a = nullptr;  // lower id
    Collider* b = nullptr;
    bool trigger = false;
    Vec3 velocityA{0, 0, 0};
    Vec3 velocityB{0, 0, 0};
    int contactCount = 0;
    ContactPoint contacts[Collision::kMaxContacts];  // normals point from b towards a
};

class PhysicsWorldImpl {
  public:
    PhysicsWorldImpl();
    ~PhysicsWorldImpl();

    bool LayersCollide(int a, int b) const { return (ignore[a & 31] & (1u << (b & 31))) == 0; }
    // Whether two colliders may ever form a contact pair.
    bool PairMatters(const Collider& a, const Collider& b) const;
    // Drops every pair of the object and lets the broadphase find its overlaps again, after a
    // change that the pair filter judges (enabled, trigger, layer, body mode).
    void Refilter(btCollisionObject* o);
    // Takes the object out of the broadphase's way (pairs dropped, bounds far away).
    void Park(btCollisionObject* o);
    // Wakes the sleeping bodies whose bounds meet the proxy's.
    void WakeNeighbours(btBroadphaseProxy* proxy);
    // Whether a query or sweep may report this collider.
    bool QueryAccepts(const Collider* c, int layerMask, bool hitTriggers) const;
    // Whether the sweep of `self` may stop at `other`.
    bool SweepAccepts(const Collider& self, const Rigidbody& body, const Collider* other) const;

    // Registration parts: the collider becomes a static object of its own (parked while not
    // live), or the shape of the body on its game object.
    void StandAlone(Collider& c);
    void AttachToBody(Collider& c, Rigidbody& rb);

    // Step parts.
    void SyncBody(Rigidbody& rb, float dt);
    void SyncCollider(Collider& c);
    void ApplyMode(Rigidbody& rb);
    void ApplyMassProperties(Rigidbody& rb);
    void Sweep(Rigidbody& rb, float dt);
    void WriteBack(float dt);
    // Counts the time a sleeping-allowed body has spent slow; true once it may sleep.
    bool RestedLongEnough(Rigidbody& rb, float dt) const;
    void CollectContacts();
    void Deliver();
    btCollisionObject* ObjectOf(Collider& c) const;
    // Adds to or takes from a list of live items that remember their place in it.
    template <class T>
    static void JoinLive(std::vector<T*>& list, T* item) {
        if (item->liveIndex_ >= 0) return;
        item->liveIndex_ = static_cast<int>(list.size());
        list.push_back(item);
    }
    template <class T>
    static void LeaveLive(std::vector<T*>& list, T* item) {
        const int i = item->liveIndex_;
        if (i < 0) return;
        list[static_cast<std::size_t>(i)] = list.back();
        list[static_cast<std::size_t>(i)]->liveIndex_ = i;
        list.pop_back();
        item->liveIndex_ = -1;
    }

    btDefaultCollisionConfiguration* config = nullptr;
    HfDispatcher* dispatcher = nullptr;
    btDbvtBroadphase* broadphase = nullptr;
    btSequentialImpulseConstraintSolver* solver = nullptr;
    HfDynamicsWorld* world = nullptr;
    CapsuleBoxAlgorithm::CreateFunc capsuleBox;
    CapsuleBoxAlgorithm::CreateFunc boxCapsule;
    PairFilter filter{*this};
    btVector3 gravity{0, -9.81f, 0};
    // A loose part that slipped through the floor would fall (and be simulated) for ever.
    float fallLimit = -100.0f;

    std::uint32_t ignore[32] = {};
    std::vector<Collider*> colliders;  // registered standalone and body colliders
    std::vector<Rigidbody*> bodies;
    // The live ones, which each step visits (pools hold many more that wait).
    std::vector<Collider*> liveColliders;
    std::vector<Rigidbody*> liveBodies;
    std::vector<Rigidbody*> writeOrder;
    std::vector<std::pair<int, Rigidbody*>> depthScratch;
    std::vector<ContactEvent> current;
    std::vector<std::uint64_t> previousKeys;
    std::vector<std::uint64_t> currentKeys;
    std::vector<Collider*> queryScratch;
    btSphereShape sweepSphere{0.05f};
    std::uint32_t gravityVersion = 0;
};

}  // namespace hf
