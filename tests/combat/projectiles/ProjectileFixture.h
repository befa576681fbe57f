/*
 * Builds a fresh combat world for each test and takes it down again. SetUp clears the static
 * instance pointers, starts an Engine with a fixed random seed, loads the projectile content and
 * builds the bullet manager from it, then adds a wallet and a level that point at members of the
 * fixture. The helpers create objects in that running world, so they work only between SetUp and
 * TearDown. A test places its targets, fires, moves time on with Steps or RunSeconds, and then
 * reads the results.
 */
#pragma once
// A small combat world: the projectile pools built from the game's own projectiles.json, a wallet,
// level flow with a current stage, the wallet's weapon, and helpers that place a soldier, enemies
// and walls for bullets to hit.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "combat/enemy/Enemy.h"
#include "combat/enemy/EnemyCollider.h"
#include "combat/enemy/EnemyManager.h"
#include "combat/projectiles/Bullet.h"
#include "combat/projectiles/BulletManager.h"
#include "combat/projectiles/Explosion.h"
#include "content/projectiles/ProjectileContent.h"
#include "content/projectiles/ProjectileTemplates.h"
#include "economy/GameData.h"
#include "economy/Player.h"
#include "level/LevelManager.h"
#include "level/soldier/PlayerController.h"
#include "lifecycle/Const.h"
#include "lifecycle/LevelContent.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace hf::game::test {

// The stream is not checked: a file that cannot be opened hands the loader an empty text. Problems
// fail the test without ending it, and the content is returned either way.
inline ProjectileContent GameProjectiles() {
    std::ifstream in(std::string(HOLDFIRE_ASSETS_DIR) + "/projectiles.json");
    std::ostringstream s;
    s << in.rdbuf();
    ProjectileContent content;
    std::vector<std::string> problems;
    LoadProjectileContent(s.str(), "projectiles.json", content, problems);
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
    return content;
}

class ProjectileTest : public ::testing::Test {
  protected:
    static constexpr int kEnemyDamage = 7;
    static constexpr float kWeaponDamage = 10;

    // These pointers are static, so they outlive one test's world. They are nulled both before a
    // world is built and after it is gone, and no test starts with another test's managers.
    static void ForgetManagers() {
        BulletManager::instance = nullptr;
        Player::instance = nullptr;
        LevelManager::instance = nullptr;
        PlayerController::instance = nullptr;
        EnemyManager::instance = nullptr;
    }

    void SetUp() override {
        ForgetManagers();
        engine = std::make_unique<Engine>();
        Random::InitState(1234);
        Log::ClearCapture();
        content = GameProjectiles();
        RegisterProjectileTemplatesFrom(content);
        BuildBulletManager(content);
        // The pointer was nulled at the top of SetUp, so what is found here was set while this
        // world was being built.
        manager = BulletManager::instance;

        // Combat reads the wallet's weapon stats; there is no upgrade screen in this world.
        Player* wallet = GameObject::Create("Wallet")->AddComponent<Player>();
        // One weapon with default values except its damage. The wallet keeps the address of this
        // vector, so the vector must live as long as the wallet does.
        weapons.assign(1, WeaponData{});
        weapons.front().damage = kWeaponDamage;
        wallet->weaponList = &weapons;
        wallet->RefreshWeaponStats();
        // Read back after the refresh, so tests compare with the damage the wallet worked out and
        // not with the constant put in.
        weaponDamage = wallet->weaponStats.damage;
        level = GameObject::Create("Level")->AddComponent<LevelManager>();
        stage.enemyDamage = kEnemyDamage;
        level->currentLevelData = &stage;
    }

    void TearDown() override {
        // The world goes first, while the weapon list and the stage it points at still exist. Left
        // to the destructor, engine would go last, because members are destroyed in reverse order
        // of declaration.
        engine.reset();
        Templates::Clear();
        ForgetManagers();
    }

    // Each step is 0.02 s, so Steps(50) covers one second.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine->Step(0.02f);
    }
    void RunSeconds(double s) { engine->RunFor(s); }

    // A point to fire from, facing +z unless told otherwise.
    Transform* Muzzle(const Vec3& pos, const Vec3& euler = {0, 0, 0}) {
        GameObject* g = GameObject::Create("gunPoint");
        g->transform.SetPosition(pos);
        g->transform.SetEulerAngles(euler);
        return &g->transform;
    }

    // Fired as a shooter does: spawn, say who fired, enable the collider.
    Bullet* Fire(int type, const std::string& shotBy, const Vec3& from, const Vec3& dir,
                 Transform* target = nullptr) {
        // The muzzle keeps its default rotation whatever dir is; the direction reaches the bullet
        // only through dir. The result may be null, so callers must check it.
        Bullet* b = manager->SpawnBullet(type, Muzzle(from), target, dir);
        if (b == nullptr) return nullptr;
        b->shotBy = shotBy;
        if (b->thisCollider != nullptr) b->thisCollider->SetEnabled(true);
        return b;
    }

    GameObject* Wall(const Vec3& pos, std::string_view tag = Const::TAG_UNTAGGED) {
        GameObject* g = GameObject::Create("wall");
        g->tag = std::string(tag);
        g->transform.SetPosition(pos);
        // The thin side lies along z, so a bullet flying along z meets the broad 2 by 2 face.
        g->AddComponent<BoxCollider>()->size = {2, 2, 0.2f};
        return g;
    }

    // An enemy whose own object carries its body collider and its hit box marker.
    Enemy* MakeEnemy(const Vec3& pos, float health = 1000) {
        GameObject* g = GameObject::Create("enemy");
        g->tag = std::string(Const::TAG_ENEMY);
        g->layer = 10;
        g->transform.SetPosition(pos);
        auto* col = g->AddComponent<CapsuleCollider>();
        col->radius = 0.4f;
        col->height = 1.8f;
        auto* enemy = g->AddComponent<Enemy>();
        enemy->myCol = col;
        // Both values are the same, so the enemy starts at full health.
        enemy->health = health;
        enemy->maxHealth = health;
        g->AddComponent<EnemyCollider>()->enemyScript = enemy;
        return enemy;
    }

    PlayerController* MakeSoldier(const Vec3& pos, int health = 100) {
        GameObject* g = GameObject::Create("soldier");
        g->tag = std::string(Const::TAG_PLAYER);
        g->transform.SetPosition(pos);
        g->AddComponent<BoxCollider>()->size = {1, 2, 0.4f};
        auto* pc = g->AddComponent<PlayerController>();
        pc->health = health;
        return pc;
    }

    // Adds up the decals switched on across every pool; pooled ones that are switched off do not
    // count.
    int ActiveDecals() const {
        int n = 0;
        for (const auto& d : manager->allDecal) {
            for (GameObject* g : d.decalPool) n += g->activeSelf() ? 1 : 0;
        }
        return n;
    }

    // The value the shared random source will give next, without using it up.
    static float NextRandom() {
        // This is a copy with the same state, so drawing from it leaves the shared source where it
        // was. The forecast holds only until something else draws from the shared source.
        RandomSource peek = Random::Shared();
        return peek.Value();
    }

    std::unique_ptr<Engine> engine;
    ProjectileContent content;
    BulletManager* manager = nullptr;
    LevelManager* level = nullptr;
    LevelSequence stage;
    std::vector<WeaponData> weapons;
    float weaponDamage = 0;
};

}  // namespace hf::game::test
