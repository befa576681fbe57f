/*
 * Turns the enabled renderers, particles and trails of the world into LitDraw entries and adds
 * them to the batch one at a time. A single draw is reused throughout: the mesh loop refills it
 * for each renderer, then it is reset and set up once for particles, and trails change only what
 * differs. A field set before a loop therefore holds for all its entries, and a new field must be
 * set or reset in each section.
 */
#include "platform/backend/SceneDraws.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/backend/MeshBatch.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/TrailRenderer.h"

namespace hf::backend {

void CollectSceneDraws(const Camera& camera, const RenderWorld& world, MeshBatch& batch) {
    const std::int64_t frame = Time::frameCount();
    LitDraw draw;
    for (const MeshRenderer* r : world.renderers()) {
        if (!r->isActiveAndEnabled()) continue;
        // Layers are bit numbers in the mask: layer 3 tests bit 8. The & 31 keeps the shift within
        // 32 bits.
        if ((camera.cullingMask & (1u << (r->gameObject->layer & 31))) == 0) continue;
        const Material* m = r->drawnMaterial();
        draw.mesh = static_cast<PrimitiveKind>(r->mesh);
        draw.model = r->transform->localToWorldMatrix();
        draw.castShadows = r->castShadows;
        draw.receiveShadows = r->receiveShadows;
        draw.moving = r->MovedLately(frame);
        if (m != nullptr) {
            draw.color = m->color();
            draw.blend = m->GetFloat("_Blend");
            draw.flash =
                m->HasProperty("_FlashColor") ? m->GetColor("_FlashColor") : Color::White();
            draw.unlit = m->shader == "Unlit";
            draw.additive = m->shader == "Additive";
            // Additive surfaces count as unlit as well.
            draw.unlit = draw.unlit || draw.additive;
            draw.pattern = static_cast<int>(m->GetFloat("_Pattern"));
            draw.patternScale = draw.pattern != 0 ? m->GetFloat("_PatternScale") : 1.0f;
            draw.patternColor = draw.pattern != 0 ? m->GetColor("_PatternColor") : Color::White();
        } else {
            const bool moving = draw.moving;
            // The rebuild clears colours and patterns left by the previous renderer; moving is
            // saved first because the assignment would reset it.
            draw = LitDraw{draw.mesh, draw.model};
            draw.moving = moving;
        }
        batch.Add(draw);
    }
    // Particles are soft discs facing the camera; tracers are thin glowing boxes.
    const Quat facing = camera.transform->rotation();
    draw = LitDraw{};
    draw.mesh = PrimitiveKind::Quad;
    draw.unlit = true;
    draw.castShadows = false;
    draw.pattern = static_cast<int>(SurfacePattern::SoftDisc);
    for (const ParticleSystem* ps : world.particleSystems()) {
        if (!ps->isActiveAndEnabled() || ps->particleCount() == 0) continue;
        if ((camera.cullingMask & (1u << (ps->gameObject->layer & 31))) == 0) continue;
        const Particle* particles = ps->particles();
        draw.additive = ps->additive;
        for (int i = 0; i < ps->particleCount(); ++i) {
            const Particle& p = particles[i];
            // k is the share of life used up, from 0 to 1; a lifetime of zero counts as 0 rather
            // than dividing by it.
            const float k = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 0.0f;
            // endSize is a factor on the starting size: size 0.2 with endSize 0.5 is 0.15 at k =
            // 0.5.
            const float size = p.size * (1.0f + (ps->endSize - 1.0f) * k);
            draw.model = glm::translate(glm::mat4(1.0f), p.position) * glm::mat4_cast(facing) *
                         glm::scale(glm::mat4(1.0f), Vec3(size));
            draw.color = ps->useEndColor ? Color::Lerp(p.color, ps->endColor, k)
                                         : p.color.WithAlpha(p.color.a * (1.0f - k));
            batch.Add(draw);
        }
    }
    draw.pattern = 0;
    draw.additive = true;
    for (const TrailRenderer* t : world.trails()) {
        if (!t->isActiveAndEnabled()) continue;
        const int n = t->positionCount();
        for (int i = 1; i < n; ++i) {
            const Vec3 a = t->GetPosition(i - 1);
            const Vec3 b = t->GetPosition(i);
            const Vec3 d = b - a;
            const float len = glm::length(d);
            // Points that almost coincide give no direction, and d / len below would divide by
            // nearly zero.
            if (len < 1e-4f) continue;
            const float k = t->time > 0 ? std::clamp(t->GetAge(i) / t->time, 0.0f, 1.0f) : 0.0f;
            const float widthHere = t->startWidth + (t->endWidth - t->startWidth) * k;
            draw.mesh = PrimitiveKind::Box;
            // The unit box is stretched to len along z, turned so z follows the segment, then
            // centred between its ends. From z = 0 to z = 2 it is centred at 1 and scaled by 2.
            draw.model = glm::translate(glm::mat4(1.0f), (a + b) * 0.5f) *
                         glm::mat4_cast(math::LookRotation(d / len, math::kUp)) *
                         glm::scale(glm::mat4(1.0f), Vec3(widthHere, widthHere, len));
            draw.color = Color::Lerp(t->startColor, t->endColor, k);
            batch.Add(draw);
        }
    }
}

}  // namespace hf::backend
