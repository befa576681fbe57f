#pragma once
// Feedback: the soldier's own hits pop the enemy's hit marker (with its tick), red once the
// enemy is low. Each enemy keeps the marker of its first hit; later hits replay it where the hit
// box is now. Squad shots and abilities show no marker.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace hf::game {

class Enemy;
struct Hit;

class HitMarkers : public Component {
  public:
    void Awake() override;

  private:
    void OnEnemyHit(Enemy& enemy, const Hit& hit);

    Subscription enemyHit_;
};

}  // namespace hf::game
