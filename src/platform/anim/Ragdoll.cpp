#include "platform/anim/Ragdoll.h"

// The physics headers hold Bullet objects by unique_ptr, so their full types must be visible here.
#include <btBulletDynamicsCommon.h>

#include "platform/anim/Animator.h"
#include "platform/anim/Rig.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace hf {

namespace {
constexpr float kPartDrag = 1.0f;
constexpr float kPartAngularDrag = 4.0f;
// Parts touch nothing but the scenery, so a limb that has come to rest stays at rest while the
// rest of the body still slides: it sleeps instead of being simulated lying still.
constexpr float kPartSleepSpeed = 0.5f;
}  // namespace

void Ragdoll::Build(Rig& rig) {
    bodies.clear();
    colliders.clear();
    parts.clear();
    allBones_ = rig.bones;
    if (!rig.definition) return;
    for (std::size_t i = 0; i < rig.bones.size(); ++i) {
        const auto& def = rig.definition->bones[i];
        if (!def.hitBox) continue;
        GameObject* bone = rig.bones[i]->gameObject;
        const RigHitBoxDef& h = *def.hitBox;
        Collider* col = nullptr;
        switch (h.shape) {
            case HitBoxShape::Box: {
                auto* b = bone->AddComponent<BoxCollider>();
                b->size = h.size;
                col = b;
                break;
            }
            case HitBoxShape::Capsule: {
                auto* c = bone->AddComponent<CapsuleCollider>();
                c->radius = h.size.x * 0.5f;
                c->height = h.size.y;
                col = c;
                break;
            }
            case HitBoxShape::Sphere: {
                auto* s = bone->AddComponent<SphereCollider>();
                s->radius = h.size.x * 0.5f;
                col = s;
                break;
            }
        }
        col->center = h.center;
        col->SetEnabled(collidersWhileAnimated);
        auto* rb = bone->AddComponent<Rigidbody>();
        rb->mass = h.mass;
        // Without joints holding the limbs together, damping stands in for them: parts tumble
        // and slide to a stop instead of rolling across the level.
        rb->drag = kPartDrag;
        rb->angularDrag = kPartAngularDrag;
        rb->sleepSpeed = kPartSleepSpeed;
        rb->isKinematic = true;
        rb->useGravity = false;
        bodies.push_back(rb);
        colliders.push_back(col);
        parts.push_back(&bone->transform);
    }
}

void Ragdoll::RecordPose() {
    pose_.clear();
    // Every bone, not only the bodies: a falling parent moves the children without bodies too.
    for (Transform* t : allBones_.empty() ? parts : allBones_) {
        pose_.push_back({t, t->localPosition(), t->localRotation()});
    }
    recorded_ = true;
}

void Ragdoll::TurnOn(const Vec3& impulse, Rigidbody* impulsePart) {
    if (ragdoll_) return;
    RecordPose();
    ragdoll_ = true;
    if (animator) animator->SetEnabled(false);
    for (Collider* c : colliders) c->SetEnabled(true);
    for (Rigidbody* rb : bodies) {
        rb->isKinematic = false;
        rb->useGravity = true;
    }
    if (impulse == Vec3(0) || bodies.empty()) return;
    // The parts carry no joints: an impulse on one part alone would fling that part off by
    // itself (a 250 push on a 6 kg chest is 40 m/s, through walls and floors). The body takes the
    // blow as one, every part starting with the same velocity, the hit part included.
    float total = 0;
    for (Rigidbody* rb : bodies) total += rb ? rb->mass : 0.0f;
    if (total <= 0) {
        if (Rigidbody* target = impulsePart ? impulsePart : bodies.front())
            target->AddForce(impulse, ForceMode::Impulse);
        return;
    }
    for (Rigidbody* rb : bodies) {
        if (rb) rb->AddForce(impulse * (rb->mass / total), ForceMode::Impulse);
    }
}

void Ragdoll::Settle() {
    if (!ragdoll_) return;
    for (Rigidbody* rb : bodies) {
        rb->SetVelocity({0, 0, 0});
        rb->SetAngularVelocity({0, 0, 0});
        rb->isKinematic = true;
        rb->useGravity = false;
    }
}

void Ragdoll::TurnOff() {
    if (!ragdoll_) return;
    ragdoll_ = false;
    for (Rigidbody* rb : bodies) {
        rb->SetVelocity({0, 0, 0});
        rb->SetAngularVelocity({0, 0, 0});
        rb->isKinematic = true;
        rb->useGravity = false;
    }
    for (Collider* c : colliders) c->SetEnabled(collidersWhileAnimated);
    for (const Pose& p : pose_) {
        p.bone->SetLocalPosition(p.position);
        p.bone->SetLocalRotation(p.rotation);
    }
    if (animator) animator->SetEnabled(true);
}

}  // namespace hf
