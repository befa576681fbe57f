#pragma once
// Feedback: an enemy that dies of its wounds bursts into the die effect where it fell, drawn from
// the enemy manager's pool. One that phases out leaves without it.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace hf::game {

class Enemy;
class EnemyManager;

class EnemyDieParticles : public Component {
  public:
    void Awake() override;

  private:
    void OnEnemyKilled(Enemy& enemy);

    EnemyManager* manager_ = nullptr;
    Subscription enemyKilled_;
};

}  // namespace hf::game
