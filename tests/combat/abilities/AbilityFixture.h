#pragma once
// The combat world of the projectile tests plus the ability manager with the game's grenade,
// rocket and sniper effects, and one character rule of every class an ability reads, as the wallet
// holds them.
#include <memory>
#include <vector>

#include "combat/abilities/AbilityManager.h"
#include "combat/abilities/Grenade.h"
#include "combat/abilities/Rocket.h"
#include "combat/projectiles/ProjectileFixture.h"
#include "content/squad/AbilityTemplates.h"
#include "economy/UpgradeClasses.h"

namespace hf::game::test {

class AbilityTest : public ProjectileTest {
  protected:
    void SetUp() override {
        AbilityManager::instance = nullptr;
        ProjectileTest::SetUp();
        RegisterAbilityTemplates();
        abilities = BuildAbilityManager();
        ASSERT_NE(abilities, nullptr);
        // Character order of the game: weapon damage, double shot, critical chance, discount.
        Player::instance->characterRules = {&damageRule, &doubleShotRule, &criticalRule,
                                            &discountRule};
    }
    void TearDown() override {
        ProjectileTest::TearDown();
        AbilityManager::instance = nullptr;
    }
    // Every active enemy of the stage list, for the rules that walk it.
    Enemy* ActiveEnemy(const Vec3& pos, float health = 1000) {
        if (!EnemyManager::instance) {
            GameObject::Create("EnemyManager")->AddComponent<EnemyManager>();
        }
        Enemy* e = MakeEnemy(pos, health);
        e->SetEnabled(false);  // its behaviour is not under test
        EnemyManager::instance->activeEnemies.push_back(e);
        return e;
    }

    // An active enemy with `boxes` hit boxes around its chest, as the game's ragdoll parts are.
    Enemy* BoxedEnemy(const Vec3& pos, int boxes) {
        Enemy* e = ActiveEnemy(pos);
        for (int i = 0; i < boxes; ++i) {
            GameObject* part = GameObject::Create("part", e->transform);
            part->tag = std::string(Const::TAG_ENEMY);
            part->layer = e->gameObject->layer;
            part->transform.SetLocalPosition({0, 0.8f + 0.08f * static_cast<float>(i), 0});
            part->AddComponent<BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
            part->AddComponent<EnemyCollider>()->enemyScript = e;
        }
        return e;
    }

    AbilityManager* abilities = nullptr;
    WeaponDamageUpgradeClass damageRule;
    DoubleShotUpgradeClass doubleShotRule;
    CriticalChanceUpgradeClass criticalRule;
    WeaponDiscountClass discountRule;
};

}  // namespace hf::game::test
