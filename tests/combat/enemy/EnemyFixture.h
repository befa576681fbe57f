#pragma once
// A headless stage for enemy tests: the shipped enemy templates, an enemy manager and level flow,
// and points to walk between. Enemies run on the real animator, so shots come from the shooting
// clip's events through the relay, as in play.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "combat/enemy/Boss.h"
#include "combat/enemy/Enemy.h"
#include "combat/enemy/EnemyManager.h"
#include "content/enemies/EnemyContent.h"
#include "content/enemies/EnemyTemplates.h"
#include "economy/Player.h"
#include "level/LevelManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace hf::game::test {

inline std::string ReadShipped(const std::string& name) {
    std::ifstream in(std::string(HOLDFIRE_ASSETS_DIR) + "/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class EnemyStage : public ::testing::Test {
  protected:
    void SetUp() override {
        Random::InitState(7);
        Log::ClearCapture();
        std::vector<std::string> problems;
        ASSERT_TRUE(LoadEnemyContent(ReadShipped("enemies.json"), "enemies.json",
                                     EnemyContent::Current(), problems))
            << (problems.empty() ? "" : problems.front());
        RegisterEnemyTemplatesFrom(EnemyContent::Current());
        level = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        level->enemyOpenFire = true;
        player = GameObject::Create("Player")->AddComponent<Player>();
        manager = BuildEnemyManager(EnemyContent::Current());
    }
    void TearDown() override { Templates::Clear(); }

    Transform* Point(const Vec3& p) {
        GameObject* o = GameObject::Create("Point");
        o->transform.SetPosition(p);
        return &o->transform;
    }

    // An enemy as level flow sets one up: at its first waypoint, tuned, initialised, listed.
    Enemy* Spawn(const std::string& id, std::int32_t behaviour, std::vector<Vec3> waypoints,
                 Transform* shootingSpot = nullptr) {
        std::vector<CombatPositions> spots;
        for (const Vec3& w : waypoints) spots.push_back({Point(w), shootingSpot});
        Enemy* e = manager->SpawnEnemy(id, spots.front().waypoint);
        e->assignedCombatSpots = spots;
        e->Health(e->BaseHealth() * 10);
        e->Alert(false);
        e->spawnBehaviourIndex = behaviour;
        e->shotsTillReload = 3;
        e->preShootDelay = 0.5f;
        e->shootCooldownTime = 2;
        e->rotateSpeed = 720;
        e->pathingSpeed = 3;
        e->pathingInterval = 0.5f;
        return e;
    }
    Enemy* Start(Enemy* e) {
        e->InitializeAI();
        manager->AddActiveEnemy(e);
        return e;
    }
    void Run(double seconds) { engine.RunFor(seconds); }

    Engine engine;
    LevelManager* level = nullptr;
    Player* player = nullptr;
    EnemyManager* manager = nullptr;
};

}  // namespace hf::game::test
