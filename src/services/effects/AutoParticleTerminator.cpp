#include "services/effects/AutoParticleTerminator.h"

#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"

namespace hf::game {

void AutoParticleTerminator::Awake() {
    system_ = gameObject->GetComponent<ParticleSystem>();
    if (system_ == nullptr) return;
    system_->stopped.Add(this, &AutoParticleTerminator::OnParticleStopped);
    subscribed_ = true;
}

void AutoParticleTerminator::OnDestroy() {
    // When the whole object is torn down the system's event goes with it; only a terminator
    // removed on its own has to unsubscribe.
    if (subscribed_ && system_ != nullptr && !gameObject->isDestroyed()) {
        system_->stopped.Remove(this, &AutoParticleTerminator::OnParticleStopped);
    }
    subscribed_ = false;
}

void AutoParticleTerminator::OnParticleStopped(ParticleSystem& /*system*/) {
    gameObject->SetActive(false);
}

}  // namespace hf::game
