#pragma once
// Sits on every animated character model and turns the clip's named events into the character's
// actions: shots, the end of a burst, ability releases, weapon swaps. The player's double shot
// lives here too because it counts bullet events, not bullets.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/routine/Routine.h"

namespace hf::game {

class Enemy;
class SquadMember;

class AnimEventReceiver : public Component {
  public:
    Enemy* enemyRef = nullptr;
    SquadMember* squadRef = nullptr;
    std::int32_t playerDoubleShotCounter = 0;

    void OnAnimationEvent(const AnimationEvent& event) override;

    virtual void PreShootEvent();
    virtual void BulletEvent();
    virtual void DualBulletEvent();
    virtual void OnEndShootEvent();
    virtual void SquadAbilityEvent();
    virtual void ParticleOn() {}
    virtual void ParticleStart() {}
    virtual void ParticleOff() {}
    virtual void FinishSquadAbility();
    virtual void WeaponSwapIn();
    virtual void WeaponSwapOut();
    virtual void Finish_Ability();

  private:
    Routine SecondShot();
    RoutineHandle secondShot_;
};

}  // namespace hf::game
