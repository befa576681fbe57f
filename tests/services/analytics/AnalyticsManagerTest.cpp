// Progress events with their exact names and parameters, in the local event log.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "economy/Player.h"
#include "level/LevelEvents.h"
#include "level/LevelManager.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/os/AnalyticsSink.h"
#include "platform/storage/Json.h"
#include "platform/storage/TempDataFolder.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/LevelAnalytics.h"

namespace hf::game {
namespace {

// Members are built in declaration order and destroyed in reverse, so the temporary folder exists
// before the engine starts and is removed only after the engine has gone. Tests read events in two
// ways: Lines() parses the log file in that folder, and Sink().recent() looks at the same
// service's list in memory.
class AnalyticsManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::ClearCapture();
        player = GameObject::Create("Player")->AddComponent<Player>();
        analytics = GameObject::Create("AnalyticsManager")->AddComponent<AnalyticsManager>();
        // Both components exist before this frame, so whatever they do at start-up is over when a
        // test begins.
        engine.RunFrames(1);
    }
    // The lines of the event log, parsed.
    std::vector<Json> Lines() const {
        // The whole file is read again on each call, so the result covers everything since the
        // test began. A file that can't be opened gives an empty list, and each line has to be a
        // complete JSON document.
        std::vector<Json> out;
        std::ifstream in(folder.path() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line));
        return out;
    }
    AnalyticsSink& Sink() { return engine.Service<AnalyticsSink>(); }

    testing::TempDataFolder folder;
    Engine engine;
    Player* player = nullptr;
    AnalyticsManager* analytics = nullptr;
};

// Going from 11 to 12 takes the whole path: the player raises its own record, the win is
// broadcast, and LevelAnalytics turns it into two lines, a "log" without parameters and a "record"
// that carries the level under the event's own name. The frame after adding the components comes
// before the win so that they have started listening.
TEST_F(AnalyticsManagerTest, ANewHighestLevelTwelveIsLoggedUnderItsOwnName) {
    auto* level = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    analytics->gameObject->AddComponent<LevelAnalytics>();
    engine.RunFrames(1);
    player->playerHighestLevel = 11;
    level->currentLevel = 12;
    LevelWon won;
    // This call has to come before the broadcast, because it moves playerHighestLevel from 11 to
    // 12 and the event name is built from that number.
    won.newHighLevel = player->OnPlayerProgressLevel();
    ASSERT_TRUE(won.newHighLevel);
    ASSERT_EQ(player->playerHighestLevel, 12);
    LevelEvents::Of().onLevelWon.Raise(won);
    const std::vector<Json> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["kind"], "log");
    EXPECT_EQ(lines[0]["event"], "LEVEL_REACHED_12");
    EXPECT_TRUE(lines[0]["params"].empty());
    EXPECT_EQ(lines[1]["kind"], "record");
    EXPECT_EQ(lines[1]["event"], "LEVEL_REACHED_12");
    EXPECT_EQ(lines[1]["params"], Json::parse(R"({"LEVEL_REACHED_12":12})"));
    EXPECT_FALSE(lines[1]["time"].get<std::string>().empty());

    // Not a new highest level: nothing more.
    level->currentLevel = 5;
    // Level 5 is below the best of 12, so the call returns false and the win goes out with its
    // flags unset. The count stays at the two lines from before because the file is not emptied in
    // between.
    EXPECT_FALSE(player->OnPlayerProgressLevel());
    LevelEvents::Of().onLevelWon.Raise(LevelWon{});
    EXPECT_EQ(Lines().size(), 2u);
}

// A win that is a new best of both reports the level reached first, then the challenge.
TEST_F(AnalyticsManagerTest, AWinOfBothBestsLogsTheLevelThenTheChallenge) {
    auto* level = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    analytics->gameObject->AddComponent<LevelAnalytics>();
    engine.RunFrames(1);
    player->playerHighestLevel = 30;
    level->highestChallengeLevel = 2;
    // From here the list holds only what the win causes. Two bests with a log and a record each
    // make four events.
    Sink().ClearRecent();
    LevelEvents::Of().onLevelWon.Raise(LevelWon{true, true});
    const auto& events = Sink().recent();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].name, "LEVEL_REACHED_30");
    EXPECT_EQ(events[1].name, "LEVEL_REACHED_30");
    EXPECT_EQ(events[2].name, "CHALLENGED_LEVEL_REACHED");
    EXPECT_EQ(events[2].params(), Json::parse(R"({"LEVEL":2})"));
    EXPECT_EQ(events[3].name, "CHALLENGED_LEVEL_REACHED");

    Sink().ClearRecent();
    // With only the second flag set, the level pair must be missing and the challenge pair must
    // come alone.
    LevelEvents::Of().onLevelWon.Raise(LevelWon{false, true});
    ASSERT_EQ(Sink().recent().size(), 2u);
    EXPECT_EQ(Sink().recent()[0].name, "CHALLENGED_LEVEL_REACHED");
}

