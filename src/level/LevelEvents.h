#pragma once
// What level flow tells everyone else once a stage's outcome is decided: in the frame's update
// after the physics step, never inside the setter or contact callback that reported the death.
// The result screen, the sounds and the analytics subscribe; level flow calls none of them.
#include "platform/core/Event.h"

namespace hf::game {

// What a won level changed in the player's progress, so that the analytics report a new best
// without asking level flow or the wallet afterwards.
struct LevelWon {
    // The wallet's highest level rose with this win.
    bool newHighLevel = false;
    // The highest challenge level rose with this win.
    bool newChallengeHighLevel = false;
};

struct LevelEvents {
    // A stage other than the level's last was won; the next one has been started.
    Event<> onStageCleared;
    // The level's last stage was won: gold and progress are booked.
    Event<const LevelWon&> onLevelWon;
    // The soldier fell; true while the level's one revive is still on offer.
    Event<bool> onLevelLost;

    static LevelEvents& Of();
};

}  // namespace hf::game
