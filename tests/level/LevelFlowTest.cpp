#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/HitRule.h"
#include "combat/enemy/Enemy.h"
#include "combat/enemy/EnemyManager.h"
#include "content/GameParts.h"
#include "economy/Player.h"
#include "level/LevelEvents.h"
#include "level/LevelFlowFixture.h"
#include "level/LevelIndicatorUI.h"
#include "level/LevelManager.h"
#include "level/LevelManagerConnector.h"
#include "level/soldier/PlayerController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace hf::game {
namespace {

using LevelFlow = testing::LevelFlowFixture;

TEST_F(LevelFlow, FirstDeathOffersReviveReviveRestoresHealthWithTheSameEnemiesSecondDeathLoses) {
    wallet->goldDropMulplier = 1.2f;
    level->DoLevelSequence(0, 0);
    const std::vector<Enemy*> alive = AddEnemies(2);
    ASSERT_NE(soldier, nullptr);
    soldier->Health(3);

    level->ReportDeath(true);
    // The death ends the level at once; what follows is decided in the frame's update.
    EXPECT_TRUE(level->gameOver);
    EXPECT_FALSE(level->revived);
    engine.RunFrames(1);
    EXPECT_FALSE(level->lastLevelWon);
    EXPECT_TRUE(level->revived);
    EXPECT_FALSE(level->enemyOpenFire);
    EXPECT_FLOAT_EQ(level->currentAccumulatedGold, 100 * 0.25f * 1.2f);  // 30
    EXPECT_TRUE(Log::Contains("GAME OVER", "level"));
    EXPECT_EQ(Log::Count("Revive offered"), 1u);

    // A report while the stage is over changes nothing.
    level->ReportDeath(false, alive[0]);
    EXPECT_EQ(enemies->activeEnemies.size(), 2u);

    level->Revive();
    EXPECT_FALSE(level->gameOver);
    engine.RunFor(0.6);
    EXPECT_EQ(soldier->Health(), soldier->MaxHealth());
    EXPECT_EQ(enemies->activeEnemies, alive);

    level->ReportDeath(true);
    engine.RunFrames(1);
    EXPECT_TRUE(level->gameOver);
    EXPECT_EQ(Log::Count("Revive offered"), 1u);
    EXPECT_TRUE(Log::Contains("Level lost"));
}

TEST_F(LevelFlow, AMiddleStageWinStartsTheNextAtOnceAndTheLastWinPaysTheLevel) {
    wallet->enemyGoldDropMultiplier = 1.5f;
    wallet->goldDropMulplier = 2.0f;
    wallet->currentLevelDeathCount = 2;
    level->DoLevelSequence(0, 0);
    ASSERT_NE(soldier, nullptr);
    soldier->Health(4);

    for (int stage = 0; stage < kStages - 1; ++stage) {
        AddEnemies(2);
        KillAll();
        EXPECT_FALSE(level->gameOver) << stage;
        EXPECT_EQ(level->currentSequence, stage + 1);
        EXPECT_FALSE(level->confirmedNextLevel);
        EXPECT_EQ(level->GetCurrentLevelEnemyDamage(), 5 + stage + 1);
        EXPECT_EQ(soldier->Health(), 4);  // no healing between stages
    }
    EXPECT_EQ(level->currentLevel, 0);

    AddEnemies(1);
    KillAll();
    EXPECT_TRUE(level->gameOver);
    EXPECT_TRUE(level->lastLevelWon);
    EXPECT_TRUE(level->confirmedNextLevel);
    EXPECT_EQ(level->currentLevel, 1);
    EXPECT_EQ(level->currentSequence, 0);
    EXPECT_EQ(wallet->currentLevelDeathCount, 0);
    // Level 0's reward, not level 1's: the pay is set before the counter moves.
    EXPECT_FLOAT_EQ(level->currentAccumulatedGold, 100 * 1.5f * 2.0f);
    EXPECT_TRUE(Log::Contains("Level won"));
    // The level's win lights every stage marker; the HUD made one per stage.
    ASSERT_EQ(level->indicatorUI.size(), static_cast<std::size_t>(kStages));
    for (LevelIndicatorUI* marker : level->indicatorUI) {
        EXPECT_TRUE(marker->completedUI->activeSelf());
    }
}

// Each won challenge level counts one more completed challenge level (which the enemies' health
// grows with), and the highest count follows it; a lost one counts nothing. The win says which
// bests it raised: the wallet's highest level only the first time level 1 is reached.
TEST_F(LevelFlow, EveryWonChallengeLevelCountsOneAndTheHighestFollows) {
    wallet->EndGame(1);
    level->currentChallengeLevel = 0;
    level->highestChallengeLevel = 1;
    std::vector<LevelWon> wins;
    Subscription won =
        LevelEvents::Of().onLevelWon.Subscribe([&wins](const LevelWon& w) { wins.push_back(w); });
    const struct {
        bool win;
        int want, wantHighest;
        bool newHigh, newChallengeHigh;
    } steps[] = {{true, 1, 1, true, false},
                 {false, 1, 1, false, false},
                 {true, 2, 2, false, true},
                 {true, 3, 3, false, true}};
    for (const auto& s : steps) {
        wins.clear();
        level->currentLevel = 0;
        level->DoLevelSequence(0, 0);
        if (s.win) {
            for (int stage = 0; stage < kStages; ++stage) {
                AddEnemies(1);
                KillAll();
            }
            ASSERT_TRUE(level->lastLevelWon);
        } else {
            AddEnemies(1);
            level->ReportDeath(true);
            engine.RunFrames(1);
            ASSERT_FALSE(level->lastLevelWon);
        }
        EXPECT_EQ(level->currentChallengeLevel, s.want);
        EXPECT_EQ(level->highestChallengeLevel, s.wantHighest);
        ASSERT_EQ(wins.size(), s.win ? 1u : 0u) << s.want;
        if (s.win) {
            EXPECT_EQ(wins[0].newHighLevel, s.newHigh) << s.want;
            EXPECT_EQ(wins[0].newChallengeHighLevel, s.newChallengeHigh) << s.want;
        }
        enemies->ClearActiveEnemies();
        level->revived = false;
    }
}

// The killing hit is answered like any other (its number spawns from the hit event) before the
// level's win is decided, in the frame's update and not inside the hit that reported the death.
TEST_F(LevelFlow, TheLastKillIsAnsweredFirstAndTheWinIsDecidedInTheFramesUpdate) {
    level->DoLevelSequence(0, kStages - 1);
    Enemy* last = AddEnemies(1).front();
    last->health = 5;
    std::vector<std::string> heard;
    Subscription killed =
        CombatEvents::Of().onEnemyKilled.Subscribe([&heard](Enemy&) { heard.push_back("killed"); });
    Subscription hit = CombatEvents::Of().onEnemyHit.Subscribe(
        [&heard](Enemy&, const Hit&) { heard.push_back("hit"); });
    Subscription won = LevelEvents::Of().onLevelWon.Subscribe(
        [&heard](const LevelWon&) { heard.push_back("won"); });

    ApplyHit(*last, Hit{5, HitSource::Soldier});
    EXPECT_EQ(heard, (std::vector<std::string>{"killed", "hit"}));
    EXPECT_TRUE(level->gameOver) << "later hits of the same physics step change nothing";
    EXPECT_EQ(level->currentLevel, 0) << "the win is not booked inside the hit";

    engine.RunFrames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"killed", "hit", "won"}));
    EXPECT_EQ(level->currentLevel, 1);
    EXPECT_TRUE(Log::Contains("Level won"));
}

