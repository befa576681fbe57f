/*
 * Drives the game from launch to quit and checks what it restores, saves, repairs and schedules. A
 * typical test writes or provokes a save, calls Launch and reads the managers through their static
 * instances, which belong to the current launch. Time moves in two separate ways: Run advances
 * frames for delays and scene loads, while the frozen Clock supplies save times and time away and
 * changes just when a test shifts it. Saving needs the game to have started, so tests that expect
 * a file first run past the 0.2 s start delay.
 */
#include <gtest/gtest.h>

#include "lifecycle/GameLifecycleFixture.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TempPath.h"
#include "content/GameContent.h"
#include "content/GameScenes.h"
#include "economy/Player.h"
#include "level/LevelManager.h"
#include "lifecycle/DataManager.h"
#include "lifecycle/GameManager.h"
#include "lifecycle/SaveDataJson.h"
#include "platform/core/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/os/NotificationService.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Storage.h"

namespace hf::game {
namespace {

namespace fs = std::filesystem;
using fixture::GameLifecycle;

// Launch has already spent one frame of about 0.017 s, so the first Run ends near 0.167 s, short
// of the 0.2 s delay, and the second near 0.267 s, past it.
TEST_F(GameLifecycle, FirstLaunchStartsLevelZeroAndRaisesGameStartAfterTwoTenths) {
    Launch();
    ASSERT_NE(GameManager::instance, nullptr);
    ASSERT_NE(LevelManager::instance, nullptr);
    EXPECT_FALSE(DataManager::instance->currentSaveData.has_value());
    EXPECT_EQ(Time::targetFrameRate(), 60);
    EXPECT_TRUE(Log::Contains("1080:1920"));
    EXPECT_EQ(LevelManager::instance->currentLevel, 0);
    EXPECT_EQ(LevelManager::instance->currentSequence, 0);
    EXPECT_EQ(GameManager::instance->baseUpgradesList.size(), 5u);

    Run(0.15);
    EXPECT_FALSE(GameManager::instance->gameStarted);
    Run(0.1);
    EXPECT_TRUE(GameManager::instance->gameStarted);
    EXPECT_NE(GameManager::instance->loadingOperation, nullptr);  // still watched
    Run(1.5);
    // The map scene loaded behind the loading screen and its connector reached level flow.
    EXPECT_NE(LevelManager::instance->connector, nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 2);
    EXPECT_EQ(GameManager::instance->loadingOperation, nullptr);
    EXPECT_FALSE(Storage::Exists("/PlayerSave"));
}

// The reminder that the away earnings are full is set when a returning player's level scene
// connects; a fresh install has nothing to collect, so nothing is scheduled.
TEST_F(GameLifecycle, OnlyAReturningPlayersLevelSchedulesTheMaxEarningsReminder) {
    Launch();
    Run(1.5);
    ASSERT_NE(LevelManager::instance->connector, nullptr);
    EXPECT_EQ(notifications().Find(4), nullptr) << "fresh install";

    // A default record with a current time is enough to count as a returning player. It is written
    // into the same folder, so the next Launch finds it.
    SaveData d;
    d.lastActiveTime = FormatSaveTime(Clock::Now());
    ASSERT_TRUE(Storage::Write("/PlayerSave", SaveDataToJson(d).dump()));
    Launch();
    Run(1.5);
    ASSERT_NE(LevelManager::instance->connector, nullptr);
    const ScheduledNotification* notice = notifications().Find(4);
    ASSERT_NE(notice, nullptr) << "returning player";
    EXPECT_EQ(notice->title, "Max Earnings Reached.");
    // An exact match is possible because the clock is frozen; on a running clock the two Now()
    // calls would differ.
    EXPECT_EQ(notice->fireTime,
              Clock::Now().AddSeconds(static_cast<double>(GameManager::instance->maxAwayTime)));
}

TEST_F(GameLifecycle, FocusLostWritesEveryKeyOfTheRunningGame) {
    Launch();
    // Runs past the start delay, since a focus loss before that writes nothing.
    Run(0.3);
    LevelManager::instance->currentLevel = 1;
    LevelManager::instance->currentSequence = 2;
    LevelManager::instance->highestChallengeLevel = 4;
    Player::instance->AddGold(250);
    Application::SetFocus(false);

    auto save = ReadSave();
    ASSERT_TRUE(save);
    // Collects the record again and compares the text. This holds because no frame runs and the
    // clock stands still between the save and this line.
    EXPECT_EQ(save->dump(), SaveDataToJson(DataManager::Collect()).dump());
    const ScheduledNotification* notice = notifications().Find(4);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->title, "Max Earnings Reached.");
    EXPECT_EQ(notice->text, "Collect all your gold now!");
    EXPECT_EQ(notice->fireTime,
              Clock::Now().AddSeconds(static_cast<double>(GameManager::instance->maxAwayTime)));
    EXPECT_EQ((*save)["lastActiveTime"], "6/1/2026 12:00:00");
    EXPECT_EQ((*save)["levelData"]["currentLevel"], 1);
    EXPECT_EQ((*save)["levelData"]["currentLevelSequence"], 2);
    EXPECT_EQ((*save)["levelData"]["highestChallengeLevel"], 4);
    EXPECT_EQ((*save)["playerData"]["playerGold"], 250);
    // The two sizes catch a key that is added or dropped, which the value checks above would miss.
    EXPECT_EQ(save->size(), 5u);
    EXPECT_EQ((*save)["playerData"].size(), 16u);
    // The record read at start-up is not replaced by saving.
    EXPECT_FALSE(DataManager::instance->currentSaveData.has_value());
}

TEST_F(GameLifecycle, SecondLaunchRestoresCountersAndWalletAtOnce) {
    Launch();
    Run(0.3);
    LevelManager::instance->currentLevel = 1;
    LevelManager::instance->currentSequence = 0;
    LevelManager::instance->currentChallengeLevel = 2;
    LevelManager::instance->highestChallengeLevel = 3;
    Player::instance->AddGold(640);
    // Losing focus writes the save; focus is then given back so that the second launch starts as a
    // focused application.
    Application::SetFocus(false);
    Application::SetFocus(true);

    Launch();
    ASSERT_TRUE(DataManager::instance->currentSaveData.has_value());
    // Both load-essentials subscribers ran in the start-up frame, before the 0.2 s wait.
    EXPECT_EQ(LevelManager::instance->currentLevel, 1);
    EXPECT_EQ(LevelManager::instance->currentChallengeLevel, 2);
    EXPECT_EQ(LevelManager::instance->highestChallengeLevel, 3);
    EXPECT_EQ(Player::instance->gold, 640.0f);
    EXPECT_FALSE(GameManager::instance->gameStarted);
    Run(0.25);
    EXPECT_TRUE(GameManager::instance->gameStarted);
    // The level counter is zero-based, so 1 selects the second regular level.
    EXPECT_EQ(LevelManager::instance->CurrentLevelRecord()->name, "Two");
}

// Loading keeps the 5 as it is, because a number past the regular list means a finished campaign.
// The switch comes when the game starts after its delay: the counter returns to 0, the endgame
// flag is set and the record is taken from the challenge list.
TEST_F(GameLifecycle, ACounterPastTheRegularLevelsStartsTheEndgame) {
    SaveData d;
    d.levelData.currentLevel = 5;
    ASSERT_TRUE(Storage::Write("/PlayerSave", SaveDataToJson(d).dump()));
    Launch();
    EXPECT_EQ(LevelManager::instance->currentLevel, 5);
    Run(0.25);
    EXPECT_EQ(LevelManager::instance->currentLevel, 0);
    EXPECT_TRUE(Player::instance->EndGame());
    EXPECT_EQ(LevelManager::instance->CurrentLevelRecord()->name, "Challenge");
}

TEST_F(GameLifecycle, SavedIndicesThatDoNotFitTheContentAreClampedAndTheFileKeptAside) {
    struct Case {
        const char* what;
        int level, sequence, challenge, highest;
        bool endGame;
        int wantLevel, wantSequence, wantChallenge, wantHighest;
        const char* line;
    };
    // With the endgame flag set, level 1 is an index into a challenge list of one entry, so it
    // falls to 0. The map's set has one stage, so stage 6 falls to 0 while level 1 stays. The
    // challenge counters of 2 are kept although the list is shorter, but negative ones rise to 0.
    const Case cases[] = {
        {"challenge level past the list", 1, 0, 2, 2, true, 0, 0, 2, 2,
         "PlayerSave: /levelData/currentLevel: 1 (past the challenge levels) fitted to 0"},
        {"stage past the set", 1, 6, 0, 0, false, 1, 0, 0, 0,
         "PlayerSave: /levelData/currentLevelSequence: 6 (past the level's stages) fitted to 0"},
        {"negative counters", -3, -1, -2, -5, false, 0, 0, 0, 0,
         "PlayerSave: /levelData/currentLevel: -3 fitted to 0"},
    };
    for (const Case& c : cases) {
        // The cases share one folder. Without this, a copy set aside by an earlier case would
        // satisfy the check at the end of the loop.
        for (const std::string& name : DataFiles()) fs::remove(dir_ / name);
        SaveData d;
        d.levelData.currentLevel = c.level;
        d.levelData.currentLevelSequence = c.sequence;
        d.levelData.currentChallengeLevel = c.challenge;
        d.levelData.highestChallengeLevel = c.highest;
        d.playerData.endGame = c.endGame;
        ASSERT_TRUE(Storage::Write("/PlayerSave", SaveDataToJson(d).dump()));
        Launch();
        Run(1.5);
        LevelManager* lm = LevelManager::instance;
        ASSERT_NE(lm, nullptr) << c.what;
        EXPECT_NE(lm->connector, nullptr) << c.what;
        EXPECT_EQ(lm->currentLevel, c.wantLevel) << c.what;
        EXPECT_EQ(lm->currentSequence, c.wantSequence) << c.what;
        EXPECT_EQ(lm->currentChallengeLevel, c.wantChallenge) << c.what;
        EXPECT_EQ(lm->highestChallengeLevel, c.wantHighest) << c.what;
        EXPECT_NE(lm->CurrentLevelRecord(), nullptr) << c.what;
        // Launch clears the captured log, so a match comes from this case.
        EXPECT_TRUE(Log::Contains(c.line)) << c.what;
        // The README promises a copy aside for every value changed on load.
        const std::vector<std::string> files = DataFiles();
        EXPECT_TRUE(std::any_of(files.begin(), files.end(), [](const std::string& f) {
            return f.rfind("PlayerSave.unusable-", 0) == 0;
        })) << c.what;
    }
}

TEST_F(GameLifecycle, ADamagedSaveIsMovedAsideAndTheGameStartsFresh) {
    // Both closing braces are missing, so the text cannot be parsed at all, unlike a readable
    // record with values out of range.
    const std::string damaged = R"({"levelData":{"currentLevel":3)";
    ASSERT_TRUE(Storage::Write("/PlayerSave", damaged));
    Launch();
    EXPECT_FALSE(DataManager::instance->currentSaveData.has_value());
    EXPECT_FALSE(Storage::Exists("/PlayerSave"));
    std::vector<std::string> files = DataFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].rfind("PlayerSave.damaged-", 0), 0u) << files[0];
    EXPECT_EQ(*Storage::ReadText(files[0]), damaged);

    Run(0.3);
    EXPECT_TRUE(GameManager::instance->gameStarted);
    EXPECT_EQ(LevelManager::instance->currentLevel, 0);
    Application::SetFocus(false);
    EXPECT_TRUE(Storage::Exists("/PlayerSave"));
    // The new save goes to the usual name and must leave the player's old bytes untouched in the
    // copy.
    EXPECT_EQ(*Storage::ReadText(files[0]), damaged);
}

