/*
 * Runs one action, waits, then runs a second, as a single routine tied to its owner.
 */
#include "economy/DelayedTask.h"

#include <utility>

namespace hf::game {
namespace {

Routine RunInTwoSteps(Action startCallBack, Action endCallBack, float delay) {
    if (startCallBack) startCallBack();
    co_await Seconds(delay);
    if (endCallBack) endCallBack();
}

}  // namespace

RoutineHandle DelayedTask::QuickDelayedTask(Component* owner, Action startCallBack,
                                            Action endCallBack, float delay) {
    // The actions are moved into the routine, which needs them after this call has returned.
    return StartRoutine(owner,
                        RunInTwoSteps(std::move(startCallBack), std::move(endCallBack), delay));
}

}  // namespace hf::game