TEST_F(LevelFlow, AnEnemyKilledOutOfOrderLeavesTheListAndTheStageCanStillBeWon) {
    // Starts on the last stage, so clearing it ends the level instead of opening another stage.
    level->DoLevelSequence(0, kStages - 1);
    std::vector<Enemy*> e = AddEnemies(3);

    // An explosion kills the last enemy while the first is the target.
    level->ReportDeath(false, e[2]);
    ASSERT_EQ(enemies->activeEnemies.size(), 2u);
    EXPECT_EQ(enemies->activeEnemies[0], e[0]);
    EXPECT_EQ(enemies->activeEnemies[1], e[1]);

    // A second report of the same death finds nothing to remove.
    level->ReportDeath(false, e[2]);
    EXPECT_EQ(enemies->activeEnemies.size(), 2u);

    level->ReportDeath(false, e[0]);
    level->ReportDeath(false, e[1]);
    EXPECT_TRUE(level->gameOver);
    EXPECT_TRUE(level->lastLevelWon);

    // A death reported on an empty list is ignored.
    level->DoLevelSequence(0, 0);
    // An empty list is also what a cleared stage leaves behind. Ignoring the report keeps a stage
    // whose enemies have not been added yet from counting as won.
    level->ReportDeath(false, e[0]);
    EXPECT_FALSE(level->gameOver);
}

