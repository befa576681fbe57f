#pragma once
// Keeps the three come-back reminders scheduled: every start of the game clears the shown
// notifications and the badge, then schedules reminders 1 to 3 again from now, each under its
// fixed id, so they fire only after the player stayed away for their whole delay.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/SceneSingleton.h"

namespace hf::game {

enum class NOTIFICATIONTYPE : std::int32_t {
    NONE = 0,
    SCHEDULE1 = 1,
    SCHEDULE2 = 2,
    SCHEDULE3 = 3,
    OFFLINE = 4
};

class PushNotificationManager : public SceneSingleton<PushNotificationManager> {
  public:
    std::int32_t firstNotiRefreshTime = 4 * 3600;
    std::int32_t secondNotiRefreshTime = 24 * 3600;
    std::int32_t thirdNotiRefreshTime = 72 * 3600;
    bool notificationsEnabled = true;
    std::int32_t iosNotification = 0;

    static constexpr const char* kPreference = "notification";

    void Awake() override;
    void OnDestroy() override;

    void Initialize();
    void SetNotificationsEnabled(bool val);
    void SetIOSNotification(std::int32_t value);
    void CancelAllNotifications();
    void RemoveScheduledNotification(std::int32_t notiId);
};

}  // namespace hf::game
