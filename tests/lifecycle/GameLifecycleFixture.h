/*
 * Gives a test a whole game that can be started, run for a while and started again over the same
 * files. SetUp points storage at an emptied folder, freezes the clock, loads three small JSON
 * documents and registers the scene builders; a test then calls Launch, advances time with Run and
 * inspects the managers, the log or the save. The folder and the clock outlive a Launch while the
 * engine does not, so a second call acts as a restart.
 */
#pragma once
// One launch of the game in a private data folder, shared by the lifecycle and damaged-save tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TempPath.h"
#include "content/GameContent.h"
#include "content/GameScenes.h"
#include "economy/GameData.h"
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

namespace hf::game::fixture {

namespace fs = std::filesystem;

constexpr const char* kTemplates = R"({"templates":[{"id":"enemy_rifle","kind":"enemy"}]})";
constexpr const char* kMap = R"({"buildIndex":2,"name":"Yard","sets":[{"name":"Gate",
  "points":{"start":[0,0,-4],"hide":[0,0,0],"shoot":[1,0,0],"squad":[-1,0,0],"e0":[0,0,12]},
  "sequence":[{"playerStartPoint":"start","playerHidePoint":"hide","playerShootPoint":"shoot",
    "squadSpawnPoint":["squad"],"camPos":[0,3,-6],"camRot":[15,0,0],
    "enemies":[{"enemy":"enemy_rifle","combatPositions":[{"waypoint":"e0","shootingSpot":"e0"}]}]}]}]})";
// Two regular levels and one challenge level, all on the map with buildIndex 2. Tests count on
// these sizes: a saved level of 1 is "Two", and 5 is past the list.
constexpr const char* kLevels = R"({"levelProgress":[
  {"name":"One","mapIndex":2,"setIndex":0,"reward":10},
  {"name":"Two","mapIndex":2,"setIndex":0,"reward":20}],
  "endGameLevelEnemyBaseHealthMultiplier":1.5,
  "endGameLevelProgress":[{"name":"Challenge","mapIndex":2,"setIndex":0,"reward":50}]})";

// The game's first scene with its managers and one map scene, run headless.
class GameLifecycle : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = hf::test::TempPath(std::string("hf-core-") +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left a save here, and the first launch would load it.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        DataFolder::SetOverride(dir_);
        Clock::Freeze(DateTime::FromCivil(2026, 6, 1, 12, 0, 0));
        Application::SetFocus(true);
        Screen::SetSize(1080, 1920);

        // The order matters: the map is checked against the templates, and the level lists against
        // the maps.
        std::vector<std::string> problems;
        ASSERT_TRUE(
            LoadTemplateRegistry(kTemplates, "templates.json", content_.templates, problems));
        MapSceneContent map;
        ASSERT_TRUE(LoadMapScene(kMap, "scenes/yard.json", content_.templates, map, problems));
        content_.maps.push_back(std::move(map));
        ASSERT_TRUE(
            LoadLevelLists(kLevels, "levels.json", content_.maps, content_.levels, problems));
        ASSERT_TRUE(problems.empty());
        // The builders run later, on scene load, and read content_ and gameData_ through this.
        SceneManager::Register(1, "Game", [this](Scene&) { BuildGameScene(content_, gameData_); });
        SceneManager::Register(2, "Yard", [this](Scene&) { BuildMapScene(content_.maps[0]); });
    }

    void TearDown() override {
        // The engine goes first, while the data folder and the content it was built from are still
        // there.
        engine_.reset();
        // The game scene registered its feedback templates process-wide.
        Templates::Clear();
        Clock::Unfreeze();
        Clock::SetOffset(0);
        Application::SetFocus(true);
        DataFolder::ClearOverride();
        fs::remove_all(dir_);
    }

    void Launch() {
        // Ends the old engine before the new one is built; assigning alone would have both alive
        // for a moment.
        engine_.reset();
        Log::ClearCapture();
        engine_ = std::make_unique<Engine>();
        NotificationServiceDef quiet;
        quiet.desktopDelivery = false;
        quiet.dumpSection.clear();
        notifications().Initialize(quiet);
        SceneManager::LoadScene(1);
        // One frame runs the start-up code, yet leaves the game short of its 0.2 s start delay.
        engine_->Step(1.0f / 60.0f);
    }
    void Run(double seconds) { engine_->RunFor(seconds); }
    NotificationService& notifications() { return engine_->Service<NotificationService>(); }

    std::optional<Json> ReadSave() {
        auto text = Storage::ReadText("/PlayerSave");
        if (!text) return std::nullopt;
        return ParseJson(*text, "PlayerSave");
    }

    // The save and its moved-aside copies (the reminders and the event log live beside them).
    std::vector<std::string> DataFiles() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) {
            std::string name = e.path().filename();
            // Matches names that begin with PlayerSave, so copies with a suffix count too.
            if (name.rfind("PlayerSave", 0) == 0) names.push_back(std::move(name));
        }
        return names;
    }

    fs::path dir_;
    GameContent content_;
    GameData gameData_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace hf::game::fixture
