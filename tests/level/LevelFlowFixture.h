#pragma once
// A level manager with its HUD, connected to hand-made sets whose stages have no authored enemies:
// each test puts its own enemies on the active list, so the flow is seen apart from enemy
// behaviour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/enemy/Enemy.h"
#include "combat/enemy/EnemyManager.h"
#include "content/GameParts.h"
#include "economy/Player.h"
#include "level/LevelHudBuilder.h"
#include "level/LevelManager.h"
#include "level/LevelManagerConnector.h"
#include "level/soldier/PlayerController.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace hf::game::testing {

class LevelFlowFixture : public ::testing::Test {
  protected:
    // Stages of set 0 (the levels' set), then of two more sets for the HUD's stage markers.
    static constexpr int kStages = 3;
    static constexpr int kLongSetStages = 5;
    static constexpr int kShortSetStages = 2;

    void SetUp() override {
        Screen::SetSize(540, 960);
        Log::ClearCapture();
        const int scene = SceneManager::GetActiveScene().buildIndex;
        wallet = GameObject::Create("Player")->AddComponent<Player>();
        level = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        level->levelProgress = {{"One", 0, scene, 0, {1, 1}, 100},
                                {"Two", 1, scene, 0, {2, 1}, 200}};
        level->endGameLevelProgress = {{"Challenge", 1, scene, 0, {1, 1}, 500},
                                       {"Challenge B", 0, scene, 0, {1, 1}, 600}};
        level->loseMinRewardMultiplier = 0.25f;
        BuildLevelHud(*level);
        enemies = GameObject::Create("EnemyManager")->AddComponent<EnemyManager>();
        BuildPlayerObjects();
        soldier = PlayerController::instance;

        connector = GameObject::Create("Connector")->AddComponent<LevelManagerConnector>();
        for (int stages : {kStages, kLongSetStages, kShortSetStages}) {
            LevelSetData set;
            set.name = "Yard" + std::to_string(stages);
            set.setPiece = GameObject::Create(set.name);
            for (int i = 0; i < stages; ++i) {
                LevelSequence stage;
                stage.playerStartPoint = Point("start", {0, 0, -4});
                stage.playerHidePoint = Point("hide", {0, 0, 0});
                stage.playerShootPoint = Point("shoot", {1, 0, 0});
                stage.enemyDamage = 5 + i;
                set.sequence.push_back(stage);
            }
            connector->levelSetData.push_back(set);
        }
        // The connector hands itself over on its first frame, as a loaded scene's would.
        engine.RunFrames(1);
        Log::ClearCapture();
    }

    Transform* Point(const char* name, Vec3 at) {
        GameObject* o = GameObject::Create(name);
        o->transform.SetLocalPosition(at);
        return &o->transform;
    }

    // Puts `n` enemies on the active list, as the stage's spawning would.
    std::vector<Enemy*> AddEnemies(int n) {
        std::vector<Enemy*> made;
        for (int i = 0; i < n; ++i) {
            Enemy* e = GameObject::Create("Enemy" + std::to_string(i))->AddComponent<Enemy>();
            enemies->AddActiveEnemy(e);
            made.push_back(e);
        }
        return made;
    }

    // Every enemy of the stage reports its death; the frame's update then decides the stage.
    void KillAll() {
        while (!enemies->activeEnemies.empty() && !level->gameOver) {
            level->ReportDeath(false, enemies->activeEnemies.front());
        }
        engine.RunFrames(1);
    }

    Engine engine;
    Player* wallet = nullptr;
    LevelManager* level = nullptr;
    EnemyManager* enemies = nullptr;
    PlayerController* soldier = nullptr;
    LevelManagerConnector* connector = nullptr;
};

}  // namespace hf::game::testing
