#include "level/LevelManager.h"

#include "core/DataManager.h"
#include "core/GameManager.h"
#include "economy/Player.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/StateDump.h"

namespace hf::game {

namespace {
constexpr std::string_view kTag = "level";
constexpr float kGameStartDelay = 0.2f;
}  // namespace

void LevelManager::Awake() {
    if (instance && instance != this) {
        GameObject::Destroy(gameObject);
        return;
    }
    instance = this;
    SceneManager::DontDestroyOnLoad(gameObject);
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
    });
}

void LevelManager::OnDestroy() {
    if (instance != this) return;
    StateDump::Unregister("level");
    instance = nullptr;
}

void LevelManager::Initialize() {
    if (initialized_ || !GameManager::instance) return;
    initialized_ = true;
    GameManager::instance->onLoadEssentialEvent.Add(
        this, &LevelManager::GameManager_onLoadEssentialEvent);
}

const std::vector<LevelManager::LevelProgress>& LevelManager::CurrentLevelList() const {
    return Player::instance && Player::instance->EndGame() ? endGameLevelProgress : levelProgress;
}

const LevelManager::LevelProgress* LevelManager::CurrentLevelRecord() const {
    const auto& list = CurrentLevelList();
    if (currentLevel < 0 || currentLevel >= static_cast<std::int32_t>(list.size())) return nullptr;
    return &list[static_cast<std::size_t>(currentLevel)];
}

void LevelManager::GameManager_onLoadEssentialEvent() {
    startRoutine_.Stop();
    startRoutine_ = StartRoutine(this, StartFirstLevel());
}

Routine LevelManager::StartFirstLevel() {
    if (DataManager::instance && DataManager::instance->currentSaveData) {
        const LevelData& saved = DataManager::instance->currentSaveData->levelData;
        currentLevel = saved.currentLevel;
        currentSequence = saved.currentLevelSequence;
        currentChallengeLevel = saved.currentChallengeLevel;
        highestChallengeLevel = saved.highestChallengeLevel;
    }
    co_await Seconds(kGameStartDelay);

    if (currentLevel >= static_cast<std::int32_t>(levelProgress.size())) {
        currentLevel = 0;
        if (Player::instance) Player::instance->EndGame(1);
    }
    if (const LevelProgress* record = CurrentLevelRecord()) {
        if (GameManager::instance) GameManager::instance->LoadIntoScene(record->mapIndex, 0, {});
    } else {
        // A save from a longer campaign (or a damaged counter) points past the list; the level
        // stays unloaded rather than reading outside it.
        Log::Error(kTag, "No level " + std::to_string(currentLevel) + " in the level list");
    }
    if (GameManager::instance) GameManager::instance->RaiseOnGameStartEvent();
}

}  // namespace hf::game
