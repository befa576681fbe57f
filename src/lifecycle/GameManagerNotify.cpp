#include "lifecycle/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/os/NotificationService.h"
#include "services/notifications/PushNotificationManager.h"

namespace hf::game {

namespace {
constexpr int kMaxEarningsNotification = 4;
}

void GameManager::SetUpNotifications() {
    // Initialising the service drops notifications whose time passed while the game was closed;
    // the reminder manager then schedules its three reminders from now.
    NotificationService& service = Engine::current().Service<NotificationService>();
    if (!service.initialized()) service.Initialize();
    if (PushNotificationManager::instance) PushNotificationManager::instance->Initialize();
}

void GameManager::ScheduleMaxEarningsNotification(const DateTime& at) {
    Engine::current().Service<NotificationService>().ScheduleAt(
        kMaxEarningsNotification, "Max Earnings Reached.", "Collect all your gold now!", at);
}

}  // namespace hf::game
