/*
 * Gives each test a fresh engine and a filled template registry, then lets it build just the
 * managers it needs. SetUp registers the squad, gun, bullet and muzzle factories under string
 * names, and TearDown empties the registry again. The Build helpers create scene objects and hand
 * back raw pointers, so a test calls them in its own body, after SetUp. The managers are reached
 * through static instances, which BuildRoster and AddEnemy rely on.
 */
#pragma once
// A small headless stage for the squad: the real squad templates from assets/squad.json, test
// gun models and bullet pools, and the managers a member talks to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/enemy/Enemy.h"
#include "combat/enemy/EnemyManager.h"
#include "combat/projectiles/Bullet.h"
#include "combat/projectiles/BulletManager.h"
#include "content/GameContent.h"
#include "content/GameParts.h"
#include "economy/Player.h"
#include "economy/weapons/WeaponManager.h"
#include "economy/weapons/WeaponObject.h"
#include "level/soldier/PlayerController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "squad/SquadManager.h"
#include "squad/SquadMember.h"

namespace hf::game::test {

inline constexpr int kCharacters = 5;
inline constexpr int kWeapons = 4;

class SquadFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Templates::Clear();
        Log::ClearCapture();
        // Yields the ids squad_0 to squad_4, which have to be in content before
        // RegisterSquadTemplates is given it.
        for (int i = 0; i < kCharacters; ++i) {
            content.templates.entries.push_back({"squad_" + std::to_string(i), "character"});
        }
        RegisterSquadTemplates(content, problems);
        // A failure here returns from SetUp at once, so the gun, bullet and muzzle templates are
        // not registered. The message is evaluated only on failure, when problems has a front
        // element.
        ASSERT_TRUE(problems.empty()) << problems.front();
        RegisterTestWeapons();
        Templates::Register("test_bullet", [] {
            GameObject* go = GameObject::Create("Bullet");
            go->AddComponent<Bullet>();
            return go;
        });
        Templates::Register("test_muzzle", [] { return GameObject::Create("Muzzle"); });
    }
    void TearDown() override { Templates::Clear(); }

    // Gun model i: layer i (the first three poses of the humanoid controller, then the rifle
    // layer 6), the last one dual-wielded.
    static void RegisterTestWeapons() {
        for (int i = 0; i < kWeapons; ++i) {
            // The index is captured by value because the factory can run after the loop has ended.
            Templates::Register("weapon_" + std::to_string(i), [i] {
                GameObject* go = GameObject::Create("Gun" + std::to_string(i));
                WeaponObject* w = go->AddComponent<WeaponObject>();
                GameObject* point = GameObject::Create("GunPoint", &go->transform);
                point->transform.SetLocalPosition({0, 0, 0.3f});
                w->gunPoint = &point->transform;
                w->weponAnimLayerIndex = i < 3 ? i : 6;
                // The speeds run 2.5, 3.5, 4.5, 5.5 and the impact ids 40 to 43, so either value
                // tells which gun a test is holding.
                w->rifleAltSpeed = 2.5f + static_cast<float>(i);
                w->dualWield = i == kWeapons - 1;
                w->impactSfxId = 40 + i;
                w->decalType = DecalType::Decal_0;
                return go;
            });
        }
    }

    SquadManager* BuildRoster() {
        // Must come first: the instance read on the next line is used without a null check.
        BuildSquadManagers();
        SquadManager* sm = SquadManager::instance;
        sm->Initialize();
        return sm;
    }

    WeaponManager* BuildWeapons() {
        WeaponManager* wm = WeaponManager::Build();
        wm->Initialize();
        return wm;
    }

    BulletManager* BuildBullets() {
        GameObject* go = GameObject::Create("BulletManager");
        BulletManager* bm = go->AddComponent<BulletManager>();
        bm->bulletPoolPoint = &GameObject::Create("bullets", &go->transform)->transform;
        bm->muzzlePoolPoint = &GameObject::Create("muzzles", &go->transform)->transform;
        // The name must match the one registered in SetUp. This entry is also the one
        // ActiveBullets reads at index 0.
        bm->allBullet.push_back({0, "test_bullet", {}});
        bm->allMuzzle.push_back({0, "test_muzzle", {}, 0});
        return bm;
    }

    PlayerController* BuildSoldier() {
        GameObject* go = GameObject::Create("PlayerController");
        PlayerController* pc = go->AddComponent<PlayerController>();
        pc->playingMemberSpawnPoint = &GameObject::Create("SpawnPoint", &go->transform)->transform;
        pc->playingMemberSpawnPoint->SetPosition({2, 0, -3});
        return pc;
    }

    // An enemy standing at `at` whose hitbox is 1.2 above its feet. Its behaviour is switched
    // off: only its place in the active list matters here.
    Enemy* AddEnemy(const Vec3& at) {
        // The first enemy brings the manager with it and later ones share it; the push below
        // depends on the instance being set by then.
        if (!EnemyManager::instance)
            GameObject::Create("EnemyManager")->AddComponent<EnemyManager>();
        GameObject* go = GameObject::Create("Enemy");
        go->transform.SetPosition(at);
        Enemy* e = go->AddComponent<Enemy>();
        e->SetEnabled(false);
        GameObject* hit = GameObject::Create("Hitbox", &go->transform);
        // Local to the enemy, so one placed at {4, 0, 2} has its hitbox at {4, 1.2, 2}.
        hit->transform.SetLocalPosition({0, 1.2f, 0});
        e->hitbox = &hit->transform;
        EnemyManager::instance->activeEnemies.push_back(e);
        return e;
    }

    static std::vector<Bullet*> ActiveBullets(const BulletManager& bm) {
        std::vector<Bullet*> out;
        // Needs a manager from BuildBullets, since index 0 is read unchecked; a pool with nothing
        // active gives an empty list.
        for (Bullet* b : bm.allBullet[0].bulletPool) {
            if (b->gameObject->activeSelf()) out.push_back(b);
        }
        return out;
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    Engine engine;
    GameContent content;
    std::vector<std::string> problems;
};

}  // namespace hf::game::test
