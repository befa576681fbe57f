#pragma once
// Level flow: which level and stage is played, the level lists, the set-up of every stage, the
// win and defeat of a stage, the gold a level pays, and the move on to the next stage or level
// (regular levels, then endless challenge levels). Also owns the HUD of a level: its name, the
// stage markers, the health bar and the hold-to-shoot hint.
#include <cstdint>
#include <string>
#include <vector>

#include "lifecycle/LevelContent.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/SceneSingleton.h"
#include "platform/routine/Routine.h"
#include "platform/tween/Tween.h"

namespace hf {
class GameObject;
}  // namespace hf
namespace hf::ui {
class Text;
class Image;
class RectTransform;
class HorizontalLayoutGroup;
class ContentSizeFitter;
}  // namespace hf::ui

namespace hf::game {

class LevelManagerConnector;
class LevelIndicatorUI;
class Bullet;
class Enemy;

class LevelManager : public SceneSingleton<LevelManager> {
  public:
    struct LevelProgress {
        std::string name;
        std::int32_t index = 0;  // first challenge record only: where the endgame starts
        std::int32_t mapIndex = 0;
        std::int32_t setIndex = 0;
        Vec2 multiplier{1, 1};  // x: enemy base health multiplier
        float reward = 0;
    };

    LevelManagerConnector* connector = nullptr;
    std::int32_t currentLevel = 0;
    std::int32_t currentSet = 0;
    std::int32_t currentSequence = 0;
    std::int32_t currentChallengeLevel = 0;
    std::int32_t highestChallengeLevel = 0;
    float loseMinRewardMultiplier = 0.25f;
    bool enemyOpenFire = true;
    bool lastEnemyConfirmed = false;
    std::int32_t bulletTimeHitCount = 0;
    float enemyCeaseFireTime = 5;
    std::vector<GameObject*> priorityTarget;
    bool gameOver = false;
    bool revived = false;
    bool lastLevelWon = false;
    bool confirmedNextLevel = false;
    float currentAccumulatedGold = 0;
    float enemyCeaseFireCountdown = 0;
    RoutineHandle ceaseFireCountdownRoutine;
    const LevelSequence* currentLevelData = nullptr;

    std::vector<LevelProgress> levelProgress;
    float endGameLevelEnemyBaseHealthMultiplier = 1;
    std::vector<LevelProgress> endGameLevelProgress;

    // HUD (built with the game's first scene; any of them may be missing in a test scene).
    ui::Text* currentLevelText = nullptr;
    ui::RectTransform* levelIndicatorHolder = nullptr;
    ui::HorizontalLayoutGroup* indicatorLayoutGroup = nullptr;
    ui::ContentSizeFitter* indicatorFitter = nullptr;
    std::vector<LevelIndicatorUI*> indicatorUI;
    GameObject* holdToShootFingerAnim = nullptr;
    ui::Image* playerHealthFill = nullptr;
    ui::RectTransform* playerHeartIMG = nullptr;
    ui::Text* playerHealthText = nullptr;
    RoutineHandle holdToShootAnimRoutine;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

    // Subscribes the start-up handler to the load-essentials broadcast.
    void Initialize();

    bool LastLevelWon() const { return lastLevelWon; }
    float CurrentAccumulatedGold() const { return currentAccumulatedGold; }
    void SetCurrentAccumulatedGold(float gold) { currentAccumulatedGold = gold; }

    // The list the current level indexes: the challenge levels once the wallet's endgame is on.
    const std::vector<LevelProgress>& CurrentLevelList() const;
    // Element currentLevel of that list, or none when it is out of range.
    const LevelProgress* CurrentLevelRecord() const;
    // connector.levelSetData[currentSet], or none.
    const LevelSetData* CurrentSet() const;

    // Sets up and starts one stage of the connected scene.
    void DoLevelSequence(int setIndex, int sequenceIndex);
    // Next stage, next level, first challenge level, or replay after a defeat.
    void Progress();
    // The soldier (isPlayer) or an enemy died. `deadEnemy` names the enemy that died so that it,
    // and not whichever enemy is first, leaves the active list; without it the first one leaves.
    void ReportDeath(bool isPlayer, Enemy* deadEnemy = nullptr);
    // Replays the current stage after a loading pause.
    void RestartLevel();
    // Accepting the revive offer: full health, the same enemies, back to cover.
    void Revive();

    bool IsAllSequenceForThisLevelCompleted() const;
    bool IsCurrentLevelEnemiesAlertOnceShot() const;
    int GetCurrentLevelEnemyDamage() const;
    GameObject* GetPriorityTarget() const;
    void AddPriorityTarget(GameObject* target);
    void RemovePriorityTarget(GameObject* target);
    void ClearPriorityTarget();

    void StartCeaseFireCountdown();
    void ResetCeaseFireCountdown() { enemyCeaseFireCountdown = 0; }

    // Bullet-time bookkeeping for the last enemy left: the first call confirms it (and places
    // the bullet camera) and answers false; later calls log the hits it still takes and answer
    // whether that count is 2. Each hit on it lowers the count.
    bool ItsBulletTime();
    void ContributeToBulletTime();
    // The soldier fired `bullet`: when it will kill the level's last enemy the bullet camera
    // follows it in slow motion (windowed play only; headless runs keep their pace).
    void SoldierFired(Bullet& bullet);
    // A bullet of the soldier hit `enemy`.
    void SoldierHit(const Enemy& enemy);

    // HUD.
    void UpdateLevelName();
    void UpdateLevelIndicatorUI();
    void LitAllLevelIndicatorUI();
    void UpdatePlayerHealthBar(int health, bool heal);
    void SetHoldText(bool state);

    // The soldier's maximum health: the wallet's health upgrade + the health rule's base value.
    static int PlayerMaxHealth();

  private:
    void GameManager_onLoadEssentialEvent();
    Routine StartFirstLevel();
    // Save indices that do not fit the content are brought into range, each with a log line.
    void ClampCountersToContent();
    void SpawnStageEnemy(const LevelSequence& stage, int setIndex, int sequenceIndex, int i);
    void OnArrivedInCover();
    void LoadOrStart(const LevelProgress& record, int setIndex);
    Routine CeaseFireCountdown();
    Routine RestartLevelRoutine();
    Routine ReviveRoutine();
    Routine ShowHoldHint();
    Routine RelayoutIndicators();

    // A death reported since the last decision; decided (and raised as a level event) in the
    // frame's update.
    enum class Outcome : std::uint8_t { None, StageCleared, SoldierDown };
    void DecideOutcome();
    void SoldierDown();
    void StageCleared();
    Outcome outcome_ = Outcome::None;

    bool initialized_ = false;
    Subscription loadSubscription_;
    RoutineHandle startRoutine_;
    RoutineHandle restartRoutine_;
    RoutineHandle reviveRoutine_;
    RoutineHandle relayoutRoutine_;
    Tween heartShake_;
    Tween healthFill_;
};

}  // namespace hf::game
