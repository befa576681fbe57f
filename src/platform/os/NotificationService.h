#pragma once
// Local notifications scheduled by integer id. A desktop game installs no background job, so a
// notification can only fire while the game runs: Tick() delivers the ones that are due (through
// the desktop when it can, always with a log line), and Initialize() drops the ones whose time
// passed while the game was closed. The list is kept in the data folder so a restart sees it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/os/DesktopNotifier.h"
#include "platform/storage/Json.h"

namespace hf {

struct ScheduledNotification {
    int id = 0;
    std::string title;
    std::string text;
    DateTime fireTime;
};

struct NotificationServiceDef {
    std::string fileName = "notifications.json";
    // Tests turn this off so nothing reaches the desktop of whoever runs them.
    bool desktopDelivery = true;
    // The section of the state dump that lists the scheduled notifications (empty: none).
    std::string dumpSection = "notifications";
};

class NotificationService : public EngineSystem {
  public:
    // The game schedules four notifications; a saved list far longer is damage, and only the
    // ones due first are kept (the file goes aside).
    static constexpr std::size_t kMaxScheduled = 64;

    // Registers with the current engine, when there is one, to check due notifications each
    // frame.
    NotificationService();
    ~NotificationService() override;
    NotificationService(const NotificationService&) = delete;
    NotificationService& operator=(const NotificationService&) = delete;

    // Reads the saved list and drops (with a log line) every notification whose time has passed.
    // A change made before this call initialises with the defaults first.
    void Initialize(const NotificationServiceDef& def = {});
    // The reading part of Initialize: the badge and the list held in `text` (the saved file),
    // each problem appended to `problems`. No file is touched and nothing is dropped for time.
    void ReadText(std::string_view text, std::vector<std::string>& problems);
    bool initialized() const { return initialized_; }

    // Scheduling an id that is already scheduled replaces it. A delay that is not a number is
    // refused with a log line.
    bool ScheduleAfter(int id, std::string_view title, std::string_view text, double seconds);
    bool ScheduleAt(int id, std::string_view title, std::string_view text, DateTime at);
    // False when nothing was scheduled under `id`.
    bool Cancel(int id);
    void CancelAll();
    // Closes the notifications of this run still shown on the desktop; scheduled ones stay.
    void HideShown();

    int badge() const { return badge_; }
    void SetBadge(int number);

    // While disabled, due notifications are dropped with a log line instead of being shown.
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }

    // Delivers every notification that is due at Clock::Now(), earliest first. Returns how many.
    int CheckDue();
    void Tick(FramePhase phase) override;

    // Scheduled notifications, earliest first.
    const std::vector<ScheduledNotification>& scheduled() const { return scheduled_; }
    const ScheduledNotification* Find(int id) const;
    // [{"id":1,"title":...,"text":...,"fireTime":"2024-05-01 12:00:00"}, ...] and the badge.
    Json DumpState() const;
    // "YYYY-MM-DD HH:MM:SS"
    static std::string FormatTime(const DateTime& t);

  private:
    // The badge and the scheduled list; `exactTimes` adds each fire time in seconds (the file).
    Json ToJson(bool exactTimes) const;
    void EnsureInitialized();
    void Load();
    void Persist();
    void Deliver(const ScheduledNotification& n);

    NotificationServiceDef def_;
    std::vector<ScheduledNotification> scheduled_;
    int badge_ = 0;
    bool enabled_ = true;
    bool initialized_ = false;
    bool registered_ = false;
    Engine* engine_ = nullptr;
    bool damaged_ = false;
    DesktopNotifier desktop_;
};

}  // namespace hf
