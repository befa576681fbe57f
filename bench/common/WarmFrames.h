#pragma once
// Which frames of an autopilot run are steady play, for counting their allocations.
//
// Pools grow until they have met the fights they will meet; a fixed time does not say when that
// is, as each enemy set of a map brings its own crowd, bosses and effects. So a frame counts as
// warm when the level being played uses an enemy set (map and set) that the run has already
// played through once; frames of a set met for the first time are warm-up. A frame in which a
// scene loads is a level load, not steady play, and is not counted either. Everything else is
// counted: allocations in a replayed set, at a stage change or on a level's result screen are
// real warm-frame allocations.
#include <cstdint>
#include <set>
#include <utility>

#include "level/LevelManager.h"
#include "platform/core/Event.h"
#include "platform/core/Scene.h"

namespace bench {

class WarmFrames {
  public:
    WarmFrames()
        : loads_(hf::SceneManager::sceneLoaded().Subscribe([this](hf::Scene&) { ++sceneLoads_; })) {
    }

    // Before a frame's step: whether the frame plays a set already met. Bookkeeping (which may
    // allocate) happens here, outside the counted step.
    bool Before() {
        loadsBefore_ = sceneLoads_;
        const hf::game::LevelManager* level = hf::game::LevelManager::instance;
        const hf::game::LevelManager::LevelProgress* record =
            level ? level->CurrentLevelRecord() : nullptr;
        if (!record) return false;
        const Key key{record->mapIndex, record->setIndex};
        if (level->currentLevel != playingLevel_) {
            // Leaving a level: its set has been met.
            if (playingLevel_ >= 0) met_.insert(playing_);
            playingLevel_ = level->currentLevel;
            playing_ = key;
        }
        return met_.contains(key);
    }
    // After the step: false when the frame loaded a scene.
    bool SteadyAfter() const { return sceneLoads_ == loadsBefore_; }

    std::uint64_t sceneLoads() const { return sceneLoads_; }

  private:
    using Key = std::pair<std::int32_t, std::int32_t>;
    std::set<Key> met_;
    Key playing_{-1, -1};
    std::int32_t playingLevel_ = -1;
    std::uint64_t sceneLoads_ = 0;
    std::uint64_t loadsBefore_ = 0;
    hf::Subscription loads_;
};

}  // namespace bench
