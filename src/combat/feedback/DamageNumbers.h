#pragma once
// Feedback: a floating number over an enemy for every hit it takes, the killing one too (a blast
// shows none; a critical shot shows its number in the critical style), and one over the
// soldier's body for what a shot or a blast takes from him.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace hf::game {

class Enemy;
class PlayerController;
struct Hit;

class DamageNumbers : public Component {
  public:
    void Awake() override;

  private:
    void OnEnemyHit(Enemy& enemy, const Hit& hit);
    void OnSoldierHit(PlayerController& soldier, std::int32_t damage);

    Subscription enemyHit_;
    Subscription soldierHit_;
};

}  // namespace hf::game
