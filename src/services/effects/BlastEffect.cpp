#include "services/effects/BlastEffect.h"

#include <algorithm>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace hf::game {

namespace {

constexpr Color kScorchColor{0.05f, 0.04f, 0.035f, 0.85f};
// Metres across of a grenade's scorch.
constexpr float kScorchSize = 3.2f;

ParticleSystem& Layer(GameObject* root, const char* name) {
    GameObject* o = GameObject::Create(name, &root->transform);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->loop = false;
    ps->playOnAwake = true;
    ps->rateOverTime = 0;
    ps->duration = 0.05f;
    ps->stopAction = ParticleStopAction::None;
    ps->useEndColor = true;
    return *ps;
}

}  // namespace

BlastEffect* BlastEffect::Make(Transform* parent) {
    GameObject* root = GameObject::Create("Blast", parent);
    root->SetActive(false);

    // The light itself: one big additive glow for the first frames.
    ParticleSystem& flash = Layer(root, "Flash");
    flash.additive = true;
    flash.burstCount = 1;
    flash.maxParticles = 1;
    flash.startSpeed = 0;
    flash.startLifetime = kFlashSeconds;
    flash.startSize = 3.2f;
    flash.startColor = Color{1.0f, 0.93f, 0.75f, 0.6f};
    flash.endColor = Color{1.0f, 0.6f, 0.25f, 0};
    flash.endSize = 1.3f;

    // White-hot at its heart, gone to orange within a quarter second.
    ParticleSystem& core = Layer(root, "Core");
    core.additive = true;
    core.burstCount = 7;
    core.maxParticles = 8;
    core.startSpeed = 1.6f;
    core.speedVariation = 0.6f;
    core.coneAngle = 180;
    core.drag = 5;
    core.startLifetime = 0.28f;
    core.startSize = 1.3f;
    core.sizeVariation = 0.3f;
    core.endSize = 2.3f;
    core.startColor = Color{1.0f, 0.97f, 0.82f, 1};
    core.endColor = Color{1.0f, 0.5f, 0.08f, 0};

    // The fireball: rolls out, swells, and cools from orange to a dark red-brown as it thins.
    ParticleSystem& fire = Layer(root, "Fireball");
    fire.burstCount = 16;
    fire.maxParticles = 18;
    fire.startSpeed = 3.8f;
    fire.speedVariation = 0.5f;
    fire.coneAngle = 180;
    fire.drag = 5.5f;
    fire.gravityModifier = -0.12f;
    fire.startLifetime = 0.75f;
    fire.startSize = 1.0f;
    fire.sizeVariation = 0.4f;
    fire.endSize = 2.6f;
    fire.startColor = Color{1.0f, 0.62f, 0.16f, 1};
    fire.endColor = Color{0.16f, 0.06f, 0.03f, 0};

    // Smoke after the fire: it rises, spreads wide and thins out over three seconds.
    ParticleSystem& smoke = Layer(root, "Smoke");
    // It comes as the fire dies down, so it does not cover the core at its brightest.
    smoke.startDelay = 0.18f;
    smoke.burstCount = 14;
    smoke.maxParticles = 16;
    smoke.startSpeed = 2.4f;
    smoke.speedVariation = 0.6f;
    smoke.coneAngle = 180;
    smoke.drag = 1.8f;
    smoke.gravityModifier = -0.35f;
    smoke.startLifetime = 3.2f;
    smoke.startSize = 1.1f;
    smoke.sizeVariation = 0.4f;
    smoke.endSize = 3.4f;
    smoke.startColor = Color{0.2f, 0.19f, 0.18f, 0.85f};
    smoke.endColor = Color{0.46f, 0.44f, 0.42f, 0};

    // Hot sparks and dark chunks thrown up and out; gravity brings them down.
    ParticleSystem& sparks = Layer(root, "Sparks");
    sparks.transform->SetLocalEulerAngles({-90, 0, 0});  // the cone opens upwards
    sparks.additive = true;
    sparks.burstCount = 22;
    sparks.maxParticles = 24;
    sparks.startSpeed = 11;
    sparks.speedVariation = 0.5f;
    sparks.coneAngle = 70;
    sparks.gravityModifier = 1.2f;
    sparks.startLifetime = 0.5f;
    sparks.startSize = 0.12f;
    sparks.sizeVariation = 0.4f;
    sparks.endSize = 0.5f;
    sparks.startColor = Color{1.0f, 0.88f, 0.5f, 1};
    sparks.endColor = Color{1.0f, 0.32f, 0.05f, 0};

    ParticleSystem& debris = Layer(root, "Debris");
    debris.transform->SetLocalEulerAngles({-90, 0, 0});
    debris.burstCount = 14;
    debris.maxParticles = 16;
    debris.startSpeed = 8;
    debris.speedVariation = 0.5f;
    debris.coneAngle = 60;
    debris.gravityModifier = 1.8f;
    debris.startLifetime = 1.3f;
    debris.startSize = 0.2f;
    debris.sizeVariation = 0.5f;
    debris.startColor = Color{0.13f, 0.11f, 0.09f, 1};
    debris.endColor = Color{0.13f, 0.11f, 0.09f, 0.7f};

    // Lies flat on the ground: the quad faces -z, turned a quarter about x it faces up.
    GameObject* mark = GameObject::Create("Scorch", &root->transform);
    mark->transform.SetLocalEulerAngles({90, 0, 0});
    auto* mesh = mark->AddComponent<MeshRenderer>();
    mesh->mesh = MeshKind::Quad;
    mesh->castShadows = false;
    auto paint = std::make_shared<Material>("Standard", kScorchColor);
    paint->SetPattern(SurfacePattern::SoftDisc, kScorchColor, 1.0f);
    mesh->SetSharedMaterial(paint);

    auto* blast = root->AddComponent<BlastEffect>();
    ParticleSystem* parts[kLayers] = {&flash, &core, &fire, &smoke, &sparks, &debris};
    for (int i = 0; i < kLayers; ++i) {
        blast->layers[i] = parts[i];
        blast->base_[i] = {parts[i]->startSize, parts[i]->startSpeed};
    }
    blast->scorch = mesh;
    return blast;
}

