#pragma once
// An enemy with a repeating choreography beside its ordinary behaviour: a visible wind-up, then an
// attack, through its list of attacks, for as long as it lives.
#include <cstdint>
#include <vector>

#include "combat/enemy/Enemy.h"

namespace hf::game {

enum class BossAttackType : std::int32_t { Attack1 = 0, Attack2 = 1, Attack3 = 2 };

struct BossAttack {
    BossAttackType attackType = BossAttackType::Attack1;
    float attackDuration = 1;
    float attackWindUpDuration = 1;
};

class Boss : public Enemy {
  public:
    std::vector<BossAttack> bossAttacks;
    std::int32_t choreoIndex = 0;
    bool actionCleared = true;
    RoutineHandle choreoRoutine;
    // The wind-up made visible: a glow that swells on the boss while it gathers itself.
    GameObject* windUpMarker = nullptr;

    void StartBossChoreo();

  private:
    Routine BossChoreo();
    void PerformAttack(const BossAttack& a);
    void ShowWindUp(bool on, float seconds);
    Tween windUpTween_;
};

}  // namespace hf::game
