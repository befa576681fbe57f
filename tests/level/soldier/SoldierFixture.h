#pragma once
// A small stage around the real soldier objects: the first scene's player objects, level flow,
// the wallet and an enemy manager with one living enemy, and three points placed by hand
// (start 10 units behind cover, the shooting point 3 units to the right of it).
#include <gtest/gtest.h>

#include <vector>

#include "combat/enemy/Enemy.h"
#include "combat/enemy/EnemyManager.h"
#include "content/GameParts.h"
#include "economy/Player.h"
#include "level/LevelManager.h"
#include "level/soldier/BulletCamera.h"
#include "level/soldier/GameCamera.h"
#include "level/soldier/InputController.h"
#include "level/soldier/PlayerController.h"
#include "lifecycle/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "squad/SquadMember.h"

namespace hf::game::testing {

class SoldierTest : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        Screen::SetSize(540, 960);
        Input::Reset();
        Log::ClearCapture();
        Time::SetTimeScale(1);
        GameObject* gmObject = GameObject::Create("GameManager");
        game = gmObject->AddComponent<GameManager>();
        // Only its tuning and camera slots are wanted here, not the whole start-up.
        game->SetEnabled(false);
        level = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        wallet = GameObject::Create("Player")->AddComponent<Player>();
        enemies = GameObject::Create("EnemyManager")->AddComponent<EnemyManager>();
        GameObject* enemyObject = GameObject::Create("Enemy");
        enemyObject->transform.SetPosition({0, 0, 20});
        enemy = enemyObject->AddComponent<Enemy>();
        enemies->activeEnemies.push_back(enemy);

        BuildPlayerObjects();
        soldier = PlayerController::instance;
        input = soldier->inputController;
        soldier->transitionSpeed = 6;
        start = Point("Start", {0, 0, -10});
        hide = Point("Hide", {0, 0, 0});
        shoot = Point("Shoot", {3, 0, 0});
        soldier->assignedHidePoint = hide;
        soldier->assignedShootPoint = shoot;
        soldier->transform->SetPosition(hide->position());
        soldier->onPositionTransition.Add([this](bool out) { (out ? movesOut : movesBack) += 1; });
        engine.Step(kFrame);  // Awake and Start of everything
    }
    void TearDown() override {
        Input::Reset();
        Time::SetTimeScale(1);
    }

    Transform* Point(const char* name, Vec3 at) {
        GameObject* o = GameObject::Create(name);
        o->transform.SetPosition(at);
        return &o->transform;
    }
    void RunFor(float seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) engine.Step(kFrame);
    }
    // A character without clips as the soldier's body: its last trigger tells what he was asked.
    SquadMember* AddBody() {
        GameObject* o = GameObject::Create("Body", soldier->playingMemberSpawnPoint);
        SquadMember* body = o->AddComponent<SquadMember>();
        body->anim = o->AddComponent<Animator>();
        body->playerControlled = true;
        soldier->playingMember = body;
        return body;
    }
    Vec3 Pos() const { return soldier->transform->position(); }

    // Declared before the engine: handlers that run while it shuts down may still count here.
    int movesOut = 0;
    int movesBack = 0;
    Engine engine;
    GameManager* game = nullptr;
    LevelManager* level = nullptr;
    Player* wallet = nullptr;
    EnemyManager* enemies = nullptr;
    Enemy* enemy = nullptr;
    PlayerController* soldier = nullptr;
    InputController* input = nullptr;
    Transform* start = nullptr;
    Transform* hide = nullptr;
    Transform* shoot = nullptr;
};

inline void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace hf::game::testing