void BlastEffect::Play(const Vec3& at, float size, const Vec3& ground) {
    size_ = size > 0 ? size : 1;
    age_ = 0;
    transform->SetPosition(at);
    // A bigger blast throws bigger, faster parts; how many stays as made.
    for (int i = 0; i < kLayers; ++i) {
        layers[i]->startSize = base_[i].size * size_;
        layers[i]->startSpeed = base_[i].speed * size_;
    }
    Transform* mark = scorch->transform;
    // A hair above the ground so the mark never flickers through it.
    mark->SetPosition(ground + Vec3{0, 0.03f, 0});
    const float across = kScorchSize * size_;
    mark->SetLocalScale({across, across, across});
    scorch->sharedMaterial->SetColorMain(kScorchColor);
    // Replays every part from the start when the object is reused at once.
    gameObject->SetActive(false);
    gameObject->SetActive(true);
}

float BlastEffect::flash() const {
    if (!gameObject->activeInHierarchy() || age_ >= kFlashSeconds) return 0;
    const float left = 1 - age_ / kFlashSeconds;
    return left * left;
}

float BlastEffect::scorchOpacity() const {
    if (age_ <= kScorchHold) return kScorchColor.a;
    const float k = std::clamp((age_ - kScorchHold) / kScorchFade, 0.0f, 1.0f);
    return kScorchColor.a * (1 - k);
}

void BlastEffect::Update() {
    age_ += Time::deltaTime();
    if (age_ > kScorchHold)
        scorch->sharedMaterial->SetColorMain(kScorchColor.WithAlpha(scorchOpacity()));
    if (age_ < kLifetime) return;
    // The scorch outlasts every particle; once it is gone the blast goes back to its pool.
    for (const ParticleSystem* ps : layers) {
        if (ps->particleCount() > 0) return;
    }
    gameObject->SetActive(false);
}

}  // namespace hf::game
