#pragma once
// A two-step action: one part now, the other after a delay of game time.
#include "platform/core/InlineFunction.h"
#include "platform/routine/Routine.h"

namespace hf {
class Component;
}  // namespace hf

namespace hf::game {

struct DelayedTask {
    // Runs `startCallBack` now, then `endCallBack` after `delay` seconds of game time, on a
    // routine owned by `owner` (it stops with its object). Either action may be empty.
    static RoutineHandle QuickDelayedTask(Component* owner, Action startCallBack,
                                          Action endCallBack, float delay);
};

}  // namespace hf::game
