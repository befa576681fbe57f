#pragma once
// Hides its object a fixed time after it was shown (decals, flashes and other pooled effects
// whose particles would otherwise never end).
#include "platform/core/Component.h"
#include "platform/routine/Routine.h"

namespace hf::game {

class TimedObjectDisabler : public Component {
  public:
    // Restart the timer on every showing; false times only the first one.
    bool everyEnable = true;
    float timer = 0.5f;
    bool log = false;
    RoutineHandle disableRoutine;

    // Puts frames for `count` timers into the routines' frame pool, so that showing that many
    // more effects at once than ever before takes nothing from the heap.
    static void ReserveTimers(int count);

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

  private:
    Routine DisableAfterTimer();
};

}  // namespace hf::game
