#pragma once
// Feedback: an enemy's health bar takes every hit it shows. A killing hit finds the bar already
// returned with the dead enemy; a blast leaves the bar as it is.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace hf::game {

class Enemy;
struct Hit;

class HealthBarHits : public Component {
  public:
    void Awake() override;

  private:
    void OnEnemyHit(Enemy& enemy, const Hit& hit);

    Subscription enemyHit_;
};

}  // namespace hf::game
