/*
 * Exercises a single member: how a shot travels from animation trigger through the clip's bullet
 * event to a pooled bullet, how the held gun selects the animation layer, and how triggers, dances
 * and turning behave. Most tests create the member straight from its template and equip it through
 * the weapon manager; the soldier's test goes through the full game start instead. Tests that
 * depend on the animator or on turning run a few engine frames before checking, while direct calls
 * to Shoot and DualShoot are checked at once, before anything has moved.
 */
#include <cmath>

#include "level/LevelManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "squad/SquadFixture.h"

namespace hf::game::test {
namespace {

using SquadMemberTest = SquadFixture;

// A squad member as the game makes one, active at the world origin facing +z.
SquadMember* MakeMember(int character) {
    // Made outside the manager's pool, so these tests need no roster. An unknown name gives a null
    // result instead of a crash here.
    GameObject* go = Instantiate("squad_" + std::to_string(character));
    return go ? go->GetComponent<SquadMember>() : nullptr;
}

TEST_F(SquadMemberTest, BulletEventOfTheShootingClipFiresAtTheFirstEnemy) {
    BulletManager* bm = BuildBullets();
    WeaponManager* wm = BuildWeapons();
    LevelManager* lm = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    // Starts as false so that the change made by the first shot can be seen.
    lm->enemyOpenFire = false;
    Enemy* enemy = AddEnemy({0, 0, 12});
    SquadMember* m = MakeMember(1);
    ASSERT_NE(m, nullptr);
    wm->EquipWeapon(0, m);
    ASSERT_NE(m->equippedWeapon, nullptr);

    m->TriggerAnim("SHOOT");
    // Shoot is never called here; the bullet must come from the event in the clip. Only the first
    // bullet is examined, so further shots within these frames do no harm.
    engine.RunFrames(4);  // the clip's bullet event comes 0.02 s into the shot

    std::vector<Bullet*> shot = ActiveBullets(*bm);
    ASSERT_FALSE(shot.empty());
    Bullet* b = shot.front();
    EXPECT_EQ(b->shotBy, "Squad");
    // Weapon 0 carries impact sound 40 + 0.
    EXPECT_EQ(b->impactSFXId, 40);
    EXPECT_EQ(b->decalType, static_cast<std::int32_t>(DecalType::Decal_0));
    EXPECT_NEAR(glm::length(b->travelDir), 1, 1e-4f);
    const Vec3 toEnemy =
        glm::normalize(enemy->hitbox->position() - m->equippedWeapon->gunPoint->position());
    // A dot product above 0.99 allows roughly 8 degrees between the two directions, which leaves
    // room for spread.
    EXPECT_GT(glm::dot(b->travelDir, toEnemy), 0.99f);
    EXPECT_TRUE(lm->enemyOpenFire);  // the first shot lets the enemies shoot back
    EXPECT_FALSE(bm->allMuzzle[0].muzzlePool.empty());
}

// Character 3 becomes the playing member through the game start, so the shot is expected to carry
// the label "Player" where a plain squad member's carries "Squad".
TEST_F(SquadMemberTest, TheSoldiersBulletEventFiresThroughThePlayerAsPlayer) {
    BulletManager* bm = BuildBullets();
    BuildWeapons();
    SquadManager* sm = BuildRoster();
    PlayerController* pc = BuildSoldier();
    Player* player = GameObject::Create("Player")->AddComponent<Player>();
    player->equippedCharacterIndex = 3;
    player->equippedWeaponIndex = 2;
    AddEnemy({0, 0, 15});
    sm->Instance_onGameStartEvent();
    SquadMember* soldier = pc->playingMember;
    ASSERT_EQ(soldier, sm->squadPool[3].member);

    soldier->TriggerAnim("SHOOT");
    engine.RunFrames(4);

    std::vector<Bullet*> shot = ActiveBullets(*bm);
    ASSERT_FALSE(shot.empty());
    EXPECT_EQ(shot[0]->shotBy, "Player");
    // Half a unit of tolerance, because the bullet and the animated gun can both move during the
    // frames after the shot.
    EXPECT_NEAR(glm::distance(shot[0]->transform->position(),
                              soldier->equippedWeapon->gunPoint->position()),
                0, 0.5f);
}

TEST_F(SquadMemberTest, DualShootLeavesTheOffHandGunWithoutSpreadOrOpeningFire) {
    BulletManager* bm = BuildBullets();
    WeaponManager* wm = BuildWeapons();
    LevelManager* lm = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    lm->enemyOpenFire = false;
    // Placed off to the side, so a bullet simply sent straight ahead would miss the expected
    // direction.
    Enemy* enemy = AddEnemy({-3, 0, 10});
    SquadMember* m = MakeMember(4);
    // The bullet's shotBy is expected to follow this tag.
    m->gameObject->tag = "Player";
    wm->EquipWeapon(kWeapons - 1, m);  // the dual-wield pair
    ASSERT_NE(m->equippedOffHandWeapon, nullptr);
    m->equippedOffHandWeapon->impactSfxId = 99;  // sounds and kinds still come from the main gun

    // Called directly with no frame run afterwards, so the gun point is still where the bullet
    // left it and the checks below can be tight to 1e-4.
    m->DualShoot();

    std::vector<Bullet*> shot = ActiveBullets(*bm);
    ASSERT_EQ(shot.size(), 1u);
    Transform* offPoint = m->equippedOffHandWeapon->gunPoint;
    const Vec3 exact = glm::normalize(enemy->hitbox->position() - offPoint->position());
    EXPECT_NEAR(glm::distance(shot[0]->travelDir, exact), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(shot[0]->transform->position(), offPoint->position()), 0, 1e-4f);
    EXPECT_EQ(shot[0]->shotBy, "Player");
    // The main gun is model 3, so the expected sound is 40 + 3 = 43 and not the 99 set on the
    // off-hand gun.
    EXPECT_EQ(shot[0]->impactSFXId, 40 + kWeapons - 1);
    EXPECT_FALSE(lm->enemyOpenFire);
}

// No enemy is added, so there is no position to aim at, yet the bullet still needs a usable
// direction.
TEST_F(SquadMemberTest, ShootingWithNoEnemyLeftSendsTheBulletDownTheBarrel) {
    BulletManager* bm = BuildBullets();
    WeaponManager* wm = BuildWeapons();
    SquadMember* m = MakeMember(0);
    wm->EquipWeapon(0, m);
    m->Shoot();
    std::vector<Bullet*> shot = ActiveBullets(*bm);
    ASSERT_EQ(shot.size(), 1u);
    EXPECT_EQ(shot[0]->target, nullptr);
    // Normalising a zero-length vector yields NaN, which would leave the bullet without a valid
    // course.
    EXPECT_FALSE(std::isnan(shot[0]->travelDir.x));
    EXPECT_NEAR(glm::length(shot[0]->travelDir), 1, 1e-4f);

    // Without a weapon nothing is fired and the refusal is logged.
    SquadMember* bare = MakeMember(2);
    bare->Shoot();
    bare->DualShoot();
    // Still one: the first member's bullet is in flight and the two unarmed calls added none.
    EXPECT_EQ(ActiveBullets(*bm).size(), 1u);
}

TEST_F(SquadMemberTest, TheWeaponsLayerTakesFullWeightAndOnlyTheRifleLayerSetsItsSpeed) {
    // Seven layers, as a controller whose rifle pose is layer 6.
    std::string text = R"({"parameters": [{"name": "RifleFireSpeed", "type": "float",
                           "default": 1}], "layers": [)";
    // Every layer starts at weight 1, so the zeros expected later can only come from
    // ActiveAnimLayer lowering the others. The comma goes before each layer but the first to keep
    // the JSON valid.
    for (int i = 0; i < 7; ++i) {
        text += std::string(i ? "," : "") + R"({"name": "L)" + std::to_string(i) +
                R"(", "weight": 1, "states": [{"name": "S"}]})";
    }
    text += "]}";
    std::vector<std::string> errors;
    auto ctrl = AnimatorController::Parse(text, "seven.json", errors);
    ASSERT_TRUE(ctrl) << errors.front();

    struct Case {
        std::int32_t layer;
        float expectSpeed;
    };
    // A speed of 1 is the parameter's default and means it was left alone; only layer 6 passes on
    // the gun's 4.5. Layer 0 selects no upper layer, so layers 1 to 6 all end at zero.
    const Case cases[] = {{1, 1}, {3, 1}, {6, 4.5f}, {0, 1}};
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create("Body");
        Animator* anim = go->AddComponent<Animator>();
        anim->SetController(ctrl);
        // This body does not come from a squad template, so its animator is attached by hand.
        SquadMember* m = go->AddComponent<SquadMember>();
        m->anim = anim;
        WeaponObject* w = GameObject::Create("Gun")->AddComponent<WeaponObject>();
        w->weponAnimLayerIndex = c.layer;
        w->rifleAltSpeed = 4.5f;

        m->ActiveAnimLayer(w);
        for (int i = 1; i < 7; ++i) {
            EXPECT_FLOAT_EQ(anim->GetLayerWeight(i), i == c.layer ? 1.0f : 0.0f)
                << "weapon layer " << c.layer << ", layer " << i;
        }
        EXPECT_FLOAT_EQ(anim->GetFloat("RifleFireSpeed"), c.expectSpeed) << c.layer;
    }
}

