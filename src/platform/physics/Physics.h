#pragma once
// Queries and settings of the current engine's physics world. Layer masks have bit n set for
// layer n (0..31); -1 means every layer.
#include <limits>
#include <span>

#include "platform/core/Math.h"

namespace hf {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    float distance = 0;
    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

enum class QueryTriggerInteraction { Collide, Ignore };

class Physics {
  public:
    static constexpr int kAllLayers = -1;
    static constexpr int kMaxLayers = 32;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Colliders touching the sphere, ordered by collider id; writes at most results.size() and
    // returns how many it wrote.
    static int OverlapSphere(const Vec3& center, float radius, std::span<Collider*> results,
                             int layerMask = kAllLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    // The closest collider along the ray within maxDistance. `direction` need not be unit length.
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                        RaycastHit& hit, int layerMask = kAllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                        int layerMask = kAllLayers);
    // A sphere moved along the ray; hit.distance is how far its centre travelled.
    static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                           float maxDistance, RaycastHit& hit, int layerMask = kAllLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // Collision matrix: colliders on layers a and b neither collide nor trigger each other.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);

    static Vec3 gravity();
    static void SetGravity(const Vec3& g);
};

}  // namespace hf
