#include "platform/backend/SceneDraws.h"

#include <algorithm>
#include <cmath>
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

namespace {
template <class T>
void PrefetchWhole(const T* object) {
    const auto* bytes = reinterpret_cast<const char*>(object);
    for (std::size_t at = 0; at < sizeof(T); at += 64) __builtin_prefetch(bytes + at);
}
}  // namespace

void CollectSceneDraws(const Camera& camera, const RenderWorld& world, MeshBatch& batch) {
    const std::int64_t frame = Time::frameCount();
    LitDraw draw;
    // The world's list holds exactly the live renderers: each joins it in OnEnable and leaves it
    // in OnDisable. A stage has thousands, most standing still and many out of view, so the walk
    // is bound by fetching each one's renderer, object and material from memory: they are asked
    // for a few renderers ahead, and the layer is read only when the camera leaves one out.
    const std::vector<MeshRenderer*>& renderers = world.renderers();
    const std::size_t count = renderers.size();
    // At most one draw per renderer, particle and trail segment: with room for all of them
    // given first, a frame with more sparks than usual does not take memory mid-list.
    std::size_t most = count;
    for (const ParticleSystem* ps : world.particleSystems()) {
        if (ps) most += static_cast<std::size_t>(std::max(ps->particleCount(), 0));
    }
    for (const TrailRenderer* t : world.trails()) {
        if (t) most += static_cast<std::size_t>(std::max(t->positionCount() - 1, 0));
    }
    batch.Reserve(most);
    const bool everyLayer = camera.cullingMask == 0xFFFFFFFFu;
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < count; ++i) {
        if (i + 2 * kAhead < count) PrefetchWhole(renderers[i + 2 * kAhead]);
        if (i + kAhead < count) {
            const MeshRenderer* next = renderers[i + kAhead];
            PrefetchWhole(next->transform);
            __builtin_prefetch(next->drawnMaterial());
        }
        const MeshRenderer* r = renderers[i];
        if (!everyLayer && (camera.cullingMask & (1u << (r->gameObject->layer & 31))) == 0) {
            continue;
        }
        const MeshRenderer::DrawPose& pose = r->Pose();
        draw.mesh = static_cast<PrimitiveKind>(r->mesh);
        draw.model = pose.model;
        draw.normal = &pose.normal;
        draw.scale = pose.scale;
        draw.castShadows = r->castShadows;
        draw.receiveShadows = r->receiveShadows;
        draw.moving = r->MovedLately(frame);
        if (const Material* m = r->drawnMaterial()) {
            const Material::DrawProperties& p = m->drawProperties();
            draw.color = p.color;
            draw.blend = p.blend;
            draw.flash = p.flash;
            draw.additive = m->shader == "Additive";
            draw.unlit = draw.additive || m->shader == "Unlit";
            draw.pattern = p.pattern;
            draw.patternScale = p.patternScale;
            draw.patternColor = p.patternColor;
        } else {
            const bool moving = draw.moving;
            draw = LitDraw{draw.mesh, draw.model};
            draw.normal = &pose.normal;
            draw.scale = pose.scale;
            draw.moving = moving;
        }
        batch.Add(draw);
    }
    // Particles are soft discs facing the camera; tracers are thin glowing boxes. Both are unlit,
    // so they need no normal matrix, and their matrices are written out rather than multiplied.
    const glm::mat3 facing = glm::mat3_cast(camera.transform->rotation());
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
            const float k = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 0.0f;
            const float size = p.size * (1.0f + (ps->endSize - 1.0f) * k);
            draw.model[0] = glm::vec4(facing[0] * size, 0.0f);
            draw.model[1] = glm::vec4(facing[1] * size, 0.0f);
            draw.model[2] = glm::vec4(facing[2] * size, 0.0f);
            draw.model[3] = glm::vec4(p.position, 1.0f);
            draw.scale = std::fabs(size);
            draw.color = ps->useEndColor ? Color::Lerp(p.color, ps->endColor, k)
                                         : p.color.WithAlpha(p.color.a * (1.0f - k));
            batch.Add(draw);
        }
    }
    draw.pattern = 0;
    draw.additive = true;
    draw.mesh = PrimitiveKind::Box;
    for (const TrailRenderer* t : world.trails()) {
        if (!t->isActiveAndEnabled()) continue;
        const int n = t->positionCount();
        for (int i = 1; i < n; ++i) {
            const Vec3 a = t->GetPosition(i - 1);
            const Vec3 b = t->GetPosition(i);
            const Vec3 d = b - a;
            const float len = glm::length(d);
            if (len < 1e-4f) continue;
            const float k = t->time > 0 ? std::clamp(t->GetAge(i) / t->time, 0.0f, 1.0f) : 0.0f;
            const float widthHere = t->startWidth + (t->endWidth - t->startWidth) * k;
            const glm::mat3 turn = glm::mat3_cast(math::LookRotation(d / len, math::kUp));
            draw.model[0] = glm::vec4(turn[0] * widthHere, 0.0f);
            draw.model[1] = glm::vec4(turn[1] * widthHere, 0.0f);
            draw.model[2] = glm::vec4(turn[2] * len, 0.0f);
            draw.model[3] = glm::vec4((a + b) * 0.5f, 1.0f);
            draw.scale = std::max(std::fabs(widthHere), len);
            draw.color = Color::Lerp(t->startColor, t->endColor, k);
            batch.Add(draw);
        }
    }
}

}  // namespace hf::backend
