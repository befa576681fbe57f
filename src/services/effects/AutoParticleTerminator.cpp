/*
 * Listens for the stop event of the particle system on its own object and deactivates that object
 * in response; without such a system the component stays idle.
 */
#include "services/effects/AutoParticleTerminator.h"

#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"

namespace hf::game {

void AutoParticleTerminator::Awake() {
    system_ = gameObject->GetComponent<ParticleSystem>();
    if (system_ == nullptr) return;
    stoppedSubscription_ =
        system_->stopped.Subscribe(this, &AutoParticleTerminator::OnParticleStopped);
}

void AutoParticleTerminator::OnDestroy() {
    stoppedSubscription_.Reset();
}

void AutoParticleTerminator::OnParticleStopped(ParticleSystem& /*system*/) {
    gameObject->SetActive(false);
}

}  // namespace hf::game
