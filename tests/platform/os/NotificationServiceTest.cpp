/*
 * Checks a service that keeps a list of notifications by id, saves it in the data folder and
 * delivers each one when its time comes. Time is a frozen clock that the tests set forward by
 * hand, so nothing waits for real seconds. A restart is played by destroying the service and
 * starting another on the same folder, which reads back what the first one saved. Delivery is seen
 * through the captured log, as desktop delivery is turned off. The scheduled list is ordered by
 * due time, and many checks rest on that order.
 */
#include "platform/os/NotificationService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/StateDump.h"
#include "platform/storage/TempDataFolder.h"

namespace hf {
namespace {

const DateTime kStart = DateTime::FromCivil(2024, 5, 1, 12, 0, 0);

class NotificationServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Clock::Freeze(kStart);
        Log::ClearCapture();
    }
    void TearDown() override { Clock::Unfreeze(); }

    // With desktop delivery off, a due notification still writes its log line, which is what the
    // tests count.
    static NotificationServiceDef Def() {
        NotificationServiceDef def;
        def.desktopDelivery = false;
        return def;
    }
    // Reads whatever list the folder holds, so a test that plays a restart resets its old service
    // first and then calls this again.
    std::unique_ptr<NotificationService> Start() {
        auto s = std::make_unique<NotificationService>();
        s->Initialize(Def());
        return s;
    }
    // Keeps the order of the list, so comparing the result checks the order by due time as well as
    // which ids are left.
    std::vector<int> Ids(const NotificationService& s) {
        std::vector<int> ids;
        for (const auto& n : s.scheduled()) ids.push_back(n.id);
        return ids;
    }

    // A member, so it lasts through the restarts within one test, while the next test gets a new
    // fixture with its own folder.
    testing::TempDataFolder folder;
};

TEST_F(NotificationServiceTest, SchedulingTheSameIdReplacesIt) {
    auto s = Start();
    s->ScheduleAfter(1, "Take a break.", "Shoot up some bad guys.", 60);
    s->ScheduleAfter(2, "It's showtime!", "Pick a weapon and jump back in.", 30);
    s->ScheduleAfter(1, "Changed", "New text", 120);
    // Id 1 moved from 60 to 120 seconds and now comes after id 2, due at 30. A second entry for id
    // 1 would show here as a third element.
    ASSERT_EQ(Ids(*s), (std::vector<int>{2, 1}));
    const ScheduledNotification* one = s->Find(1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->title, "Changed");
    EXPECT_EQ(one->text, "New text");
    EXPECT_EQ(one->fireTime, kStart.AddSeconds(120));
}

TEST_F(NotificationServiceTest, CancelOneAndCancelAll) {
    auto s = Start();
    for (int id : {1, 2, 3}) s->ScheduleAfter(id, "t", "x", 100.0 * id);
    EXPECT_TRUE(s->Cancel(2));
    // Cancelling an id that is no longer scheduled changes nothing and returns false.
    EXPECT_FALSE(s->Cancel(2));
    EXPECT_EQ(Ids(*s), (std::vector<int>{1, 3}));
    s->CancelAll();
    EXPECT_TRUE(s->scheduled().empty());
    s.reset();
    EXPECT_TRUE(Start()->scheduled().empty()) << "cancelling is saved too";
}

TEST_F(NotificationServiceTest, ScheduledListAndBadgeSurviveARestart) {
    auto s = Start();
    // The quarter second is exact in binary, so the time can be compared for equality after the
    // restart, and a file that kept whole seconds only would fail. Id 4 is added first but is due
    // the next morning, so id 1, due in an hour, leads the list.
    s->ScheduleAt(4, "Max Earnings Reached.", "Collect all your gold now!",
                  DateTime::FromCivil(2024, 5, 2, 8, 30, 15.25));
    s->ScheduleAfter(1, "Take a break.", "Shoot up some bad guys.", 3600);
    s->SetBadge(3);
    s.reset();

    auto again = Start();
    ASSERT_EQ(Ids(*again), (std::vector<int>{1, 4}));
    EXPECT_EQ(again->Find(1)->fireTime, kStart.AddSeconds(3600));
    EXPECT_EQ(again->Find(4)->fireTime, DateTime::FromCivil(2024, 5, 2, 8, 30, 15.25));
    EXPECT_EQ(again->Find(4)->title, "Max Earnings Reached.");
    EXPECT_EQ(again->Find(4)->text, "Collect all your gold now!");
    EXPECT_EQ(again->badge(), 3);
}

