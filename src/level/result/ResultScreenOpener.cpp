/*
 * Subscribes to the level's won and lost events on Awake and passes each outcome to the screen: a
 * win or final defeat opens the result, a defeat with a revive on offer opens that offer instead.
 */
#include "level/result/ResultScreenOpener.h"

#include "level/LevelEvents.h"
#include "level/result/ResultCanvas.h"

namespace hf::game {

void ResultScreenOpener::Awake() {
    LevelEvents& events = LevelEvents::Of();
    levelWon_ = events.onLevelWon.Subscribe(this, &ResultScreenOpener::OnLevelWon);
    levelLost_ = events.onLevelLost.Subscribe(this, &ResultScreenOpener::OnLevelLost);
}

void ResultScreenOpener::OnLevelWon(const LevelWon& /*won*/) {
    if (screen) screen->ToggleResultUI(true, 0);
}

void ResultScreenOpener::OnLevelLost(bool reviveOffered) {
    if (!screen) return;
    if (reviveOffered) {
        screen->ToggleReviveUI(true);
    } else {
        screen->ToggleResultUI(true, 0);
    }
}

}  // namespace hf::game
