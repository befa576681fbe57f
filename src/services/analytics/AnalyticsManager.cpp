#include "services/analytics/AnalyticsManager.h"

#include "economy/Player.h"
#include "level/LevelManager.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/os/AnalyticsSink.h"

namespace hf::game {

namespace {
constexpr std::string_view kTag = "analytics";
}

AnalyticsSink& AnalyticsManager::Sink() {
    return Engine::current().Service<AnalyticsSink>();
}

void AnalyticsManager::Awake() {
    if (instance && instance != this) {
        GameObject::Destroy(gameObject);
        return;
    }
    instance = this;
    SceneManager::DontDestroyOnLoad(gameObject);
}

void AnalyticsManager::OnDestroy() {
    if (instance != this) return;
    focusSubscription_.Reset();
    instance = nullptr;
}

void AnalyticsManager::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    Sink().CheckDependenciesAsync();
    waitingForCheck_ = true;
    // The app-events side is the same local sink, ready at once.
    appEventsInitialized_ = true;
    Sink().ReportAppLaunch();
    focusSubscription_ = Application::onFocusChanged().Subscribe(
        this, &AnalyticsManager::Application_onFocusChanged);
}

void AnalyticsManager::Update() {
    if (!waitingForCheck_) return;
    const auto status = Sink().PollDependencies();
    if (!status) return;
    waitingForCheck_ = false;
    if (*status == AnalyticsDependencyStatus::Available) {
        Log::Info(kTag, "Event log ready");
    } else {
        Log::Error(kTag, std::string("Could not resolve all analytics dependencies: ") +
                             AnalyticsDependencyStatusName(*status));
    }
}

void AnalyticsManager::Application_onFocusChanged(bool focused) {
    if (focused && appEventsInitialized_) Sink().ReportAppLaunch();
}

void AnalyticsManager::Prestige() {
    const std::int32_t count = Player::instance ? Player::instance->PrestigeCount() : 0;
    Sink().LogEvent("PRESTIGE", "PRESTIGE", count);
    Sink().RecordEvent("PRESTIGE", {{"Prestige count", count}});
}

void AnalyticsManager::NewHighLevel() {
    const std::int32_t level = Player::instance ? Player::instance->playerHighestLevel : 0;
    const std::string name = "LEVEL_REACHED_" + std::to_string(level);
    Sink().LogEvent(name);
    Sink().RecordEvent(name, {{name, level}});
}

void AnalyticsManager::NewChallengeHighLevel() {
    const std::int32_t level =
        LevelManager::instance ? LevelManager::instance->highestChallengeLevel : 0;
    Sink().LogEvent("CHALLENGED_LEVEL_REACHED", "LEVEL", level);
    Sink().RecordEvent("CHALLENGED_LEVEL_REACHED", {{"CHALLENGED_LEVEL_REACHED", level}});
}

void AnalyticsManager::UnlockSoldier(std::string_view soldierName) {
    Sink().LogEvent("SOLDIER_UNLOCKED_", soldierName, 1);
    Sink().RecordEvent("SOLDIER_UNLOCKED_" + std::string(soldierName));
}

void AnalyticsManager::UnlockGun(std::string_view gunName) {
    Sink().LogEvent("GUN_UNLOCKED_", gunName, 1);
    Sink().RecordEvent("GUN_UNLOCKED_" + std::string(gunName));
}

void AnalyticsManager::JumpTwoTutorialCompleted() {
    Sink().RecordEvent("JUMP2_TUTORIAL_COMPLETE");
}

void AnalyticsManager::AppRated(bool state) {
    Sink().RecordEvent(std::string("APP_RATED_") + (state ? "YES" : "NO"));
}

void AnalyticsManager::ItemBoughtWithGem(std::string_view itemId) {
    Sink().RecordEvent("GEM_BOUGHT_" + std::string(itemId));
}

}  // namespace hf::game
