#pragma once
// The real game booted from a data folder of the test's own, optionally over a save record the
// test writes first: the economy's screens as a player meets them after a launch.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "TempPath.h"
#include "economy/UpgradeCanvas.h"
#include "level/LevelManager.h"
#include "lifecycle/GameBoot.h"
#include "lifecycle/SaveData.h"
#include "lifecycle/SaveDataJson.h"
#include "platform/core/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Json.h"
#include "platform/ui/UiScripting.h"

namespace hf::game::testing {

class BootedGame : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = hf::test::TempPath(
            "hf-economy-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        DataFolder::SetOverride(dir_);
        Clock::SetOffset(0);
        // Whole seconds of absence, however long the frames take under the sanitizers.
        Clock::Freeze(DateTime{std::floor(Clock::Now().secondsSinceEpoch)});
        Application::SetFocus(true);
        Log::ClearCapture();
    }
    void TearDown() override {
        engine_.reset();
        // RegisterGame filled the process-wide template list; the next test starts from none.
        Templates::Clear();
        Application::SetFocus(true);
        Clock::Unfreeze();
        Clock::SetOffset(0);
        DataFolder::ClearOverride();
        std::filesystem::remove_all(dir_);
    }

    // The save file the next boot reads; `record` as the game itself would write it.
    void WriteSave(const SaveData& record) {
        std::ofstream(dir_ / "PlayerSave") << SaveDataToJson(record).dump();
    }
    // A save as an earlier run at `level` with the starting gun left it, saved `secondsAgo`. A
    // player that far has seen the tutorials.
    static SaveData SaveAt(int level, double secondsAgo = 0) {
        SaveData s;
        s.tutorialData.tutorialDones.assign(7, true);
        s.lastActiveTime = FormatSaveTime(Clock::Now().AddSeconds(-secondsAgo));
        s.levelData.currentLevel = level;
        s.playerData.playerHighestLevel = level;
        s.playerData.weaponOwnedList = {0};
        s.playerData.characterUpgradeUnlockedList = {0};
        return s;
    }

    // Boots, and runs until the first level scene is connected and set up.
    void Boot() {
        engine_ = std::make_unique<Engine>();
        std::vector<std::string> problems;
        ASSERT_TRUE(RegisterGame({}, problems)) << (problems.empty() ? "" : problems[0]);
        StartGame();
        ASSERT_TRUE(RunUntil(
            [] {
                return LevelManager::instance && LevelManager::instance->connector &&
                       UpgradeCanvas::instance;
            },
            15));
        Run(0.5);
    }
    // Quits as a player closing the game does (which saves), and drops the engine.
    void Quit() {
        engine_->RequestQuit(0);
        engine_.reset();
    }

    template <class F>
    bool RunUntil(F done, double seconds) {
        for (double t = 0; t < seconds; t += kFrame) {
            if (done()) return true;
            engine_->Step(static_cast<float>(kFrame));
        }
        return done();
    }
    void Run(double seconds) {
        RunUntil([] { return false; }, seconds);
    }
    static void Click(const std::string& path) {
        std::string error;
        ASSERT_TRUE(ui::UiScripting::Click(path, error)) << path << ": " << error;
    }
    static Json ReadAsset(const std::string& name) {
        std::ifstream in(std::string(HOLDFIRE_ASSETS_DIR) + "/" + name);
        return Json::parse(in);
    }

    static constexpr double kFrame = 1.0 / 60.0;
    std::filesystem::path dir_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace hf::game::testing
