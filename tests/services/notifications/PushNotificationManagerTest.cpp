// The come-back reminders: scheduled again at every start, timed from the latest one.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/os/NotificationService.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/TempDataFolder.h"
#include "services/notifications/PushNotificationManager.h"

namespace hf::game {
namespace {

// A fixed moment lets the fire times be compared exactly, without allowing for the time the test
// takes.
const DateTime kFirstStart = DateTime::FromCivil(2024, 5, 1, 12, 0, 0);

class PushNotificationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Clock::Freeze(kFirstStart);
        Log::ClearCapture();
    }
    // The frozen clock is global and would otherwise hold for later tests too.
    void TearDown() override { Clock::Unfreeze(); }

    // One start of the game: a new engine (the service reads the list the last run kept).
    PushNotificationManager* Start() {
        // The old engine has to be gone before the next is made. The assignment alone would build
        // the new one first, and for a moment two would exist.
        engine_.reset();
        engine_ = std::make_unique<Engine>();
        NotificationServiceDef def;
        // Keeps the reminders from popping up on the desktop of the machine that runs the tests.
        def.desktopDelivery = false;
        // The service is ready before the manager, whose Initialize schedules the reminders in it.
        engine_->Service<NotificationService>().Initialize(def);
        auto* m =
            GameObject::Create("PushNotificationManager")->AddComponent<PushNotificationManager>();
        engine_->RunFrames(1);
        m->Initialize();
        return m;
    }
    NotificationService& Service() { return engine_->Service<NotificationService>(); }

    // Shared by all starts within a test, which is how a second start finds what the first one
    // stored. Declared before the engine, so it also outlives it.
    testing::TempDataFolder folder_;
    std::unique_ptr<Engine> engine_;
};

TEST_F(PushNotificationTest, TwoStartsAnHourApartLeaveThreeRemindersTimedFromTheSecond) {
    PushNotificationManager* first = Start();
    ASSERT_EQ(Service().scheduled().size(), 3u);
    // A badge other than 0 makes the last check show that the second start clears it.
    Service().SetBadge(5);
    const DateTime second = kFirstStart.AddSeconds(3600);
    // With the clock an hour on, a reminder kept from the first start would carry a fire time 3600
    // s too early.
    Clock::Freeze(second);
    PushNotificationManager* m = Start();
    (void)first;

    struct Want {
        int id;
        const char* title;
        const char* text;
        std::int32_t delay;
    };
    // The delays come from the manager's own fields, so retuning them does not break the test,
    // while ids and wording are fixed here.
    const Want wants[] = {
        {1, "Take a break.", "Shoot up some bad guys.", m->firstNotiRefreshTime},
        {2, "It's showtime!", "Pick a weapon and jump back in.", m->secondNotiRefreshTime},
        {3, "The squad needs you!", "Be the hero of the battle.", m->thirdNotiRefreshTime},
    };
    // Three and not six: the second start replaces the reminders of the first.
    ASSERT_EQ(Service().scheduled().size(), 3u);
    for (const Want& w : wants) {
        const ScheduledNotification* n = Service().Find(w.id);
        ASSERT_NE(n, nullptr) << w.id;
        EXPECT_EQ(n->title, w.title);
        EXPECT_EQ(n->text, w.text);
        EXPECT_EQ(n->fireTime, second.AddSeconds(w.delay)) << w.id;
    }
    EXPECT_EQ(Service().badge(), 0);
}

TEST_F(PushNotificationTest, TheNotificationPreferenceIsLoggedWhenMissingAndWrittenWithABar) {
    PushNotificationManager* m = Start();
    EXPECT_TRUE(Log::Contains("Preference \"notification\" not found"));
    m->SetIOSNotification(1);
    EXPECT_EQ(Preferences::GetString("notification"), "1|");
    // The first start did log the missing preference, so its message has to go before the second
    // start is judged.
    Log::ClearCapture();
    Start();
    EXPECT_FALSE(Log::Contains("Preference \"notification\" not found"));
}

TEST_F(PushNotificationTest, CancellingRemovesRemindersAndDisablingIsPassedOn) {
    PushNotificationManager* m = Start();
    // Only id 2 goes; the count of 2 shows that the others stay.
    m->RemoveScheduledNotification(2);
    EXPECT_EQ(Service().Find(2), nullptr);
    EXPECT_EQ(Service().scheduled().size(), 2u);
    m->SetNotificationsEnabled(false);
    EXPECT_FALSE(Service().enabled());
    // Cancelling has to empty the list even while notifications are disabled.
    m->CancelAllNotifications();
    EXPECT_TRUE(Service().scheduled().empty());
}

}  // namespace
}  // namespace hf::game
