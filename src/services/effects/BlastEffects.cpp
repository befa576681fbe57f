#include "services/effects/BlastEffects.h"

#include <algorithm>

#include "combat/HitRule.h"
#include "lifecycle/Const.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderWorld.h"
#include "services/effects/BlastEffect.h"

namespace hf::game {

namespace {
constexpr const char* kTag = "effects";
// How far below a blast the ground is looked for; past that the mark goes on the yard's floor.
constexpr float kGroundSearch = 8.0f;

Color Add(const Color& a, const Color& b, float k) {
    return {a.r + b.r * k, a.g + b.g * k, a.b + b.b * k, a.a};
}
}  // namespace

void BlastEffects::Awake() {
    if (!ClaimInstance()) return;
    blast_ = CombatEvents::Of().onBlast.Subscribe(this, &BlastEffects::OnBlast);
    sceneLoaded_ = SceneManager::sceneLoaded().Subscribe(
        Event<Scene&>::Callable([this](Scene&) { PutAllAway(); }));
    // Room for the bound from the start: growing to it never moves the list.
    pool.reserve(std::max(kMostBlasts, static_cast<std::size_t>(std::max(warmCount, 0))));
    for (int i = 0; i < warmCount; ++i) pool.push_back(BlastEffect::Make(transform));
}

void BlastEffects::OnDestroy() {
    if (!ReleaseInstance()) return;
    blast_.Reset();
    sceneLoaded_.Reset();
}

void BlastEffects::PutAllAway() {
    for (BlastEffect* b : pool) b->gameObject->SetActive(false);
    Light(0);
}

void BlastEffects::OnDisable() {
    Light(0);
}

float BlastEffects::SizeFor(float radius) const {
    return std::clamp(radius / std::max(referenceRadius, 1e-3f), minSize, maxSize);
}

Vec3 BlastEffects::GroundBelow(const Vec3& at) {
    // Enemies, the fallen and triggers are not ground; the first solid thing under the blast is.
    const int notBodies = ~(Const::LAYER_ENEMY | (1 << Const::LAYER_INDEX_FALLEN));
    RaycastHit hit;
    const Vec3 from = at + Vec3{0, 0.25f, 0};
    if (Physics::Raycast(from, {0, -1, 0}, kGroundSearch, hit, notBodies,
                         QueryTriggerInteraction::Ignore)) {
        return hit.point;
    }
    // The yards are laid at height 0 and most of their floor is drawn, not solid.
    return {at.x, 0, at.z};
}

BlastEffect* BlastEffects::Free() {
    for (BlastEffect* b : pool) {
        if (!b->gameObject->activeSelf()) return b;
    }
    // More at once than the pool was warmed for: the oldest scorch gives way before the pool
    // grows, since a fading mark matters less than a steady frame.
    const bool full = pool.size() >= kMostBlasts;
    BlastEffect* oldest = nullptr;
    for (BlastEffect* b : pool) {
        if ((full || b->age() > BlastEffect::kScorchHold) && (!oldest || b->age() > oldest->age()))
            oldest = b;
    }
    if (oldest) return oldest;
    Log::Info(kTag, "more blasts at once than the pool holds: one more is made");
    pool.push_back(BlastEffect::Make(transform));
    return pool.back();
}

void BlastEffects::OnBlast(const Detonation& blast) {
    Free()->Play(blast.position, SizeFor(blast.radius), GroundBelow(blast.position));
}

float BlastEffects::flashNow() const {
    float sum = 0;
    for (const BlastEffect* b : pool) sum += b->flash() * b->size();
    return sum;
}

void BlastEffects::LateUpdate() {
    Light(std::min(flashNow(), maxFlash));
}

void BlastEffects::Light(float amount) {
    RenderWorld* world = RenderWorld::Find();
    if (!world) return;
    SceneLook& look = world->look;
    if (!lit_ && amount <= 0) return;
    if (!lit_ || look.skyAmbient != writtenSky_ || look.groundAmbient != writtenGround_) {
        baseSky_ = look.skyAmbient;
        baseGround_ = look.groundAmbient;
    }
    look.skyAmbient = Add(baseSky_, flashLight, amount);
    look.groundAmbient = Add(baseGround_, flashLight, amount);
    writtenSky_ = look.skyAmbient;
    writtenGround_ = look.groundAmbient;
    lit_ = amount > 0;
}

}  // namespace hf::game
