/*
 * Ties a collider component's life to the physics world: Awake registers it, OnEnable and
 * OnDisable switch it live or not, and OnDestroy or the destructor takes it out. Registration must
 * come first, so OnEnable makes up for an Awake that has not run. The other methods answer from
 * the game object or, for bounds, from the Bullet object that carries the shape.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace hf {

void BulletDelete::operator()(btCollisionShape* p) const {
    delete p;
}
void BulletDelete::operator()(btCollisionObject* p) const {
    delete p;
}
void BulletDelete::operator()(btRigidBody* p) const {
    delete p;
}

Collider::~Collider() {
    // RemoveCollider clears registered_, so after OnDestroy this does nothing. Otherwise the world
    // must let go of the Bullet object before the members free it.
    if (registered_ && Engine::exists()) {
        if (auto* w = Engine::current().FindService<PhysicsWorld>()) w->RemoveCollider(this);
    }
}

Rigidbody* Collider::attachedRigidbody() const {
    if (body_) return body_;
    return gameObject ? gameObject->GetComponentInParent<Rigidbody>() : nullptr;
}

int Collider::layer() const {
    return gameObject ? gameObject->layer : 0;
}

bool Collider::CompareTag(std::string_view tag) const {
    return gameObject && gameObject->CompareTag(tag);
}

void Collider::GetBounds(Vec3& min, Vec3& max) const {
    const btCollisionObject* o =
        body_ ? static_cast<const btCollisionObject*>(body_->body_.get()) : object_.get();
    if (!live_ || !o || !shape_) {
        min = max = transform ? transform->position() : Vec3{0, 0, 0};
        return;
    }
    btVector3 mn, mx;
    shape_->getAabb(o->getWorldTransform(), mn, mx);
    min = FromBt(mn);
    max = FromBt(mx);
}

void Collider::Awake() {
    Engine::current().Service<PhysicsWorld>().AddCollider(this);
}

void Collider::OnEnable() {
    if (!registered_) Awake();
    Engine::current().Service<PhysicsWorld>().ColliderLive(this, true);
}

void Collider::OnDisable() {
    if (registered_) Engine::current().Service<PhysicsWorld>().ColliderLive(this, false);
}

void Collider::OnDestroy() {
    if (registered_) Engine::current().Service<PhysicsWorld>().RemoveCollider(this);
}

}  // namespace hf