TEST_F(LevelFlow, ProgressMovesOnIntoTheChallengeLevelsAndWrapsTheirList) {
    struct Case {
        const char* what;
        int currentLevel;
        int endGame;
        bool confirmed;
        bool won;
        int sequence;
        int wantLevel;
        int wantSequence;
        int wantEndGame;
        bool wantBeatenLine;
    };
    // In the confirmed rows the level counter has already moved, so 2 means past the end of a
    // two-level list. From the regular levels that sets endGame to 1 and lands on level 1; from
    // the challenge levels it wraps to 0. Unconfirmed rows stay on their level, and the win or
    // loss decides between the next stage and stage 0.
    const Case cases[] = {
        {"last regular level won", 2, 0, true, true, 0, 1, 0, 1, true},
        {"next regular level", 1, 0, true, true, 0, 1, 0, 0, false},
        {"last challenge level won", 2, 1, true, true, 0, 0, 0, 1, false},
        {"next challenge level", 1, 1, true, true, 0, 1, 0, 1, false},
        {"stage won", 0, 0, false, true, 0, 0, 1, 0, false},
        {"defeat replays from stage 0", 0, 0, false, false, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        Log::ClearCapture();
        // One manager serves all rows, so each input is written again before Progress runs.
        level->currentLevel = c.currentLevel;
        wallet->EndGame(c.endGame);
        level->confirmedNextLevel = c.confirmed;
        level->lastLevelWon = c.won;
        level->currentSequence = c.sequence;
        // 77 is an arbitrary nonzero amount, there to show that Progress clears the gold once a
        // level is finished.
        level->currentAccumulatedGold = 77;
        level->Progress();
        EXPECT_EQ(level->currentLevel, c.wantLevel) << c.what;
        EXPECT_EQ(level->currentSequence, c.wantSequence) << c.what;
        EXPECT_EQ(wallet->endGame, c.wantEndGame) << c.what;
        EXPECT_EQ(Log::Contains("YOU BEATEN THE GAME! (for now)", "level"), c.wantBeatenLine)
            << c.what;
        EXPECT_FALSE(level->gameOver) << c.what;  // a stage was started
        if (c.confirmed) {
            EXPECT_EQ(level->currentAccumulatedGold, 0) << c.what;
        }
    }
}

TEST_F(LevelFlow, AStageOutsideTheSetIsClampedAndAMissingSetStartsNothing) {
    level->DoLevelSequence(0, 7);
    // With three stages the highest index is 2, so the requested 7 becomes 2 and the stage still
    // starts.
    EXPECT_EQ(level->currentSequence, kStages - 1);
    EXPECT_TRUE(Log::Contains("Stage 7 is past the 3 stages of set 0; using stage 2"));

    // Starting a stage clears gameOver, so the flag is raised by hand first: if it is still up
    // afterwards, nothing was started.
    level->gameOver = true;
    level->DoLevelSequence(4, 0);
    EXPECT_TRUE(level->gameOver);
    EXPECT_TRUE(Log::Contains("No set 4 in this scene; stage not started"));

    // Without a connector there are no sets to look in. The start is refused and both queries
    // answer false instead of following the null pointer.
    level->connector = nullptr;
    level->DoLevelSequence(0, 0);
    EXPECT_TRUE(level->gameOver);
    EXPECT_FALSE(level->IsAllSequenceForThisLevelCompleted());
    EXPECT_FALSE(level->IsCurrentLevelEnemiesAlertOnceShot());
}

}  // namespace
}  // namespace hf::game
