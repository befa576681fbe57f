#include "content/squad/AbilityTemplates.h"

#include <memory>
#include <string>

#include "combat/abilities/AbilityManager.h"
#include "combat/abilities/Grenade.h"
#include "combat/abilities/Rocket.h"
#include "content/projectiles/ProjectileTemplates.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "services/effects/SmokeTrail.h"

namespace hf::game {
namespace {

constexpr const char* kGrenade = "ability_grenade";
constexpr const char* kRocket = "ability_rocket";
// Serves as the registration key, as the id in the effect's look and as the explosion named by the
// grenade and the rocket; one constant keeps them equal.
constexpr const char* kBlast = "fx_ability_blast";

// Adds a mesh as a child of `parent`, with a material of its own. `glow` picks the Unlit material,
// which keeps its full colour whatever the lighting. The renderer is returned so that a caller can
// reach the new object, as BuildRocket does to turn its body.
MeshRenderer* Part(const char* name, Transform* parent, MeshKind kind, const Vec3& scale,
                   const Color& color, bool glow, const Vec3& at = {0, 0, 0}) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform.SetLocalPosition(at);
    go->transform.SetLocalScale(scale);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = kind;
    r->castShadows = false;
    r->SetSharedMaterial(std::make_shared<Material>(glow ? "Unlit" : "Standard", color));
    return r;
}

// The trail narrows to nothing and fades to alpha 0 along its length, so it has no hard end; the
// alpha in `color` is its strength at the head.
void AddTrail(GameObject* root, float time, float width, const Color& color) {
    auto* trail = root->AddComponent<TrailRenderer>();
    trail->time = time;
    trail->startWidth = width;
    trail->endWidth = 0;
    trail->startColor = color;
    trail->endColor = color.WithAlpha(0);
}

// A trigger that physics reports against anything it touches on the way.
void AddTrigger(GameObject* root, float radius) {
    auto* collider = root->AddComponent<SphereCollider>();
    collider->radius = radius;
    collider->isTrigger = true;
    auto* body = root->AddComponent<Rigidbody>();
    // Kinematic and without gravity, so physics reports contacts but leaves the movement to code.
    body->isKinematic = true;
    body->useGravity = false;
}

GameObject* BuildGrenade() {
    GameObject* root = GameObject::Create(kGrenade);
    root->SetActive(false);
    Part("Body", &root->transform, MeshKind::Sphere, {0.26f, 0.3f, 0.26f},
         Color::FromBytes(70, 88, 52), false);
    Part("Lever", &root->transform, MeshKind::Box, {0.06f, 0.14f, 0.05f},
         Color::FromBytes(170, 170, 160), false, {0.08f, 0.14f, 0});
    AddTrail(root, 0.25f, 0.1f, Color(1, 1, 0.8f, 0.6f));
    AddSmokeTrail(root, 0.14f);
    AddTrigger(root, 0.15f);
    root->AddComponent<Grenade>()->explosionPrefab = kBlast;
    return root;
}

GameObject* BuildRocket() {
    GameObject* root = GameObject::Create(kRocket);
    root->SetActive(false);
    // Along +z, the way it flies: a white body, a red nose, an engine glow at the back.
    GameObject* body = Part("Body", &root->transform, MeshKind::Cylinder, {0.14f, 0.3f, 0.14f},
                            Color::FromBytes(235, 235, 240), false)
                           ->gameObject;
    body->transform.SetLocalEulerAngles({90, 0, 0});
    Part("Nose", &root->transform, MeshKind::Sphere, {0.14f, 0.14f, 0.2f},
         Color::FromBytes(220, 50, 40), false, {0, 0, 0.3f});
    Part("Flame", &root->transform, MeshKind::Sphere, {0.12f, 0.12f, 0.22f},
         Color(1, 0.7f, 0.2f, 1), true, {0, 0, -0.32f});
    AddTrail(root, 0.3f, 0.16f, Color(1, 0.75f, 0.35f, 0.85f));
    AddSmokeTrail(root, 0.22f);
    AddTrigger(root, 0.18f);
    root->AddComponent<Rocket>()->rocketExplosionVFX = kBlast;
    return root;
}

GameObject* BuildBlast() {
    // The fire, smoke, debris and scorch of every blast come from the blast effects; what the
    // grenade or rocket adds of its own is a spray of hot embers.
    EffectLook look;
    look.id = kBlast;
    look.timer = 1.0f;
    look.particles.duration = 0.1f;
    look.particles.startLifetime = 0.45f;
    look.particles.startSpeed = 9;
    look.particles.startSize = 0.1f;
    look.particles.startColor = Color(1, 0.8f, 0.4f, 1);
    look.particles.gravityModifier = 1;
    look.particles.burstCount = 20;
    look.particles.coneAngle = 180;
    look.particles.maxParticles = 24;
    GameObject* root = BuildEffectTemplate(look);
    if (auto* embers = root->GetComponent<ParticleSystem>()) {
        embers->additive = true;
        embers->useEndColor = true;
        embers->endColor = Color(1, 0.3f, 0.05f, 0);
        embers->speedVariation = 0.5f;
    }
    return root;
}

GameObject* BuildSniperLaser() {
    GameObject* root = GameObject::Create(kSniperLaserTemplate);
    root->SetActive(false);
    // The relay turns the laser (-90, 0, 0) under the gun point, which lays local -y along the
    // barrel: a thin red beam running 30 units out.
    Part("Beam", &root->transform, MeshKind::Cylinder, {0.035f, 15, 0.035f},
         Color(1, 0.12f, 0.1f, 1), true, {0, -15, 0});
    return root;
}

GameObject* BuildSniperMark() {
    EffectLook look;
    look.id = kSniperMarkTemplate;
    look.timer = 1.2f;
    look.particles.duration = 0.6f;
    look.particles.startLifetime = 0.4f;
    look.particles.startSpeed = 2.5f;
    look.particles.startSize = 0.35f;
    look.particles.startColor = Color(1, 0.15f, 0.1f, 1);
    look.particles.burstCount = 24;
    look.particles.rateOverTime = 30;
    look.particles.coneAngle = 180;
    // Leaves room for the whole effect: 24 in the burst plus 30 a second for 0.6 s, about 18,
    // makes 42.
    look.particles.maxParticles = 64;
    GameObject* root = BuildEffectTemplate(look);
    // A red ring at chest height marks who is about to be hit.
    Part("Ring", &root->transform, MeshKind::Cylinder, {0.9f, 0.02f, 0.9f}, Color(1, 0.2f, 0.1f, 1),
         true, {0, 1.2f, 0});
    return root;
}

}  // namespace

void RegisterAbilityTemplates() {
    Templates::Register(kGrenade, BuildGrenade);
    Templates::Register(kRocket, BuildRocket);
    Templates::Register(kBlast, BuildBlast);
    Templates::Register(kSniperLaserTemplate, BuildSniperLaser);
    Templates::Register(kSniperMarkTemplate, BuildSniperMark);
}

AbilityManager* BuildAbilityManager() {
    // Wired before it wakes: a second copy must see its fields set before it destroys itself.
    {
        ConstructionScope scope;
        GameObject* go = GameObject::Create("AbilityManager");
        auto* am = go->AddComponent<AbilityManager>();
        am->grenadePrefab = kGrenade;
        am->rocketPrefab = kRocket;
        // The pool parents are children of the manager, so they stay with it in the hierarchy.
        am->grenadeTransformPool = &GameObject::Create("Grenades", &go->transform)->transform;
        am->rocketTransformPool = &GameObject::Create("Rockets", &go->transform)->transform;
    }
    // Returns `instance` and not `am`: when a manager already exists, the copy made above destroys
    // itself as the scope closes, and the caller gets the first one.
    return AbilityManager::instance;
}

}  // namespace hf::game
