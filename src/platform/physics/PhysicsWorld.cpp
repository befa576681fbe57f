#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/Rigidbody.h"

namespace hf {

namespace {
constexpr int kSolverIterations = 4;
constexpr float kBroadphasePrediction = 2.0f;
}  // namespace

// ---- Bullet overrides ----

void HfDynamicsWorld::createPredictiveContacts(btScalar timeStep) {
    for (int i = 0; i < m_predictiveManifolds.size(); ++i) {
        m_dispatcher1->releaseManifold(m_predictiveManifolds[i]);
    }
    m_predictiveManifolds.resizeNoInitialize(0);
    if (m_nonStaticRigidBodies.size() > 0) {
        createPredictiveContactsInternal(&m_nonStaticRigidBodies[0], m_nonStaticRigidBodies.size(),
                                         timeStep);
    }
}

void HfDynamicsWorld::saveKinematicState(btScalar timeStep) {
    // The stock loop, with the still bodies left out. A body's user index 3 holds the last step
    // whose velocity was worked out from two equal poses (or kept because of them).
    const int run = static_cast<HfDispatcher*>(m_dispatcher1)->run;
    const bool sameStep = timeStep == lastKinematicStep_;
    lastKinematicStep_ = timeStep;
    // Kinematic bodies are rigid bodies that are not static: the short list, not every object.
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        // Parked bodies (their objects are inactive) are not simulated at all.
        if (body->getActivationState() == ISLAND_SLEEPING ||
            body->getActivationState() == DISABLE_SIMULATION || !body->isKinematicObject())
            continue;
        // Still through the last step, and not placed since (a placement clears user index 3):
        // the same pose as then.
        if (sameStep && body->getUserIndex3() == run - 1 &&
            body->getLinearVelocity() == body->getInterpolationLinearVelocity() &&
            body->getAngularVelocity() == body->getInterpolationAngularVelocity()) {
            body->setUserIndex3(run);  // the same inputs as last step: the same velocities
            continue;
        }
        // Bit for bit on purpose: the same transform as the last step, whatever its values.
        // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
        const bool still = std::memcmp(&body->getInterpolationWorldTransform(),
                                       &body->getWorldTransform(), sizeof(btTransform)) == 0;
        body->saveKinematicState(timeStep);
        body->setUserIndex3(still && timeStep != 0 ? run : -1);
    }
}

void HfDynamicsWorld::updateAabbs() {
    const int run = static_cast<HfDispatcher*>(m_dispatcher1)->run;
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* o = m_collisionObjects[i];
        if (!m_forceUpdateAllAabbs && !o->isActive()) continue;
        btBroadphaseProxy* proxy = o->getBroadphaseHandle();
        if (proxy && o->isStaticOrKinematicObject() && o->getUserIndex2() < run &&
            o->getUserIndex() == run - 1) {
            // Unchanged since the last step: the broadphase is not told, so that after a while
            // it files the object with the ones that never move and stops testing it against
            // them.
        } else {
            updateSingleAabb(o);
        }
        o->setUserIndex(run);
    }
}

HfDispatcher::HfDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
    setNearCallback(&HfDispatcher::NearCallback);
}

void HfDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                const btDispatcherInfo& info) {
    if (pair.m_algorithm) {
        const int run = static_cast<HfDispatcher&>(dispatcher).run;
        const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject() &&
            a->getUserIndex2() < run && b->getUserIndex2() < run) {
            return;  // its manifold already holds what this run would find
        }
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

bool HfDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    if (btCollisionDispatcher::needsCollision(a, b)) return true;
    return !a->hasContactResponse() || !b->hasContactResponse();
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    const Collider* ca = ColliderOf(static_cast<btCollisionObject*>(a->m_clientObject));
    const Collider* cb = ColliderOf(static_cast<btCollisionObject*>(b->m_clientObject));
    return ca && cb && world.PairMatters(*ca, *cb);
}

// ---- world state ----

PhysicsWorldImpl::PhysicsWorldImpl() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 4096;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 4096;
    config = new btDefaultCollisionConfiguration(info);
    dispatcher = new HfDispatcher(config);
    boxCapsule.m_swapped = true;
    dispatcher->registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                            &capsuleBox);
    dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE,
                                            &boxCapsule);
    broadphase = new btDbvtBroadphase();
    solver = new btSequentialImpulseConstraintSolver();
    world = new HfDynamicsWorld(dispatcher, broadphase, solver, config);
    world->setGravity(gravity);
    world->setForceUpdateAllAabbs(false);
    // The game's dynamic bodies are loose ragdoll parts touching only the scenery, one body to
    // an island: a few passes settle a body on a static surface as well as the stock ten.
    world->getSolverInfo().m_numIterations = kSolverIterations;
    // A moving object's tree leaf is made larger than its bounds, ahead in the way it moves, so
    // that limbs swinging a little do not rebuild the tree every step. Queries and contacts still
    // test the exact shapes.
    broadphase->m_prediction = kBroadphasePrediction;

    // Grow the pair cache's tables once, so that a spike of pairs in play does not.
    btOverlappingPairCache* cache = broadphase->getOverlappingPairCache();
    constexpr int kWarmProxies = 64;
    std::vector<btBroadphaseProxy> proxies(kWarmProxies);
    for (int i = 0; i < kWarmProxies; ++i)
        proxies[static_cast<std::size_t>(i)].m_uniqueId = 1000000 + i;
    for (auto& p : proxies) {
        for (auto& q : proxies) {
            if (&p < &q) cache->addOverlappingPair(&p, &q);
        }
    }
    for (auto& p : proxies) {
        for (auto& q : proxies) {
            if (&p < &q) cache->removeOverlappingPair(&p, &q, dispatcher);
        }
    }
    cache->setOverlapFilterCallback(&filter);

    colliders.reserve(1024);
    bodies.reserve(256);
    liveColliders.reserve(1024);
    liveBodies.reserve(256);
    writeOrder.reserve(256);
    depthScratch.reserve(256);
    current.reserve(4096);
    previousKeys.reserve(4096);
    currentKeys.reserve(4096);
    queryScratch.reserve(256);
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
    // Objects still in the world belong to components that outlive it only in tests that tear
    // down oddly; take them out so Bullet does not touch freed memory.
    for (int i = world->getNumCollisionObjects() - 1; i >= 0; --i) {
        world->removeCollisionObject(world->getCollisionObjectArray()[i]);
    }
    delete world;
    delete solver;
    delete broadphase;
    delete dispatcher;
    delete config;
}

