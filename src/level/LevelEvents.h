#pragma once
// What level flow tells everyone else once a stage's outcome is decided: in the frame's update
// after the physics step, never inside the setter or contact callback that reported the death.
// The result screen and the sounds subscribe; level flow calls neither.
#include "platform/core/Event.h"

namespace hf::game {

struct LevelEvents {
    // A stage other than the level's last was won; the next one has been started.
    Event<> onStageCleared;
    // The level's last stage was won: gold and progress are booked.
    Event<> onLevelWon;
    // The soldier fell; true while the level's one revive is still on offer.
    Event<bool> onLevelLost;

    static LevelEvents& Of();
};

}  // namespace hf::game
