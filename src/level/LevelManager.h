#pragma once
// Level flow: which level and stage is played, the level lists, and the start of the first level
// after launch. The stage loop itself (DoLevelSequence, ReportDeath, Progress) builds on these
// counters.
#include <cstdint>
#include <string>
#include <vector>

#include "core/LevelContent.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/routine/Routine.h"

namespace hf::game {

class LevelManagerConnector;

class LevelManager : public Component {
  public:
    struct LevelProgress {
        std::string name;
        std::int32_t index = 0;  // first challenge record only: where the endgame starts
        std::int32_t mapIndex = 0;
        std::int32_t setIndex = 0;
        Vec2 multiplier{1, 1};  // x: enemy base health multiplier
        float reward = 0;
    };

    static inline LevelManager* instance = nullptr;

    LevelManagerConnector* connector = nullptr;
    std::int32_t currentLevel = 0;
    std::int32_t currentSet = 0;
    std::int32_t currentSequence = 0;
    std::int32_t currentChallengeLevel = 0;
    std::int32_t highestChallengeLevel = 0;
    float loseMinRewardMultiplier = 0.25f;
    bool enemyOpenFire = true;
    bool lastLevelWon = false;
    float enemyCeaseFireTime = 5;
    bool gameOver = false;
    bool revived = false;
    bool confirmedNextLevel = false;
    float currentAccumulatedGold = 0;
    float enemyCeaseFireCountdown = 0;
    RoutineHandle ceaseFireCountdownRoutine;

    std::vector<LevelProgress> levelProgress;
    float endGameLevelEnemyBaseHealthMultiplier = 1;
    std::vector<LevelProgress> endGameLevelProgress;

    void Awake() override;
    void OnDestroy() override;

    // Subscribes the start-up handler to the load-essentials broadcast.
    void Initialize();

    bool LastLevelWon() const { return lastLevelWon; }
    float CurrentAccumulatedGold() const { return currentAccumulatedGold; }
    void SetCurrentAccumulatedGold(float gold) { currentAccumulatedGold = gold; }

    // The list the current level indexes: the challenge levels once the wallet's endgame is on.
    const std::vector<LevelProgress>& CurrentLevelList() const;
    // Element currentLevel of that list, or none when it is out of range.
    const LevelProgress* CurrentLevelRecord() const;

  private:
    void GameManager_onLoadEssentialEvent();
    Routine StartFirstLevel();

    bool initialized_ = false;
    RoutineHandle startRoutine_;
};

}  // namespace hf::game
