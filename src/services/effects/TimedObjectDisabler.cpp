#include "services/effects/TimedObjectDisabler.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace hf::game {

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
