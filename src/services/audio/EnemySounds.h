#pragma once
// Feedback: an enemy's death heard. Every enemy that dies of its wounds plays the death sound;
// one that phases out leaves quietly.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace hf::game {

class Enemy;

class EnemySounds : public Component {
  public:
    void Awake() override;

  private:
    void OnEnemyKilled(Enemy& enemy);

    Subscription enemyKilled_;
};

}  // namespace hf::game