TEST_F(GameLifecycle, QuittingSavesAsAFocusLossDoes) {
    Launch();
    Run(0.3);
    LevelManager::instance->currentLevel = 1;
    // Focus is never lost here, so the file can come from the quit alone. It is read without
    // another frame, so the write must be done by the time the call returns.
    engine_->RequestQuit(0);
    auto save = ReadSave();
    ASSERT_TRUE(save);
    EXPECT_EQ((*save)["levelData"]["currentLevel"], 1);
}

// Covers two states that block saving. First, one frame after launch, gameStarted is still false,
// and neither focus loss nor quitting may write a file. Then, after DeleteSave has set isReset,
// the same two events must not bring the deleted save back.
TEST_F(GameLifecycle, NothingIsSavedBeforeTheGameStartedOrAfterAReset) {
    Launch();
    Application::SetFocus(false);
    Application::SetFocus(true);
    engine_->RequestQuit(0);
    EXPECT_FALSE(Storage::Exists("/PlayerSave"));

    Launch();
    Run(0.3);
    Application::SetFocus(false);
    Application::SetFocus(true);
    ASSERT_TRUE(Storage::Exists("/PlayerSave"));
    DataManager::instance->DeleteSave();
    EXPECT_TRUE(GameManager::instance->isReset);
    EXPECT_TRUE(Log::Contains("Game reseted please restart game"));
    EXPECT_FALSE(Storage::Exists("/PlayerSave"));
    // The earlier focus loss scheduled the reminder. Clearing it here lets the last check show
    // that a focus loss after a reset schedules none.
    notifications().CancelAll();
    Application::SetFocus(false);
    engine_->RequestQuit(0);
    EXPECT_FALSE(Storage::Exists("/PlayerSave"));
    EXPECT_EQ(notifications().Find(4), nullptr);
}

