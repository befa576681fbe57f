/*
 * Reports game progress to the platform's analytics sink. Initialize starts the sink's dependency
 * check, reports the launch and subscribes to focus changes; Update then polls until the check has
 * answered. The event methods take their values from the player, the level manager or their
 * arguments and write to the sink at once, without waiting for that check. Some events are written
 * in both the logger and the recorder form, others in the recorder form only.
 */
#include "services/analytics/AnalyticsManager.h"

#include <algorithm>
#include <charconv>
#include <cstring>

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

// An event name made of a fixed prefix and a part, built on the stack: events are raised in the
// middle of play, where nothing is to be allocated.
class EventName {
  public:
    // A prefix and a text part that together exceed the buffer lose the end of the part.
    EventName(std::string_view prefix, std::string_view part) {
        Append(prefix);
        Append(part);
    }
    // Digits are written straight into the free space. If they do not fit, size_ stays as it was
    // and the name is the prefix alone.
    EventName(std::string_view prefix, std::int32_t number) {
        Append(prefix);
        const auto r = std::to_chars(buf_ + size_, buf_ + sizeof buf_, number);
        if (r.ec == std::errc{}) size_ = static_cast<std::size_t>(r.ptr - buf_);
    }
    // The view points into this object and has no terminating zero, so it must not outlive the
    // EventName. A temporary inside a call lasts until that call returns.
    std::string_view view() const { return {buf_, size_}; }

  private:
    void Append(std::string_view s) {
        // Since size_ never exceeds the buffer, the subtraction cannot wrap. With 200 characters
        // stored and 100 more to add, 56 are copied.
        const std::size_t n = std::min(s.size(), sizeof buf_ - size_);
        std::memcpy(buf_ + size_, s.data(), n);
        size_ += n;
    }
    // Longer than any name the content gives; a longer one is cut rather than refused.
    char buf_[256];
    // Only the first size_ bytes of the buffer hold text; the rest is left uninitialized.
    std::size_t size_ = 0;
};
}  // namespace

AnalyticsSink& AnalyticsManager::Sink() {
    return Engine::current().Service<AnalyticsSink>();
}

// Only claims the single instance; the sink is not touched until Initialize.
void AnalyticsManager::Awake() {
    if (!ClaimInstance()) return;
}

// Dropping the subscription keeps a later focus change from calling into a destroyed object.
void AnalyticsManager::OnDestroy() {
    if (!ReleaseInstance()) return;
    focusSubscription_.Reset();
}

void AnalyticsManager::Initialize() {
    // A second call must do nothing, or the launch would be reported twice.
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
    // No value means the check is still running, so the next frame asks again.
    if (!status) return;
    // Cleared for either outcome, so the result is logged once and polling ends.
    waitingForCheck_ = false;
    if (*status == AnalyticsDependencyStatus::Available) {
        Log::Info(kTag, "Event log ready");
    } else {
        Log::Format(LogLevel::Error, kTag, "Could not resolve all analytics dependencies: %s",
                    AnalyticsDependencyStatusName(*status));
    }
}

// Coming back to the foreground counts as another launch; losing focus is ignored.
void AnalyticsManager::Application_onFocusChanged(bool focused) {
    if (focused && appEventsInitialized_) Sink().ReportAppLaunch();
}

void AnalyticsManager::Prestige() {
    // Read once so that both event forms carry the same count. The player must exist by now.
    const std::int32_t count = Player::instance->PrestigeCount();
    Sink().LogEvent("PRESTIGE", "PRESTIGE", count);
    Sink().RecordEvent("PRESTIGE", {{"Prestige count", count}});
}

void AnalyticsManager::NewHighLevel() {
    const std::int32_t level = Player::instance->playerHighestLevel;
    // The level is part of the name, so level 12 is reported as "LEVEL_REACHED_12". The name is
    // kept in a local because three views of it are used below.
    const EventName name("LEVEL_REACHED_", level);
    Sink().LogEvent(name.view());
    Sink().RecordEvent(name.view(), {{name.view(), level}});
}

void AnalyticsManager::NewChallengeHighLevel() {
    // Unlike the regular level, the event name is fixed and the level travels only as a parameter.
    const std::int32_t level = LevelManager::instance->highestChallengeLevel;
    Sink().LogEvent("CHALLENGED_LEVEL_REACHED", "LEVEL", level);
    Sink().RecordEvent("CHALLENGED_LEVEL_REACHED", {{"CHALLENGED_LEVEL_REACHED", level}});
}

void AnalyticsManager::UnlockSoldier(std::string_view soldierName) {
    // The two forms differ: here the bare prefix is the event and the soldier is the parameter's
    // name with value 1, while the recorder gets prefix and soldier joined into one name.
    Sink().LogEvent("SOLDIER_UNLOCKED_", soldierName, 1);
    Sink().RecordEvent(EventName("SOLDIER_UNLOCKED_", soldierName).view());
}

// Follows the same two shapes as UnlockSoldier.
void AnalyticsManager::UnlockGun(std::string_view gunName) {
    Sink().LogEvent("GUN_UNLOCKED_", gunName, 1);
    Sink().RecordEvent(EventName("GUN_UNLOCKED_", gunName).view());
}

void AnalyticsManager::JumpTwoTutorialCompleted() {
    Sink().RecordEvent("JUMP2_TUTORIAL_COMPLETE");
}

// The answer is part of the event name, with no parameter.
void AnalyticsManager::AppRated(bool state) {
    Sink().RecordEvent(state ? "APP_RATED_YES" : "APP_RATED_NO");
}

void AnalyticsManager::ItemBoughtWithGem(std::string_view itemId) {
    Sink().RecordEvent(EventName("GEM_BOUGHT_", itemId).view());
}

}  // namespace hf::game
