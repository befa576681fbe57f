#pragma once
// The physics world of one engine, kept as an engine service
// (Engine::current().Service<PhysicsWorld>()). Each fixed step it
//   1. applies the settings of every body and collider and follows the transforms that moved
//      (kinematic bodies, static colliders, hit boxes on animated bones),
//   2. moves swept bodies by one sweep each,
//   3. runs one Bullet step of the fixed step (no substeps) and writes dynamic bodies back,
//   4. delivers OnCollisionEnter / OnTriggerEnter to the components of both objects, once per
//      new contact pair, ordered by the pair's collider ids.
#include <cstdint>
#include <memory>
#include <span>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/physics/Physics.h"

namespace hf {

class Collider;
class Rigidbody;
class PhysicsWorldImpl;

class PhysicsWorld : public EngineSystem {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Tick(FramePhase phase) override;
    // One step of dt seconds (the engine calls it with the fixed step).
    void Step(float dt);

    Vec3 gravity() const;
    void SetGravity(const Vec3& g);
    // Dynamic bodies that fall below this height (out of the world) stop being simulated.
    float fallLimit() const;
    void SetFallLimit(float y);
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;
    // Whether layers a and b collide under the matrix.
    bool LayersCollide(int a, int b) const;

    int OverlapSphere(const Vec3& center, float radius, std::span<Collider*> results, int layerMask,
                      QueryTriggerInteraction triggers);
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                 int layerMask, QueryTriggerInteraction triggers);
    bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                    RaycastHit& hit, int layerMask, QueryTriggerInteraction triggers);

    // Figures for tests and benchmarks.
    int colliderCount() const;
    int bodyCount() const;
    // Broadphase pairs alive after the last step.
    int pairCount() const;
    std::uint64_t stepCount() const { return steps_; }

    std::uint32_t NextId() { return ++lastId_; }

  private:
    friend class Collider;
    friend class Rigidbody;
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    void ColliderLive(Collider* c, bool live);
    void BodyLive(Rigidbody* rb, bool live);

    std::unique_ptr<PhysicsWorldImpl> impl_;
    std::uint64_t steps_ = 0;
    std::uint32_t lastId_ = 0;
};

}  // namespace hf
