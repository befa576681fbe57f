#include "content/projectiles/ProjectileTemplates.h"

#include <filesystem>
#include <memory>
#include <optional>

#include "combat/projectiles/Bullet.h"
#include "combat/projectiles/BulletManager.h"
#include "combat/projectiles/Explosion.h"
#include "content/ContentFields.h"
#include "content/GameContent.h"
#include "content/GameParts.h"
#include "content/projectiles/EffectLayers.h"
#include "lifecycle/Const.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "services/effects/AutoParticleTerminator.h"
#include "services/effects/BlastEffects.h"
#include "services/effects/SmokeTrail.h"
#include "services/effects/TimedObjectDisabler.h"

namespace hf::game {

namespace {

constexpr const char* kFile = "projectiles.json";

// Bright, unlit: a tracer must read against any map at phone size.
MaterialPtr Glow(const Color& color) {
    // A new material on each call, so templates of different colours do not share one.
    return std::make_shared<Material>("Unlit", color);
}

// Copies the authored numbers onto a system. `playOnAwake` is left to the caller because effects
// should show as soon as they are activated, while an explosion has to wait until it goes off.
void ApplyParticles(ParticleSystem& ps, const ParticleLook& look, bool playOnAwake) {
    ps.duration = look.duration;
    // Looping is off for every template: each effect is a one-shot that plays and is then put
    // away.
    ps.loop = false;
    ps.playOnAwake = playOnAwake;
    ps.startLifetime = look.startLifetime;
    ps.startSpeed = look.startSpeed;
    ps.startSize = look.startSize;
    ps.startColor = look.startColor;
    ps.gravityModifier = look.gravityModifier;
    ps.burstCount = look.burstCount;
    ps.rateOverTime = look.rateOverTime;
    ps.coneAngle = look.coneAngle;
    ps.maxParticles = look.maxParticles;
    // The terminator puts the object away; the system itself must not.
    ps.stopAction = ParticleStopAction::None;
}

}  // namespace

GameObject* BuildBulletTemplate(const BulletLook& look) {
    GameObject* root = GameObject::Create(look.id);
    root->SetActive(false);
    root->tag = std::string(Const::TAG_BULLET);

    GameObject* body = GameObject::Create("Body", &root->transform);
    body->transform.SetLocalScale(look.meshScale);
    auto* mesh = body->AddComponent<MeshRenderer>();
    mesh->mesh = MeshKind::Sphere;
    mesh->castShadows = false;
    mesh->SetSharedMaterial(Glow(look.color));

    auto* collider = root->AddComponent<SphereCollider>();
    collider->radius = look.colliderRadius;
    Rigidbody* rb = nullptr;
    if (look.trajectory == static_cast<std::int32_t>(TrajectoryStyle::Straight)) {
        rb = root->AddComponent<Rigidbody>();
        rb->useGravity = false;
        rb->collisionDetectionMode = CollisionDetectionMode::Swept;
        // The soldier's shots only meet a rocket when it can be hit.
        rb->sweepTarget = look.destructable;
    }

    if (look.trailTime > 0) {
        auto* trail = root->AddComponent<TrailRenderer>();
        trail->time = look.trailTime;
        trail->startWidth = look.trailWidth;
        trail->endWidth = 0;
        trail->startColor = look.trailColor;
        trail->endColor = look.trailColor.WithAlpha(0);
    }
    if (look.smokeTrail > 0) AddSmokeTrail(root, look.smokeTrail);

    auto* bullet = root->AddComponent<Bullet>();
    bullet->thisCollider = collider;
    bullet->thisRigidbody = rb;
    bullet->trajectory = look.trajectory;
    bullet->baseDamage = look.baseDamage;
    bullet->baseHealth = look.baseHealth;
    bullet->bulletSpeed = look.bulletSpeed;
    bullet->bulletArcHeight = look.bulletArcHeight;
    bullet->destructable = look.destructable;
    bullet->lookRotation = look.lookRotation;
    bullet->decalType = look.decalType;
    bullet->impactSFXId = look.impactSFXId;
    bullet->maxLifetime = look.maxLifetime;
    return root;
}

// Gives one of two shapes. A decal has a mark and a puff as children and ends by its timer alone;
// other effects carry the particles on the root, where the terminator can put them away, with the
// timer as an upper limit.
GameObject* BuildEffectTemplate(const EffectLook& look) {
    GameObject* root = GameObject::Create(look.id);
    root->SetActive(false);
    if (look.mark) {
        GameObject* mark = GameObject::Create("Mark", &root->transform);
        mark->transform.SetLocalScale({look.markSize, look.markSize, look.markSize});
        auto* mesh = mark->AddComponent<MeshRenderer>();
        mesh->mesh = MeshKind::Quad;
        mesh->castShadows = false;
        // A round scorch, soft at its edge, instead of a square sticker.
        auto scorch = std::make_shared<Material>("Standard", look.markColor);
        scorch->SetPattern(SurfacePattern::SoftDisc, look.markColor, 1.0f);
        mesh->SetSharedMaterial(scorch);
        // The mark outlives its puff: only the timer puts a decal away, and the puff lives on a
        // child so that it replays whenever the decal is reused.
        GameObject* puff = GameObject::Create("Puff", &root->transform);
        auto* ps = puff->AddComponent<ParticleSystem>();
        ApplyParticles(*ps, look.particles, true);
        // The kind comes from the id's text, so renaming an effect in the JSON can change which
        // extra layers it gets.
        AddEffectLayers(puff, *ps, EffectKindOf(look.id));
    } else {
        auto* ps = root->AddComponent<ParticleSystem>();
        ApplyParticles(*ps, look.particles, true);
        AddEffectLayers(root, *ps, EffectKindOf(look.id));
        root->AddComponent<AutoParticleTerminator>();
    }
    // Added on the root in both shapes, so that it puts away the whole object and not just the
    // puff.
    auto* timer = root->AddComponent<TimedObjectDisabler>();
    timer->timer = look.timer;
    return root;
}

GameObject* BuildExplosionTemplate(const ExplosionLook& look) {
    GameObject* root = GameObject::Create(look.id);
    root->SetActive(false);
    auto* explosion = root->AddComponent<Explosion>();
    explosion->type = look.type;
    explosion->radius = look.radius;
    // The blast shows when it goes off, not when it is placed: a fused charge waits unseen. No
    // timer here either, since a timer counted from placement would hide a long fuse before it
    // blows; the explosion puts itself away after it went off.
    auto* ps = root->AddComponent<ParticleSystem>();
    ApplyParticles(*ps, look.particles, false);
    // The kind is given outright here, so an explosion gets its layers whatever its id is.
    AddEffectLayers(root, *ps, EffectKind::Explosion);
    root->AddComponent<AutoParticleTerminator>();
    return root;
}

void RegisterProjectileTemplatesFrom(const ProjectileContent& content) {
    for (const BulletLook& b : content.bullets) {
        // Captured by value, because the builder may run after `content` has been refilled or
        // emptied; a reference could then point at a bullet that is gone.
        Templates::Register(b.id, [b] { return BuildBulletTemplate(b); });
    }
    // One builder serves all three lists; the `mark` flag set while loading tells decals apart.
    for (const auto* list : {&content.muzzles, &content.decals, &content.effects}) {
        for (const EffectLook& e : *list) {
            Templates::Register(e.id, [e] { return BuildEffectTemplate(e); });
        }
    }
    for (const ExplosionLook& x : content.explosions) {
        Templates::Register(x.id, [x] { return BuildExplosionTemplate(x); });
    }
}

namespace {

void WireBulletManager(const ProjectileContent& content) {
    GameObject* root = GameObject::Create("BulletManager");
    auto* manager = root->AddComponent<BulletManager>();
    // Makes a named child of the manager and gives its transform, so each kind of pooled object
    // has its own parent under it.
    auto point = [root](const char* name) {
        return &GameObject::Create(name, &root->transform)->transform;
    };
    manager->bulletPoolPoint = point("Bullets");
    manager->muzzlePoolPoint = point("Muzzles");
    manager->decalPoolPoint = point("Decals");
    manager->explosionPoolPoint = point("Explosions");
    manager->crosshairPoolPoint = point("Crosshairs");
    for (const BulletLook& b : content.bullets) {
        BulletManager::BulletCartridge c;
        c.bulletType = b.bulletType;
        // The manager is given the template's id, not an object, so no bullet has to be built
        // while wiring.
        c.bulletPrefab = b.id;
        manager->allBullet.push_back(std::move(c));
    }
    for (std::size_t i = 0; i < content.muzzles.size(); ++i) {
        BulletManager::Muzzle m;
        // The place in the list is the type: content.muzzles[1] becomes muzzle type 1. Reordering
        // the JSON therefore changes which muzzle a number means.
        m.muzzleType = static_cast<std::int32_t>(i);
        m.muzzlePrefab = content.muzzles[i].id;
        manager->allMuzzle.push_back(std::move(m));
    }
    for (std::size_t i = 0; i < content.decals.size(); ++i) {
        BulletManager::Decal d;
        // The same index that the loader checked each bullet's `decalType` against, so a checked
        // number finds its decal here.
        d.decalType = static_cast<std::int32_t>(i);
        d.decalPrefab = content.decals[i].id;
        manager->allDecal.push_back(std::move(d));
    }
    for (const ExplosionLook& x : content.explosions) {
        // Explosions bring their own type, so their order does not matter and the numbers may have
        // gaps.
        manager->explosionPrefab.push_back({x.type, x.id});
    }
}

}  // namespace

BulletManager* BuildBulletManager(const ProjectileContent& content) {
    // Wiring first, waking after: a second manager must see its fields set before its Awake
    // destroys it, and the first must not wake half-built.
    {
        ConstructionScope scope;
        WireBulletManager(content);
    }
    // Gives `instance` and not the manager just wired, which may already be destroyed if another
    // one existed before.
    return BulletManager::instance;
}

void RegisterProjectileTemplates(const GameContent& content, std::vector<std::string>& problems) {
    ProjectileContent& current = ProjectileContent::Current();
    const std::optional<std::string> text =
        ReadContentText(content.assetsDir, std::string(kFile), problems);
    if (!text) {
        current = {};
        return;
    }
    // Whatever was read still becomes templates: one bad effect must not take every bullet of
    // the game with it.
    LoadProjectileContent(*text, kFile, current, problems);
    for (std::string_view id : kProjectileTemplateIds) {
        bool found = current.FindBullet(id) != nullptr;
        for (const auto* list : {&current.muzzles, &current.decals, &current.effects}) {
            for (const EffectLook& e : *list) found = found || e.id == id;
        }
        for (const ExplosionLook& x : current.explosions) found = found || x.id == id;
        if (!found)
            problems.push_back(std::string(kFile) + ": /: missing template \"" + std::string(id) +
                               "\"");
    }
    RegisterProjectileTemplatesFrom(current);
}

void BuildProjectileManagers() {
    BuildBulletManager(ProjectileContent::Current());
    // Every blast's fire and smoke, made before play.
    GameObject::Create("BlastEffects")->AddComponent<BlastEffects>();
}

}  // namespace hf::game
