/*
 * Checks the pool that lends weapon models to squad members. Templates are registered first, then
 * the manager builds one hidden model from each. EquipWeapon gives back what the member holds
 * before it looks for a free model of the wanted gun, and makes a new one if none is free. The
 * pool's size is the main evidence: it grows from 2 to 3 for the second half of a pair and to 5
 * for a second holder, then stays there.
 */
#include <gtest/gtest.h>

#include <string>

#include "economy/weapons/WeaponManager.h"
#include "economy/weapons/WeaponObject.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "squad/SquadMember.h"

namespace hf::game {
namespace {

// Two guns: 0 a single pistol, 1 a dual-wield pair.
class WeaponManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int id = 0; id < 2; ++id) {
            // The template runs later, when a model is made, so id is captured by value; a
            // reference to the loop variable would dangle by then.
            Templates::Register("weapon_" + std::to_string(id), [id] {
                GameObject* go = GameObject::Create("weapon_" + std::to_string(id));
                auto* w = go->AddComponent<WeaponObject>();
                w->weaponId = id;
                w->dualWield = id == 1;
                w->weponAnimLayerIndex = 1;
                return go;
            });
        }
        manager = WeaponManager::Build();
        manager->Initialize();
    }
    // The fixture does not own the registrations, so they are cleared here instead of being left
    // for the next test.
    void TearDown() override { Templates::Clear(); }

    // Both hands have to be set before anything is equipped: the main model is parented to the
    // right hand and the second one of a pair to the left.
    SquadMember* Member(const char* name) {
        GameObject* body = GameObject::Create(name);
        auto* m = body->AddComponent<SquadMember>();
        m->rightHand = &GameObject::Create("rightHand", &body->transform)->transform;
        m->leftHand = &GameObject::Create("leftHand", &body->transform)->transform;
        return m;
    }

    Engine engine;
    WeaponManager* manager = nullptr;
};

TEST_F(WeaponManagerTest, PoolHoldsOneHiddenModelPerTemplate) {
    manager->Initialize();  // a second set-up adds nothing
    ASSERT_EQ(manager->weapons.size(), 2u);
    ASSERT_EQ(manager->weaponPool.size(), 2u);
    for (WeaponObject* m : manager->weaponPool) {
        EXPECT_FALSE(m->gameObject->activeSelf());
        EXPECT_EQ(m->transform->parent(), manager->weaponPoolParent);
    }
    EXPECT_EQ(manager->GetWeaponWithId(1), manager->weapons[1]);
    // An id that no template carries gives null, which callers have to expect.
    EXPECT_EQ(manager->GetWeaponWithId(7), nullptr);
}

TEST_F(WeaponManagerTest, SingleWeaponIsReusedAcrossEquips) {
    SquadMember* m = Member("soldier");
    manager->EquipWeapon(0, m);
    WeaponObject* first = m->equippedWeapon;
    ASSERT_EQ(first, manager->weaponPool[0]);
    EXPECT_TRUE(first->assigned);
    EXPECT_TRUE(first->gameObject->activeSelf());
    EXPECT_EQ(first->transform->parent(), m->rightHand);
    EXPECT_EQ(m->equippedOffHandWeapon, nullptr);
    // Each repeat frees the held model before the search, so the same one is found again.
    // Searching first would find it taken and grow the pool.
    for (int i = 0; i < 3; ++i) manager->EquipWeapon(0, m);
    EXPECT_EQ(m->equippedWeapon, first);
    EXPECT_EQ(manager->weaponPool.size(), 2u);
}

TEST_F(WeaponManagerTest, DualWieldMakesItsSecondCopyOnceAndReusesBoth) {
    SquadMember* m = Member("soldier");
    manager->EquipWeapon(1, m);
    ASSERT_NE(m->equippedWeapon, nullptr);
    ASSERT_NE(m->equippedOffHandWeapon, nullptr);
    // The main hand takes the model made at set-up; the off hand's copy did not exist yet, which
    // brings the pool from 2 to 3.
    EXPECT_EQ(m->equippedWeapon, manager->weaponPool[1]);
    EXPECT_EQ(m->equippedOffHandWeapon->transform->parent(), m->leftHand);
    EXPECT_TRUE(m->equippedOffHandWeapon->gameObject->activeSelf());
    ASSERT_EQ(manager->weaponPool.size(), 3u);
    WeaponObject* main = m->equippedWeapon;
    WeaponObject* off = m->equippedOffHandWeapon;

    manager->EquipWeapon(0, m);  // release both, hold the pistol
    EXPECT_FALSE(main->assigned);
    EXPECT_FALSE(off->gameObject->activeSelf());
    EXPECT_EQ(off->transform->parent(), manager->weaponPoolParent);
    EXPECT_EQ(m->equippedOffHandWeapon, nullptr);

    manager->EquipWeapon(1, m);
    // Each model returns to the hand it was in before, so the main and off-hand roles are not
    // swapped by the round trip through the pool.
    EXPECT_EQ(m->equippedWeapon, main);
    EXPECT_EQ(m->equippedOffHandWeapon, off);
    EXPECT_EQ(manager->weaponPool.size(), 3u);
}

TEST_F(WeaponManagerTest, SecondHolderOfTheSameGunGetsNewModels) {
    SquadMember* a = Member("a");
    SquadMember* b = Member("b");
    manager->EquipWeapon(1, a);
    manager->EquipWeapon(1, b);
    // Two models from set-up, one more for the first member's off hand, and two for the second
    // member, as both existing models of the pair are taken.
    ASSERT_EQ(manager->weaponPool.size(), 5u);
    EXPECT_NE(b->equippedWeapon, a->equippedWeapon);
    EXPECT_NE(b->equippedOffHandWeapon, a->equippedOffHandWeapon);
    EXPECT_EQ(b->equippedWeapon->transform->parent(), b->rightHand);
    EXPECT_EQ(b->equippedOffHandWeapon->transform->parent(), b->leftHand);
    EXPECT_TRUE(b->equippedWeapon->gameObject->activeSelf());
    EXPECT_TRUE(b->equippedOffHandWeapon->assigned);
    // Once released, both pairs are reused; nothing more is made.
    manager->EquipWeapon(0, a);
    manager->EquipWeapon(1, a);
    EXPECT_EQ(manager->weaponPool.size(), 5u);
}

TEST_F(WeaponManagerTest, UnknownWeaponLeavesTheHandsEmpty) {
    SquadMember* m = Member("soldier");
    manager->EquipWeapon(0, m);
    WeaponObject* pistol = m->equippedWeapon;
    // The pistol is released even though no weapon 42 exists, so the member ends up empty-handed
    // instead of keeping the old gun.
    manager->EquipWeapon(42, m);
    EXPECT_EQ(m->equippedWeapon, nullptr);
    EXPECT_FALSE(pistol->assigned);
    // The released model has also left the hand's transform; clearing the member's pointer alone
    // would keep it attached there.
    EXPECT_EQ(m->rightHand->childCount(), 0);
    EXPECT_EQ(manager->weaponPool.size(), 2u);
}

}  // namespace
}  // namespace hf::game
