#pragma once
// A trigger volume in the level that acts when an enemy walks into it: the alarm a bell boy runs
// to, which loses the level for the player.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/InlineFunction.h"

namespace hf::game {

enum class EnemySwitchBehavior : std::int32_t { NULL_ = 0, KILL_PLAYER = 1 };

class EnemySwitch : public Component {
  public:
    EnemySwitchBehavior behavior = EnemySwitchBehavior::NULL_;
    Action onTriggerCallback;

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace hf::game