// Three hours is 10800 s, which is reported in full but counted as the cap of 7200. The second
// absence of 5000 s is under the cap and is counted whole. It is measured from the second focus
// loss, so the two offsets do not add up to 15800.
TEST_F(GameLifecycle, FocusRegainedCountsTheTimeAwayUpToTheCap) {
    Launch();
    Run(0.3);
    GameManager& gm = *GameManager::instance;
    gm.timeIntervalToShowAwayTime = 3600;
    gm.maxAwayTime = 7200;
    Application::SetFocus(false);
    Clock::AddOffset(3 * 3600);
    Application::SetFocus(true);
    EXPECT_DOUBLE_EQ(gm.lastTimeAway, 3 * 3600.0);
    EXPECT_DOUBLE_EQ(gm.lastCountedAwayTime, 7200.0);

    Application::SetFocus(false);
    Clock::AddOffset(5000);
    Application::SetFocus(true);
    EXPECT_DOUBLE_EQ(gm.lastTimeAway, 5000.0);
    EXPECT_DOUBLE_EQ(gm.lastCountedAwayTime, 5000.0);
}

TEST_F(GameLifecycle, ALaterLoadAbandonsTheWatchOfTheEarlierOne) {
    Launch();
    // Lets the start-up load finish, so that the two loads below are the ones being watched.
    Run(2.0);
    int first = 0, second = 0;
    GameManager::instance->LoadIntoScene(2, 1, [&first] { ++first; });
    Run(0.5);
    GameManager::instance->LoadIntoScene(2, 2, [&second] { ++second; });
    // Now 1.4 s have passed since the first call and 0.9 s since the second. The first watch would
    // have finished its one-second wait by now had it not been abandoned.
    Run(0.9);
    EXPECT_EQ(second, 0);  // the watch waits a whole second first
    Run(0.5);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(GameManager::instance->loadingOperation, nullptr);
    EXPECT_FALSE(GameManager::instance->loadAsyncRoutine.IsRunning());
    // Runs on to show that the callback is not raised a second time.
    Run(2.0);
    EXPECT_EQ(second, 1);
}

TEST_F(GameLifecycle, ASecondGameManagerDestroysItselfAndTheFirstKeepsItsState) {
    Launch();
    Run(0.3);
    GameManager* first = GameManager::instance;
    LevelManager* level = LevelManager::instance;
    level->currentLevel = 1;
    // Loading scene 1 again runs its builder again, which creates the managers a second time. The
    // pointers and the level set above show that the first ones survive with their state.
    first->LoadIntoScene(1, 0, {});
    Run(1.5);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_EQ(GameManager::instance, first);
    EXPECT_EQ(LevelManager::instance, level);
    EXPECT_EQ(level->currentLevel, 1);
    EXPECT_TRUE(first->gameStarted);
}

}  // namespace
}  // namespace hf::game