TEST_F(NotificationServiceTest, OnesWhoseTimePassedWhileClosedAreDroppedAtStart) {
    auto s = Start();
    s->ScheduleAfter(1, "Take a break.", "Shoot up some bad guys.", 60);
    s->ScheduleAfter(2, "It's showtime!", "Pick a weapon and jump back in.", 7200);
    s.reset();

    // An hour on, id 1, due after 60 seconds, has passed, while id 2, due after 7200, is still
    // ahead.
    Clock::Freeze(kStart.AddSeconds(3600));
    auto later = Start();
    EXPECT_EQ(Ids(*later), std::vector<int>{2});
    EXPECT_TRUE(Log::Contains(
        "Dropped notification 1 'Take a break.': its time passed while the game was closed",
        "notifications"));
    EXPECT_EQ(Log::Count("Notification 1 'Take a break.': Shoot up some bad guys."), 0u)
        << "a dropped notification is not delivered late";
    later.reset();
    EXPECT_EQ(Ids(*Start()), std::vector<int>{2}) << "the drop is saved";
}

TEST_F(NotificationServiceTest, DueWhileRunningIsDeliveredOnceByTheFrameLoop) {
    Engine engine;
    NotificationService& s = engine.Service<NotificationService>();
    s.Initialize(Def());
    s.ScheduleAfter(1, "Take a break.", "Shoot up some bad guys.", 10);
    s.ScheduleAfter(2, "It's showtime!", "Pick a weapon and jump back in.", 20);
    const std::string line = "Notification 1 'Take a break.': Shoot up some bad guys.";

    engine.RunFrames(3);
    EXPECT_EQ(Log::Count(line), 0u);
    // Exactly the due time of id 1: a notification counts as due when the clock reaches its time,
    // not only once it is past. Three frames run at this time, yet the line appears once, because
    // delivery takes the entry off the list.
    Clock::Freeze(kStart.AddSeconds(10));
    engine.RunFrames(3);
    EXPECT_EQ(Log::Count(line), 1u);
    EXPECT_EQ(Ids(s), std::vector<int>{2});
    Clock::Freeze(kStart.AddSeconds(15));
    engine.RunFrames(3);
    EXPECT_EQ(Log::Count(line), 1u);
    EXPECT_EQ(Log::Count("Notification 2 'It's showtime!': Pick a weapon and jump back in."), 0u);
}

TEST_F(NotificationServiceTest, DisabledServiceDropsDueOnesWithoutShowingThem) {
    auto s = Start();
    s->SetEnabled(false);
    s->ScheduleAfter(3, "The squad needs you!", "Be the hero of the battle.", 1);
    Clock::Freeze(kStart.AddSeconds(2));
    // The result counts the notifications that came due, so it is 1 although this one was not
    // shown.
    EXPECT_EQ(s->CheckDue(), 1);
    EXPECT_TRUE(Log::Contains("Notification 3 'The squad needs you!' not shown: disabled"));
    EXPECT_EQ(Log::Count("Notification 3 'The squad needs you!': Be the hero of the battle."), 0u);
}

