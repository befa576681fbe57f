#pragma once
// Hides its object when the particle system on it has finished, so a pooled effect returns to its
// pool by itself.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace hf {
class ParticleSystem;
}

namespace hf::game {

class AutoParticleTerminator : public Component {
  public:
    void Awake() override;
    void OnDestroy() override;

  private:
    void OnParticleStopped(ParticleSystem& system);

    ParticleSystem* system_ = nullptr;
    Subscription stoppedSubscription_;
};

}  // namespace hf::game
