#pragma once
// The sniper's relay: besides the usual clip events it shows the aiming laser at the gun, marks
// the target and lands the delayed sniper hit. Each shot runs once however often its clip repeats
// the particle events.
#include <string>

#include "combat/enemy/AnimEventReceiver.h"

namespace hf {
class GameObject;
}  // namespace hf

namespace hf::game {

class SniperEventAnimReceiver : public AnimEventReceiver {
  public:
    // How long after the target is marked the shot lands.
    static constexpr float kHitDelay = 0.55f;

    std::string laserParticlePrefab;  // effect template ids
    GameObject* spawnedParticleLaser = nullptr;
    std::string abilityParticlePrefab;
    GameObject* spawnedAbilityParticle = nullptr;
    bool partiOnOnce = false;
    bool partiStartOnce = false;

    void ParticleOn() override;
    void ParticleStart() override;
    void ParticleOff() override;
    // A member leaving mid-shot takes its shot with it; the next one must be free to run.
    void OnDisable() override;

  private:
    void AimLaser();
    Routine SniperShot();
    RoutineHandle shot_;
};

}  // namespace hf::game