TEST_F(NotificationServiceTest, StateDumpListsScheduledNotifications) {
    auto s = Start();
    s->ScheduleAfter(4, "Max Earnings Reached.", "Collect all your gold now!", 90);
    const Json dump = StateDump::Collect();
    ASSERT_TRUE(dump.contains("notifications"));
    const Json& list = dump["notifications"]["scheduled"];
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["id"], 4);
    EXPECT_EQ(list[0]["title"], "Max Earnings Reached.");
    EXPECT_EQ(list[0]["text"], "Collect all your gold now!");
    // Noon plus 90 seconds, written as a readable local form rather than as a number of seconds.
    EXPECT_EQ(list[0]["fireTime"], "2024-05-01 12:01:30");
    s.reset();
    EXPECT_FALSE(StateDump::Has("notifications"));
}

TEST_F(NotificationServiceTest, DamagedListIsMovedAsideAndReadableEntriesKept) {
    struct Case {
        const char* text;
        std::vector<int> kept;
    };
    // The first two texts hold no usable list, so nothing is kept. In the third, id 7 is sound,
    // while an id that is text and a bare 5 are skipped one by one without losing the rest. The
    // due time of 1e12 seconds lies far ahead, so id 7 is not dropped as past.
    const Case cases[] = {
        {"{not json", {}},
        {"[1,2,3]", {}},
        {R"({"badge":1,"scheduled":[{"id":7,"title":"a","text":"b","fireSeconds":1e12},)"
         R"({"id":"x","fireSeconds":1e12},5]})",
         {7}},
    };
    for (const Case& c : cases) {
        // Files from the case before would spoil the file counts below, so the folder is emptied
        // first.
        for (const auto& e : std::filesystem::directory_iterator(folder.path())) {
            std::filesystem::remove(e.path());
        }
        std::ofstream(folder.path() / "notifications.json") << c.text;
        auto s = Start();
        EXPECT_EQ(Ids(*s), c.kept) << c.text;
        std::vector<std::string> files = folder.Files();
        // Starting moves the damaged file aside but does not yet write a new one; that happens
        // with the first change.
        ASSERT_EQ(files.size(), 1u) << c.text;
        EXPECT_TRUE(files[0].starts_with("notifications.json.damaged-")) << files[0];
        s->ScheduleAfter(1, "t", "x", 60);
        EXPECT_EQ(folder.Files().size(), 2u) << "a fresh list is written beside the old one";
    }
}

TEST_F(NotificationServiceTest, AHugeListKeepsTheLastOfEachIdAndOnlyTheFirstDue) {
    // 143 000 entries took seconds to start: each entry searched the list read so far.
    std::string text = R"({"badge":0,"scheduled":[)";
    const int entries = 20000;
    for (int i = 0; i < entries; ++i) {
        if (i > 0) text += ',';
        // Ids 0..9999 twice; the second of each is the one kept, due in (id + 1) hours.
        const int id = i % 10000;
        // The entry at i = 5 gets id 5 with a time 1e9 seconds away; the one at i = 10005 gets id
        // 5 again, due in 6 hours. Only if the later one wins do the due times rise with the id.
        const double due = kStart.secondsSinceEpoch + (i < 10000 ? 1e9 : 3600.0 * (id + 1));
        text += R"({"id":)" + std::to_string(id) + R"(,"title":"t","text":"x","fireSeconds":)" +
                std::to_string(due) + "}";
    }
    text += "]}";
    std::ofstream(folder.path() / "notifications.json") << text;
    auto s = Start();
    ASSERT_EQ(s->scheduled().size(), NotificationService::kMaxScheduled);
    EXPECT_EQ(s->scheduled().front().id, 0);
    // The last one kept is id 63, due in 64 hours.
    EXPECT_EQ(s->scheduled().back().id, static_cast<int>(NotificationService::kMaxScheduled) - 1);
    // What was not kept is still in the file moved aside.
    std::vector<std::string> files = folder.Files();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(files[0].starts_with("notifications.json.damaged-")) << files[0];
    // The count is 10000 and not 20000, so repeated ids are merged before the list is cut to the
    // 64 due first.
    EXPECT_TRUE(Log::Contains(
        "notifications.json: /scheduled: 10000 notifications; the 64 due first are kept"));
}

}  // namespace
}  // namespace hf