// No frame runs in this test, so a set trigger stays readable through GetBool and is not consumed
// by a transition.
TEST_F(SquadMemberTest, TriggersClearThePreviousNameBeforeSettingTheNext) {
    SquadMember* m = MakeMember(0);
    m->TriggerAnim("AIM");
    m->TriggerAnim("RUN");
    EXPECT_FALSE(m->anim->GetBool("AIM"));
    EXPECT_TRUE(m->anim->GetBool("RUN"));
    EXPECT_EQ(m->lastAnimString, "RUN");

    // A member whose gun has no animator ignores weapon triggers.
    m->TriggerWeaponAnim("SHOOT");
    EXPECT_TRUE(m->lastWpnAnimString.empty());

    GameObject* gunGo = GameObject::Create("Gun");
    WeaponObject* gun = gunGo->AddComponent<WeaponObject>();
    Animator* gunAnim = gunGo->AddComponent<Animator>();
    // The gun gets the humanoid controller so that its animator knows the same trigger names as
    // the body.
    gunAnim->SetController(AnimatorController::LoadAsset("humanoid_controller.json"));
    gun->weaponAnim = gunAnim;
    m->equippedWeapon = gun;

    // Set directly on the body, bypassing TriggerAnim, so lastAnimString stays "RUN" and only the
    // weapon path can clear it.
    m->anim->SetTrigger("SHOOT");
    m->TriggerWeaponAnim("SHOOT");
    EXPECT_TRUE(gunAnim->GetBool("SHOOT"));
    m->TriggerWeaponAnim("IDLE");
    EXPECT_TRUE(gunAnim->GetBool("IDLE"));
    // The previous weapon trigger is cleared on the body, whose poses share the names.
    EXPECT_FALSE(m->anim->GetBool("SHOOT"));
    EXPECT_EQ(m->lastWpnAnimString, "IDLE");
}

