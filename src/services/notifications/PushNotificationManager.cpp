/*
 * Forwards notification requests to the engine's NotificationService and plans the reminders in
 * Initialize. The service is looked up on each call, so the manager keeps no pointer to it; its
 * own fields hold the delays and the last values set. Scheduling and cancelling go by the same
 * integer ids.
 */
#include "services/notifications/PushNotificationManager.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/os/NotificationService.h"
#include "platform/storage/Preferences.h"

namespace hf::game {

namespace {
constexpr std::string_view kTag = "notifications";

NotificationService& Service() {
    return Engine::current().Service<NotificationService>();
}

// SCHEDULE2 becomes id 2, the number to pass to RemoveScheduledNotification to cancel that
// reminder alone.
int Id(NOTIFICATIONTYPE type) {
    return static_cast<int>(type);
}
}  // namespace

void PushNotificationManager::Awake() {
    if (!ClaimInstance()) return;
}

void PushNotificationManager::OnDestroy() {
    ReleaseInstance();
}

void PushNotificationManager::Initialize() {
    NotificationService& service = Service();
    if (!service.initialized()) service.Initialize();
    // An empty preference is only logged; the reminders below are scheduled either way.
    if (Preferences::GetString(kPreference).empty()) {
        Log::Info(kTag, "Preference \"notification\" not found");
    }
    service.HideShown();
    service.SetBadge(0);
    service.ScheduleAfter(Id(NOTIFICATIONTYPE::SCHEDULE1), "Take a break.",
                          "Shoot up some bad guys.", firstNotiRefreshTime);
    service.ScheduleAfter(Id(NOTIFICATIONTYPE::SCHEDULE2), "It's showtime!",
                          "Pick a weapon and jump back in.", secondNotiRefreshTime);
    service.ScheduleAfter(Id(NOTIFICATIONTYPE::SCHEDULE3), "The squad needs you!",
                          "Be the hero of the battle.", thirdNotiRefreshTime);
}

void PushNotificationManager::SetNotificationsEnabled(bool val) {
    notificationsEnabled = val;
    Service().SetEnabled(val);
}

void PushNotificationManager::SetIOSNotification(std::int32_t value) {
    iosNotification = value;
    // A value of 1 is stored as "1|", so the text is non-empty even for 0 and passes the check in
    // Initialize.
    Preferences::SetString(kPreference, std::to_string(value) + "|");
}

void PushNotificationManager::CancelAllNotifications() {
    Service().CancelAll();
}

void PushNotificationManager::RemoveScheduledNotification(std::int32_t notiId) {
    Service().Cancel(notiId);
}

}  // namespace hf::game
