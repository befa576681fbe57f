#pragma once
// Feedback: a floating number over an enemy for every hit it takes, the killing one too. A blast
// shows none; a critical shot shows its number in the critical style.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace hf::game {

class Enemy;
struct Hit;

class DamageNumbers : public Component {
  public:
    void Awake() override;

  private:
    void OnEnemyHit(Enemy& enemy, const Hit& hit);

    Subscription enemyHit_;
};

}  // namespace hf::game