bool PhysicsWorldImpl::PairMatters(const Collider& a, const Collider& b) const {
    if (!a.live_ || !b.live_) return false;
    const Rigidbody* ra = a.body_;
    const Rigidbody* rb = b.body_;
    if ((ra && !ra->live_) || (rb && !rb->live_)) return false;
    // Swept bodies meet things through their sweeps only.
    if ((ra && ra->mode_ == Rigidbody::Mode::Swept) || (rb && rb->mode_ == Rigidbody::Mode::Swept))
        return false;
    const bool ta = a.lastTrigger_, tb = b.lastTrigger_;
    if (ta && tb) return false;
    const bool da = ra && ra->mode_ == Rigidbody::Mode::Dynamic;
    const bool db = rb && rb->mode_ == Rigidbody::Mode::Dynamic;
    // Static and kinematic solids never report to each other.
    if (!da && !db && !ta && !tb) return false;
    if (!LayersCollide(a.lastLayer_, b.lastLayer_)) return false;
    // A hit box never meets the body it rides on.
    if (a.transform == b.transform || a.transform->IsChildOf(b.transform) ||
        b.transform->IsChildOf(a.transform))
        return false;
    return true;
}

void PhysicsWorldImpl::Refilter(btCollisionObject* o) {
    btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    if (!proxy) return;
    broadphase->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher);
    // Out and back: a teleport makes the broadphase look for the proxy's overlaps again.
    broadphase->setAabb(proxy, kParkMin, kParkMax, dispatcher);
    world->updateSingleAabb(o);
    MarkChanged(*dispatcher, o);
}

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<PhysicsWorldImpl>()) {
    Engine::current().AddSystem(FramePhase::FixedStep, this);
}

PhysicsWorld::~PhysicsWorld() {
    if (Engine::exists()) Engine::current().RemoveSystem(this);
    for (Collider* c : impl_->colliders) {
        c->registered_ = false;
        c->listIndex_ = -1;
        c->liveIndex_ = -1;
    }
    for (Rigidbody* rb : impl_->bodies) {
        rb->registered_ = false;
        rb->listIndex_ = -1;
        rb->liveIndex_ = -1;
    }
}

void PhysicsWorld::Tick(FramePhase phase) {
    if (phase == FramePhase::FixedStep) Step(Time::fixedDeltaTime());
}

Vec3 PhysicsWorld::gravity() const {
    return FromBt(impl_->gravity);
}

void PhysicsWorld::SetGravity(const Vec3& g) {
    impl_->gravity = ToBt(g);
    impl_->world->setGravity(impl_->gravity);
    for (Rigidbody* rb : impl_->bodies) rb->lastGravity_ = !rb->useGravity;  // reapply next step
}

float PhysicsWorld::fallLimit() const {
    return impl_->fallLimit;
}

void PhysicsWorld::SetFallLimit(float y) {
    impl_->fallLimit = y;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= Physics::kMaxLayers || b < 0 || b >= Physics::kMaxLayers) {
        Log::Warning("physics", "IgnoreLayerCollision: layers must be 0..31, got " +
                                    std::to_string(a) + " and " + std::to_string(b));
        return;
    }
    const bool was = !impl_->LayersCollide(a, b);
    if (ignore) {
        impl_->ignore[a] |= 1u << b;
        impl_->ignore[b] |= 1u << a;
    } else {
        impl_->ignore[a] &= ~(1u << b);
        impl_->ignore[b] &= ~(1u << a);
    }
    if (was == ignore) return;
    for (Collider* c : impl_->colliders) {
        if (!c->live_ || (c->lastLayer_ != a && c->lastLayer_ != b)) continue;
        btCollisionObject* o = c->body_ ? c->body_->body_.get() : c->object_.get();
        if (o) impl_->Refilter(o);
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    return !impl_->LayersCollide(a, b);
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    return impl_->LayersCollide(a, b);
}

int PhysicsWorld::colliderCount() const {
    return static_cast<int>(impl_->colliders.size());
}
int PhysicsWorld::bodyCount() const {
    return static_cast<int>(impl_->bodies.size());
}
int PhysicsWorld::pairCount() const {
    return impl_->broadphase->getOverlappingPairCache()->getNumOverlappingPairs();
}

}  // namespace hf
