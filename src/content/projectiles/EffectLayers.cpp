/*
 * Builds a richer look around one particle system that the caller has already filled. The template
 * id picks a kind, and the kind restyles that core in place. Muzzle, cover and body hits also get
 * one child burst system, while deaths and explosions are only restyled and other ids keep their
 * authored look. The core's values must be set before the layers are added, because sizes, fades
 * and timings are derived from them.
 */
#include "content/projectiles/EffectLayers.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"

namespace hf::game {

namespace {

// Counts as heavy when there is no render world. The answer is read while a template is being
// built, so it is fixed into that template's burst count.
bool HeavyEffects() {
    const RenderWorld* world = RenderWorld::Find();
    return world == nullptr || world->quality.heavyEffects;
}

// Takes only playOnAwake and duration from `like`, so a layer starts together with its core. With
// a rate of 0 it emits nothing but the burst its caller sets.
ParticleSystem& Layer(GameObject* root, const char* name, const ParticleSystem& like) {
    GameObject* o = GameObject::Create(name, &root->transform);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->loop = false;
    ps->playOnAwake = like.playOnAwake;
    ps->rateOverTime = 0;
    ps->duration = like.duration;
    ps->stopAction = ParticleStopAction::None;
    return *ps;
}

// The core outlives its layers, so whatever puts the effect away on the core's stop does not cut
// a layer short.
void CoverLayers(ParticleSystem& core, float layerSeconds) {
    // Only ever lengthens the core. With a 0.3 s core lifetime and 0.7 s dust, a 0.1 s duration
    // becomes 0.4 s, so the core's last particles end with the dust.
    core.duration = std::max(core.duration, layerSeconds - core.startLifetime);
}

}  // namespace

// Muzzles, decals and explosions match by prefix, so a new numbered id gets its layers without a
// change here. The other ids must match exactly or they fall to Other.
EffectKind EffectKindOf(std::string_view id) {
    if (id.starts_with("fx_muzzle")) return EffectKind::Muzzle;
    if (id.starts_with("fx_decal") || id == "fx_impact") return EffectKind::CoverHit;
    if (id == "fx_blood") return EffectKind::BodyHit;
    if (id == "fx_enemy_die") return EffectKind::Death;
    if (id.starts_with("fx_explosion")) return EffectKind::Explosion;
    return EffectKind::Other;
}

void AddEffectLayers(GameObject* root, ParticleSystem& core, EffectKind kind) {
    const Color c = core.startColor;
    switch (kind) {
        case EffectKind::Muzzle: {
            // Sparks leave the barrel and cool to orange; a single white-hot flash sits on it.
            core.additive = true;
            core.useEndColor = true;
            core.endColor = Color{1.0f, 0.35f, 0.05f, 0};
            core.endSize = 0.3f;
            core.speedVariation = 0.5f;
            core.sizeVariation = 0.4f;
            ParticleSystem& flash = Layer(root, "Flash", core);
            flash.additive = true;
            flash.burstCount = 1;
            flash.startSpeed = 0;
            flash.startLifetime = 0.06f;
            // Follows the authored spark size: 0.2 gives a flash of 0.44.
            flash.startSize = core.startSize * 2.2f;
            flash.startColor = Color{1.0f, 0.95f, 0.75f, 1};
            flash.useEndColor = true;
            flash.endColor = Color{1.0f, 0.6f, 0.2f, 0};
            flash.endSize = 0.6f;
            flash.maxParticles = 1;
            break;
        }
        case EffectKind::CoverHit: {
            // Sparks bounce off; a puff of dust from the cover hangs and spreads.
            core.additive = true;
            core.useEndColor = true;
            core.endColor = Color{1.0f, 0.45f, 0.1f, 0};
            // Sparks must fall, so authored gravity under 0.8, negative included, is raised to 0.8
            // and stronger gravity is kept.
            core.gravityModifier = std::max(core.gravityModifier, 0.8f);
            core.speedVariation = 0.6f;
            // Scales the core in place, so a second call on the same core would shrink it again:
            // 0.2 becomes 0.12, then 0.072.
            core.startSize *= 0.6f;
            core.startColor = Color{1.0f, 0.85f, 0.5f, 1};
            ParticleSystem& dust = Layer(root, "Dust", core);
            dust.burstCount = HeavyEffects() ? 6 : 3;
            dust.maxParticles = 8;
            dust.startSpeed = 1.2f;
            dust.speedVariation = 0.5f;
            dust.drag = 3.0f;
            dust.coneAngle = 50;
            dust.startLifetime = 0.7f;
            dust.startSize = 0.3f;
            dust.sizeVariation = 0.4f;
            dust.endSize = 3.0f;
            dust.gravityModifier = -0.05f;
            dust.startColor = Color{0.72f, 0.68f, 0.6f, 0.7f};
            dust.useEndColor = true;
            dust.endColor = Color{0.72f, 0.68f, 0.6f, 0};
            // Has to come after the dust lifetime is set, since it reads it.
            CoverLayers(core, dust.startLifetime);
            break;
        }
        case EffectKind::BodyHit: {
            // A red puff that spreads, with droplets falling out of it.
            core.useEndColor = true;
            // Derived from the authored colour, so a new tint in the content carries through to
            // both the droplets and the puff.
            core.endColor = Color{c.r * 0.6f, c.g, c.b, 0};
            core.speedVariation = 0.5f;
            ParticleSystem& puff = Layer(root, "Puff", core);
            puff.burstCount = 3;
            puff.maxParticles = 4;
            puff.startSpeed = 0.6f;
            puff.drag = 4.0f;
            puff.coneAngle = 40;
            puff.startLifetime = 0.35f;
            puff.startSize = 0.35f;
            puff.endSize = 2.4f;
            puff.startColor = Color{c.r, c.g, c.b, 0.75f};
            puff.useEndColor = true;
            puff.endColor = Color{c.r * 0.8f, c.g, c.b, 0};
            CoverLayers(core, puff.startLifetime);
            break;
        }
        case EffectKind::Death:
            core.useEndColor = true;
            core.endColor = Color{c.r, c.g, c.b, 0};
            core.endSize = 2.5f;
            core.drag = 2.0f;
            core.sizeVariation = 0.4f;
            break;
        case EffectKind::Explosion:
            // The fire, smoke, debris and scorch of every blast come from the blast effects,
            // which follow the combat's blasts; the explosion's own particles are hot embers.
            core.additive = true;
            core.useEndColor = true;
            core.endColor = Color{1.0f, 0.3f, 0.05f, 0};
            core.speedVariation = 0.5f;
            core.sizeVariation = 0.4f;
            break;
        case EffectKind::Other:
            break;
    }
}

}  // namespace hf::game
