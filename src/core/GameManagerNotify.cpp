#include "core/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/services/NotificationService.h"

namespace hf::game {

namespace {
constexpr int kMaxEarningsNotification = 4;
}

void GameManager::SetUpNotifications() {
    // The notification service is initialised here, which drops notifications whose time passed
    // while the game was closed; the reminder manager schedules its three reminders after it.
    NotificationService& service = Engine::current().Service<NotificationService>();
    if (!service.initialized()) service.Initialize();
}

void GameManager::ScheduleMaxEarningsNotification(const DateTime& at) {
    Engine::current().Service<NotificationService>().ScheduleAt(
        kMaxEarningsNotification, "Max Earnings Reached.", "Collect all your gold now!", at);
}

}  // namespace hf::game
