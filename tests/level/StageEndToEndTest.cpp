#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SeenTutorials.h"
#include "TempPath.h"
#include "combat/enemy/EnemyManager.h"
#include "economy/Player.h"
#include "level/LevelManager.h"
#include "level/soldier/InputController.h"
#include "level/soldier/PlayerController.h"
#include "lifecycle/GameBoot.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Storage.h"
#include "platform/ui/UiScripting.h"
#include "services/tutorials/TutorialManager.h"

namespace hf::game {
namespace {

namespace fs = std::filesystem;

// The real game from a fresh data folder, booted as the runner boots it, played by holding.
class StageEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = hf::test::TempPath("hf-stage");
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        DataFolder::SetOverride(dir_);
        engine_ = std::make_unique<Engine>();
        std::vector<std::string> problems;
        ASSERT_TRUE(RegisterGame({}, problems)) << (problems.empty() ? "" : problems[0]);
        StartGame();
    }
    void TearDown() override {
        engine_.reset();
        // RegisterGame filled the process-wide template list; the next test starts from none.
        Templates::Clear();
        DataFolder::ClearOverride();
        fs::remove_all(dir_);
    }
    // Runs until `done` or `seconds` of game time passed; true when `done` was reached.
    template <class F>
    bool RunUntil(F done, double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60.0) {
            if (done()) return true;
            engine_->Step(1.0f / 60.0f);
        }
        return done();
    }
    // Holds until `done`; when the first level's guided tutorial sends the soldier to cover, the
    // finger comes off and goes down again once the tutorial lets go, as a player's would.
    template <class F>
    bool HoldUntil(F done, double seconds) {
        std::string error;
        if (!ui::UiScripting::Hold(error)) return false;
        for (double t = 0; t < seconds; t += 1.0 / 60.0) {
            if (done()) return true;
            TutorialManager* tutorials = TutorialManager::instance;
            if (tutorials && tutorials->tutTwoOngoing) {
                if (!ui::UiScripting::Release(error)) return false;
                const bool over = RunUntil(
                    [&] {
                        PlayerController* soldier = PlayerController::instance;
                        return !tutorials->tutTwoOngoing && soldier && soldier->inputController &&
                               !soldier->inputController->blocked;
                    },
                    30);
                if (!over || !ui::UiScripting::Hold(error)) return false;
            }
            engine_->Step(1.0f / 60.0f);
        }
        return done();
    }

    fs::path dir_;
    std::unique_ptr<Engine> engine_;
};

TEST_F(StageEndToEnd, HoldingWinsTheFirstStageThenTheEnemiesWinTheLevel) {
    // A player who has seen the tutorials: the first level's enemies fire as soon as one of
    // them is worn down, with no guided pause.
    engine_.reset();
    ASSERT_TRUE(Storage::Write("/PlayerSave", hf::test::kTutorialsSeenSave));
    engine_ = std::make_unique<Engine>();
    std::vector<std::string> problems;
    ASSERT_TRUE(RegisterGame({}, problems));
    StartGame();
    ASSERT_TRUE(
        RunUntil([] { return LevelManager::instance && LevelManager::instance->connector; }, 10));
    LevelManager* level = LevelManager::instance;
    EXPECT_EQ(level->currentLevel, 0);
    EXPECT_EQ(level->currentSequence, 0);
    engine_->RunFor(2.0);  // the run into cover

    std::string error;
    ASSERT_TRUE(HoldUntil([&] { return level->currentSequence == 1; }, 60));
    // The next stage started at once: no screen, the stage is running, health is not refilled.
    EXPECT_FALSE(level->gameOver);
    EXPECT_TRUE(level->lastLevelWon);
    EXPECT_FALSE(level->confirmedNextLevel);
    PlayerController* soldier = PlayerController::instance;
    ASSERT_NE(soldier, nullptr);
    const int healthAtSecondStage = soldier->Health();
    engine_->Step(1.0f / 60.0f);
    EXPECT_LE(soldier->Health(), healthAtSecondStage);

    // Standing out in the open the soldier is shot down: one death, and the defeat pay is set.
    // The stage set-up blocked the surface, so the finger goes down again once he is in cover.
    Log::ClearCapture();
    // One hit from death, so the first enemy bullet that reaches him ends it.
    ASSERT_TRUE(ui::UiScripting::Release(error)) << error;
    engine_->RunFor(2.0);
    soldier->Health(1);
    ASSERT_TRUE(HoldUntil([&] { return level->gameOver; }, 240));
    // In the first level the enemies open fire only through the guided tutorial.
    EXPECT_TRUE(TutorialManager::instance->IsDone(1));
    EXPECT_FALSE(level->lastLevelWon);
    EXPECT_EQ(soldier->Health(), 0);
    EXPECT_EQ(Log::Count("GAME OVER"), 1u);
    const float pay = level->levelProgress[0].reward * level->loseMinRewardMultiplier *
                      Player::instance->goldDropMulplier;
    EXPECT_FLOAT_EQ(level->currentAccumulatedGold, pay);
    engine_->RunFor(2.0);
    EXPECT_EQ(Log::Count("GAME OVER"), 1u);
}

}  // namespace
}  // namespace hf::game
