#include "services/effects/SmokeTrail.h"

#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"

namespace hf::game {

ParticleSystem* AddSmokeTrail(GameObject* root, float width) {
    GameObject* o = GameObject::Create("SmokeTrail", &root->transform);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->loop = true;
    ps->playOnAwake = true;
    ps->duration = 1;
    ps->burstCount = 0;
    ps->rateOverTime = 55;
    // Enough for a whole trail at that rate: a puff is let go and dies in the same steady flow.
    ps->maxParticles = 48;
    ps->startLifetime = kSmokeTrailSeconds;
    ps->startSpeed = 0.35f;
    ps->speedVariation = 0.5f;
    ps->coneAngle = 180;
    ps->drag = 2;
    ps->gravityModifier = -0.04f;
    ps->startSize = width;
    ps->sizeVariation = 0.3f;
    ps->endSize = 4;
    ps->startColor = Color{0.7f, 0.68f, 0.65f, 0.5f};
    ps->useEndColor = true;
    ps->endColor = Color{0.55f, 0.54f, 0.52f, 0};
    ps->stopAction = ParticleStopAction::None;
    return ps;
}

}  // namespace hf::game