TEST_F(AnalyticsManagerTest, EveryEventHasItsNamesAndParameters) {
    struct Case {
        const char* what;
        void (*raise)(AnalyticsManager&);
        const char* logName;  // empty: the event goes to the recorder only
        const char* logParams;
        const char* recordName;
        const char* recordParams;
    };
    // This is the 3 expected in both prestige entries below; the log and the recorder get the same
    // number under different keys.
    player->prestigeCount = 3;
    // Guns and soldiers are reported in two shapes: the log keeps a fixed event name and puts the
    // item in the parameters, while the recorder appends the item to the name and sends no
    // parameters.
    const Case cases[] = {
        {"prestige", [](AnalyticsManager& a) { a.Prestige(); }, "PRESTIGE", R"({"PRESTIGE":3})",
         "PRESTIGE", R"({"Prestige count":3})"},
        {"gun", [](AnalyticsManager& a) { a.UnlockGun("Rifle"); }, "GUN_UNLOCKED_",
         R"({"Rifle":1})", "GUN_UNLOCKED_Rifle", "{}"},
        {"soldier", [](AnalyticsManager& a) { a.UnlockSoldier("Ace"); }, "SOLDIER_UNLOCKED_",
         R"({"Ace":1})", "SOLDIER_UNLOCKED_Ace", "{}"},
        {"rated", [](AnalyticsManager& a) { a.AppRated(false); }, "", "", "APP_RATED_NO", "{}"},
        {"gem", [](AnalyticsManager& a) { a.ItemBoughtWithGem("pack2"); }, "", "",
         "GEM_BOUGHT_pack2", "{}"},
        {"jump", [](AnalyticsManager& a) { a.JumpTwoTutorialCompleted(); }, "", "",
         "JUMP2_TUTORIAL_COMPLETE", "{}"},
    };
    for (const Case& c : cases) {
        Sink().ClearRecent();
        c.raise(*analytics);
        const auto& events = Sink().recent();
        const bool logged = std::string(c.logName).size() > 0;
        ASSERT_EQ(events.size(), logged ? 2u : 1u) << c.what;
        if (logged) {
            EXPECT_EQ(events[0].kind, "log") << c.what;
            EXPECT_EQ(events[0].name, c.logName) << c.what;
            EXPECT_EQ(events[0].params(), Json::parse(c.logParams)) << c.what;
        }
        // The record is the last event in both shapes: index 1 after a log event, or index 0 when
        // it stands alone.
        EXPECT_EQ(events.back().kind, "record") << c.what;
        EXPECT_EQ(events.back().name, c.recordName) << c.what;
        EXPECT_EQ(events.back().params(), Json::parse(c.recordParams)) << c.what;
    }
}

// No LevelAnalytics is added here; the manager is called directly and takes the 4 from the level
// manager. The list is not cleared first, so a size of two also shows that the set-up frames
// logged nothing.
TEST_F(AnalyticsManagerTest, ANewChallengeHighIsLoggedWithTheLevel) {
    auto* level = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    engine.RunFrames(1);
    level->highestChallengeLevel = 4;
    analytics->NewChallengeHighLevel();
    const auto& events = Sink().recent();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "CHALLENGED_LEVEL_REACHED");
    EXPECT_EQ(events[0].params(), Json::parse(R"({"LEVEL":4})"));
    EXPECT_EQ(events[1].params(), Json::parse(R"({"CHALLENGED_LEVEL_REACHED":4})"));
}

// The launch event is there as soon as Initialize returns, while the log check finishes later. The
// loop waits up to 2000 rounds of at least a millisecond and runs a frame in each, since without
// frames the answer would not be logged.
TEST_F(AnalyticsManagerTest, StartingChecksTheLogOnAWorkerAndReportsLaunchesAndResumes) {
    analytics->Initialize();
    ASSERT_FALSE(Sink().recent().empty());
    EXPECT_EQ(Sink().recent().back().kind, "app");
    // The worker answers in its own time; the frame that sees the answer logs it.
    for (int i = 0; i < 2000 && !Log::Contains("Event log ready"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        engine.RunFrames(1);
    }
    EXPECT_TRUE(Log::Contains("Event log ready"));
    // Clearing after the launch leaves one event for the two focus changes: losing focus reports
    // nothing, regaining it reports "app".
    Sink().ClearRecent();
    Application::SetFocus(false);
    Application::SetFocus(true);
    ASSERT_EQ(Sink().recent().size(), 1u);
    EXPECT_EQ(Sink().recent().back().kind, "app");
}

}  // namespace
}  // namespace hf::game
