/*
 * Keeps the player's place in the campaign and starts the first level from it. Initialize
 * subscribes to the game manager's load event; that event runs StartFirstLevel, which copies the
 * saved counters, waits briefly, brings them into range, loads the map and announces the start.
 * currentLevel indexes either the regular or the challenge list, depending on the wallet's endgame
 * flag, so level and flag have to change together. The lookups in between answer null, false or 0
 * when there is no valid level or set. The list of priority targets is kept here as well.
 */
#include "level/LevelManager.h"

#include <algorithm>

#include "combat/enemy/EnemyManager.h"
#include "economy/Player.h"
#include "level/LevelManagerConnector.h"
#include "level/soldier/PlayerController.h"
#include "lifecycle/DataManager.h"
#include "lifecycle/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/StateDump.h"

namespace hf::game {

namespace {
constexpr std::string_view kTag = "level";
constexpr float kGameStartDelay = 0.2f;

// A counter below 0 can only come from a damaged or hand-edited save.
void ClampNegative(std::int32_t& value, std::string_view name) {
    // A saved -3 is logged and becomes 0, while 0 and above pass silently.
    if (value >= 0) return;
    Log::Info(kTag,
              "Saved " + std::string(name) + " " + std::to_string(value) + " is below 0; using 0");
    value = 0;
}
}  // namespace

void LevelManager::Awake() {
    if (!ClaimInstance()) return;
    // The callback looks the instance up on each dump instead of capturing this, and writes
    // nothing when there is none.
    StateDump::Register("level", [](nlohmann::ordered_json& j) {
        LevelManager* lm = LevelManager::instance;
        if (!lm) return;
        j["currentLevel"] = lm->currentLevel;
        j["currentSet"] = lm->currentSet;
        j["currentSequence"] = lm->currentSequence;
        j["currentChallengeLevel"] = lm->currentChallengeLevel;
        j["highestChallengeLevel"] = lm->highestChallengeLevel;
        j["endGame"] = Player::instance && Player::instance->EndGame();
        const LevelProgress* record = lm->CurrentLevelRecord();
        j["levelName"] = record ? record->name : std::string();
        j["mapIndex"] = record ? record->mapIndex : -1;
        j["connected"] = lm->connector != nullptr;
        j["gameOver"] = lm->gameOver;
        j["lastLevelWon"] = lm->lastLevelWon;
        j["revived"] = lm->revived;
        j["confirmedNextLevel"] = lm->confirmedNextLevel;
        j["currentAccumulatedGold"] = lm->currentAccumulatedGold;
        j["enemyOpenFire"] = lm->enemyOpenFire;
        j["activeEnemies"] = EnemyManager::instance
                                 ? static_cast<int>(EnemyManager::instance->activeEnemies.size())
                                 : 0;
    });
}

void LevelManager::OnDestroy() {
    // A manager that never held the instance stops here, so destroying a duplicate does not remove
    // the dump entry of the live one.
    if (!ReleaseInstance()) return;
    StateDump::Unregister("level");
}

void LevelManager::Initialize() {
    // Without a game manager the call returns before initialized_ is set, so it can be repeated
    // later. Once it has succeeded, further calls do nothing and the event is not subscribed
    // twice.
    if (initialized_ || !GameManager::instance) return;
    initialized_ = true;
    loadSubscription_ = GameManager::instance->onLoadEssentialEvent.Subscribe(
        this, &LevelManager::GameManager_onLoadEssentialEvent);
}

const std::vector<LevelManager::LevelProgress>& LevelManager::CurrentLevelList() const {
    // The same currentLevel means another level as soon as the endgame flag changes. Without a
    // wallet the regular list is used.
    return Player::instance && Player::instance->EndGame() ? endGameLevelProgress : levelProgress;
}

const LevelManager::LevelProgress* LevelManager::CurrentLevelRecord() const {
    const auto& list = CurrentLevelList();
    // With 10 levels, indexes 0 to 9 are valid; -1 or 10 gives null, as does an empty list.
    // Callers have to check for it.
    if (currentLevel < 0 || currentLevel >= static_cast<std::int32_t>(list.size())) return nullptr;
    return &list[static_cast<std::size_t>(currentLevel)];
}

const LevelSetData* LevelManager::CurrentSet() const {
    if (!connector) return nullptr;
    if (currentSet < 0 || currentSet >= static_cast<int>(connector->levelSetData.size())) {
        return nullptr;
    }
    return &connector->levelSetData[static_cast<std::size_t>(currentSet)];
}

bool LevelManager::IsAllSequenceForThisLevelCompleted() const {
    const LevelSetData* set = CurrentSet();
    if (!set) return false;
    // True as soon as the last sequence is the current one, not only after it is won: with 3
    // sequences that is from currentSequence 2 on. A set with no sequences counts as completed, a
    // missing set does not.
    return currentSequence + 1 >= static_cast<int>(set->sequence.size());
}

bool LevelManager::IsCurrentLevelEnemiesAlertOnceShot() const {
    const LevelSetData* set = CurrentSet();
    return set && set->alertAllEnemiesOnceShot;
}

int LevelManager::GetCurrentLevelEnemyDamage() const {
    return currentLevelData ? currentLevelData->enemyDamage : 0;
}

GameObject* LevelManager::GetPriorityTarget() const {
    // A shell put back in its pool without being shot down is no target: aiming at its resting
    // place would send every shot of the soldier into the void.
    for (GameObject* target : priorityTarget) {
        // The earliest added target that is still active wins. Inactive ones are skipped but stay
        // in the list, so they count again once reactivated.
        if (target && target->activeInHierarchy()) return target;
    }
    return nullptr;
}

void LevelManager::AddPriorityTarget(GameObject* target) {
    priorityTarget.push_back(target);
}

void LevelManager::RemovePriorityTarget(GameObject* target) {
    // Only the first match goes, so a target added twice has to be removed twice. An unknown
    // target is ignored.
    auto it = std::find(priorityTarget.begin(), priorityTarget.end(), target);
    if (it != priorityTarget.end()) priorityTarget.erase(it);
}

void LevelManager::ClearPriorityTarget() {
    priorityTarget.clear();
}

int LevelManager::PlayerMaxHealth() {
    // The soldier's own figure wins while he exists. Before that the maximum is the bought upgrade
    // plus the rule's base value, say 20 + 100 = 120, and a missing manager adds 0.
    if (PlayerController::instance) return PlayerController::instance->MaxHealth();
    const int bought = Player::instance ? Player::instance->PlayerHPUpgrade() : 0;
    const int base = GameManager::instance
                         ? static_cast<int>(GameManager::instance->hpUpgradeRule.baseValue)
                         : 0;
    return bought + base;
}

void LevelManager::GameManager_onLoadEssentialEvent() {
    // A repeated load event replaces a start still in its delay, so two starts never run side by
    // side.
    startRoutine_.Stop();
    startRoutine_ = StartRoutine(this, StartFirstLevel());
}

void LevelManager::ClampCountersToContent() {
    // Negative values go first, so the checks against the list sizes below deal only with indexes
    // of 0 or more.
    ClampNegative(currentLevel, "currentLevel");
    ClampNegative(currentSequence, "currentLevelSequence");
    ClampNegative(currentChallengeLevel, "currentChallengeLevel");
    ClampNegative(highestChallengeLevel, "highestChallengeLevel");
    // A regular level past the list is how a finished campaign is saved: the endgame starts
    // at challenge level 0.
    if (currentLevel >= static_cast<std::int32_t>(levelProgress.size())) {
        // With 10 regular levels, a saved 10 becomes level 0 with the endgame flag set, and from
        // then on CurrentLevelList returns the challenge list.
        currentLevel = 0;
        if (Player::instance) Player::instance->EndGame(1);
    }
    // A challenge level past the challenge list only comes from other content; the list
    // repeats anyway, so its start is where the run goes on.
    if (Player::instance && Player::instance->EndGame() &&
        currentLevel >= static_cast<std::int32_t>(endGameLevelProgress.size())) {
        Log::Info(kTag, "Saved challenge level " + std::to_string(currentLevel) + " is past the " +
                            std::to_string(endGameLevelProgress.size()) +
                            " challenge levels; using 0");
        // If the challenge list is empty, 0 is out of range too, and CurrentLevelRecord then
        // returns null, which StartFirstLevel handles.
        currentLevel = 0;
    }
}

Routine LevelManager::StartFirstLevel() {
    // Without save data the counters keep the values they already have.
    if (DataManager::instance && DataManager::instance->currentSaveData) {
        const LevelData& saved = DataManager::instance->currentSaveData->levelData;
        currentLevel = saved.currentLevel;
        currentSequence = saved.currentLevelSequence;
        currentChallengeLevel = saved.currentChallengeLevel;
        highestChallengeLevel = saved.highestChallengeLevel;
    }
    // The counters are copied before this wait, so the reference into the save data is not held
    // across it.
    co_await Seconds(kGameStartDelay);

    // The wallet has restored endGame by now, so the challenge list is known to be the one.
    ClampCountersToContent();
    if (const LevelProgress* record = CurrentLevelRecord()) {
        if (GameManager::instance) GameManager::instance->LoadIntoScene(record->mapIndex, 0, {});
    } else {
        Log::Error(kTag, "No level " + std::to_string(currentLevel) + " in the level list");
    }
    // Raised even when no level was found, so a subscriber cannot take this event as proof that a
    // map was requested.
    if (GameManager::instance) GameManager::instance->RaiseOnGameStartEvent();
}

}  // namespace hf::game
