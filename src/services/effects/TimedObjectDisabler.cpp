#include "services/effects/TimedObjectDisabler.h"

#include <vector>
#include "platform/core/GameObject.h"

#include "platform/core/Log.h"

namespace hf::game {

void TimedObjectDisabler::ReserveTimers(int count) {
    if (count <= 0) return;
    // A timer's frame is made when its routine is created and goes back to the pool when the
    // routine is dropped unstarted; the disabler here only names whose timer it would be.
    TimedObjectDisabler owner;
    std::vector<Routine> timers;
    timers.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) timers.push_back(owner.DisableAfterTimer());
}

void TimedObjectDisabler::OnEnable() {
    if (!everyEnable) return;
    disableRoutine.Stop();
    disableRoutine = StartRoutine(this, DisableAfterTimer());
}

void TimedObjectDisabler::Start() {
    if (everyEnable) return;
    disableRoutine = StartRoutine(this, DisableAfterTimer());
}

void TimedObjectDisabler::OnDisable() {
    disableRoutine.Stop();
}

Routine TimedObjectDisabler::DisableAfterTimer() {
    co_await Seconds(timer);
    if (log) Log::Info("effects", "off");
    gameObject->SetActive(false);
}

}  // namespace hf::game