TEST_F(SquadMemberTest, EachCharacterDancesItsOwnDance) {
    // The five triggers lead to three states: characters 0 and 3 share SniperDance, 1 and 2 share
    // SealDance, and 4 has DoggeDance alone. The remembered name is the trigger, not the state.
    const char* states[] = {"SniperDance", "SealDance", "SealDance", "SniperDance", "DoggeDance"};
    const char* triggers[] = {"BuckyDance", "LisaDance", "SealDance", "GhilieDance", "DoggeDance"};
    for (int i = 0; i < kCharacters; ++i) {
        SquadMember* m = MakeMember(i);
        m->Dance();
        EXPECT_EQ(m->lastAnimString, triggers[i]);
        engine.RunFrames(30);
        EXPECT_EQ(m->anim->GetCurrentStateName(0), states[i]) << triggers[i];
    }
}

TEST_F(SquadMemberTest, TurningFacesThePointFlatOrReturnsToTheParentsFacing) {
    GameObject* parent = GameObject::Create("Spawn");
    parent->transform.SetEulerAngles({0, 90, 0});
    SquadMember* m = MakeMember(1);
    // Passing false keeps the local pose, so the member takes over the parent's 90 degree turn and
    // has to rotate to face +z.
    m->transform->SetParent(&parent->transform, false);

    // Seen from the origin, the flat direction is (0, 0, 10), so forward.z should reach 1. With
    // the height kept it would be 10 / sqrt(725), about 0.37.
    m->RotateTowards({0, 25, 10});
    engine.RunFrames(2);
    const Vec3 f = m->transform->forward();
    EXPECT_NEAR(f.y, 0, 1e-4f);  // height is ignored
    EXPECT_NEAR(f.z, 1, 1e-3f);

    // The zero point offers no direction from where the member stands, and the expected result is
    // the parent's facing.
    m->RotateTowards({0, 0, 0});
    engine.RunFrames(2);
    EXPECT_NEAR(glm::distance(m->transform->forward(), parent->transform.forward()), 0, 1e-3f);
}

}  // namespace
}  // namespace hf::game::test
