#pragma once
// A collision shape on a game object. Its tag and layer are its object's. A collider on an object
// that also has a Rigidbody moves with that body; any other collider follows its transform each
// fixed step (static scenery, and hit boxes riding on animated bones).
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class btCollisionObject;
class btCollisionShape;
class btRigidBody;

namespace hf {

// Deletes Bullet objects where Bullet's headers are seen, so that users of these headers need not
// include them.
struct BulletDelete {
    void operator()(btCollisionShape* p) const;
    void operator()(btCollisionObject* p) const;
    void operator()(btRigidBody* p) const;
};
template <class T>
using BulletPtr = std::unique_ptr<T, BulletDelete>;

class PhysicsWorld;
class Rigidbody;

enum class ColliderShape : std::uint8_t { Box, Sphere, Capsule };

class Collider : public Component {
  public:
    ~Collider() override;

    // A trigger reports OnTriggerEnter instead of colliding; it may change at run time.
    bool isTrigger = false;
    // Offset of the shape from the object's origin, in local space.
    Vec3 center{0, 0, 0};

    ColliderShape shapeType() const { return shapeType_; }
    // The Rigidbody on this object that carries this collider, or the nearest one above it.
    Rigidbody* attachedRigidbody() const;
    int layer() const;
    bool CompareTag(std::string_view tag) const;
    // A stable number, unique for the engine's life; callbacks are ordered by it.
    std::uint32_t id() const { return id_; }
    // Whether the collider takes part in the world right now (enabled and its object active).
    bool inWorld() const { return live_; }
    // Axis-aligned bounds in world space from the last sync (zero size when not in the world).
    void GetBounds(Vec3& min, Vec3& max) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    explicit Collider(ColliderShape type) : shapeType_(type) {}

  private:
    friend class PhysicsWorld;
    friend class PhysicsWorldImpl;
    friend class Rigidbody;
    ColliderShape shapeType_;
    std::uint32_t id_ = 0;
    bool live_ = false;
    bool registered_ = false;
    bool lastTrigger_ = false;
    int lastLayer_ = 0;
    std::uint32_t syncedVersion_ = 0xffffffffu;
    Vec3 syncedScale_{0, 0, 0};
    float shapeKey_[4] = {-1, -1, -1, -1};  // shape parameters last built into shape_
    Rigidbody* body_ = nullptr;             // the same-object body this collider is the shape of
    BulletPtr<btCollisionShape> shape_;
    BulletPtr<btCollisionObject> object_;  // when standing alone (no body_)
    int listIndex_ = -1;
    int liveIndex_ = -1;  // place in the world's list of live colliders
};

class BoxCollider : public Collider {
  public:
    BoxCollider() : Collider(ColliderShape::Box) {}
    Vec3 size{1, 1, 1};
};

class SphereCollider : public Collider {
  public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}
    float radius = 0.5f;
};

class CapsuleCollider : public Collider {
  public:
    CapsuleCollider() : Collider(ColliderShape::Capsule) {}
    float radius = 0.5f;
    // Total height, caps included.
    float height = 2;
    // 0 = x, 1 = y, 2 = z.
    int direction = 1;
};

}  // namespace hf
