/*
 * Checks the roster's life from start-up to the end of an assist: the pool is filled once, game
 * start takes the equipped character, weapons and usage lists from the player and the save, and
 * members then move between the pool and the stage without being created anew. The tests set the
 * player, save and assist state by hand, call the manager directly and read the public fields it
 * leaves behind. Whatever game start reads must be in place before Instance_onGameStartEvent is
 * called.
 */
#include <algorithm>
#include <set>

#include "lifecycle/DataManager.h"
#include "lifecycle/SaveDataJson.h"
#include "platform/anim/Animator.h"
#include "squad/SquadFixture.h"

namespace hf::game::test {
namespace {

using SquadManagerTest = SquadFixture;

// Counts members below the given parents, inactive ones included, since pooled members are
// switched off. The parents must not lie inside one another, or a member would be counted twice.
int CountMembers(const std::initializer_list<Transform*> parents) {
    int n = 0;
    for (Transform* p : parents) {
        std::vector<SquadMember*> found;
        p->gameObject->GetComponentsInChildren(found, true);
        n += static_cast<int>(found.size());
    }
    return n;
}

// A pool slot's position is its character index, which the other tests rely on when they pick
// squadPool[i].
TEST_F(SquadManagerTest, PoolHoldsOneInactiveMemberPerCharacterAndIsBuiltOnce) {
    SquadManager* sm = BuildRoster();
    sm->Initialize();  // a second start-up must not double the roster
    ASSERT_EQ(sm->squadPool.size(), static_cast<std::size_t>(kCharacters));
    std::set<SquadMember*> distinct;
    // Each character's ability is the one its card describes: gold, weapon damage, double shot,
    // critical chance, weapon discount.
    const AbilityType abilities[] = {AbilityType::Main, AbilityType::Grenade, AbilityType::Spray,
                                     AbilityType::LaserBeam, AbilityType::Barrage};
    const DanceType dances[] = {DanceType::BuckyDance, DanceType::LisaDance, DanceType::SealDance,
                                DanceType::GhilieDance, DanceType::DoggeDance};
    for (int i = 0; i < kCharacters; ++i) {
        SquadMember* m = sm->squadPool[static_cast<std::size_t>(i)].member;
        // Fatal, because the lines below dereference the member.
        ASSERT_NE(m, nullptr) << i;
        distinct.insert(m);
        EXPECT_FALSE(m->gameObject->activeSelf()) << i;
        EXPECT_EQ(m->gameObject->tag, "Squad") << i;
        EXPECT_FALSE(m->playerControlled) << i;
        EXPECT_EQ(m->transform->parent(), sm->squadPoolParent) << i;
        EXPECT_EQ(m->abilityType, abilities[i]) << i;
        EXPECT_EQ(m->danceType, dances[i]) << i;
        ASSERT_NE(m->rightHand, nullptr) << i;
        ASSERT_NE(m->leftHand, nullptr) << i;
        EXPECT_NE(m->rightHand, m->leftHand) << i;
    }
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kCharacters));
    // The pool's size alone would miss stray members, for example a second set created under the
    // parent by the repeated Initialize, so the hierarchy is counted too.
    EXPECT_EQ(CountMembers({sm->squadPoolParent}), kCharacters);
}

// Spawns character 1, then 3, then 1 again. Each spawn has to send the outgoing member back to the
// pool with its tag, active state and control flag undone, or two members would act as the
// soldier.
TEST_F(SquadManagerTest, SpawningSwapsTheSoldierAndReusesThePooledMembers) {
    SquadManager* sm = BuildRoster();
    PlayerController* pc = BuildSoldier();
    Transform* spawn = pc->playingMemberSpawnPoint;
    SquadMember* first = sm->squadPool[1].member;
    SquadMember* second = sm->squadPool[3].member;

    sm->SpawnSquadMember(1, spawn);
    EXPECT_EQ(first->transform->parent(), spawn);
    EXPECT_TRUE(first->gameObject->activeSelf());
    EXPECT_EQ(first->gameObject->tag, "Player");
    EXPECT_TRUE(first->playerControlled);
    EXPECT_EQ(pc->playingMember, first);
    EXPECT_NEAR(glm::distance(first->transform->position(), spawn->position()), 0, 1e-5f);

    first->transform->SetLocalPosition({1, 0, 1});  // a later spawn resets the placement
    sm->SpawnSquadMember(3, spawn);
    EXPECT_EQ(first->transform->parent(), sm->squadPoolParent);
    EXPECT_FALSE(first->gameObject->activeSelf());
    EXPECT_EQ(first->gameObject->tag, "Squad");
    EXPECT_FALSE(first->playerControlled);
    EXPECT_EQ(second->transform->parent(), spawn);
    EXPECT_EQ(pc->playingMember, second);

    sm->SpawnSquadMember(1, spawn);
    // The offset of (1, 0, 1) given before the member went back must not survive its stay in the
    // pool.
    EXPECT_EQ(first->transform->localPosition(), Vec3(0, 0, 0));
    EXPECT_EQ(spawn->childCount(), 1);
    // One member at the spawn point plus four in the pool still makes five, so the return of
    // character 1 reused its object.
    EXPECT_EQ(CountMembers({sm->squadPoolParent, spawn}), kCharacters);
}

TEST_F(SquadManagerTest, GameStartPutsTheEquippedCharacterAtTheSpawnPointWithTheEquippedWeapon) {
    SquadManager* sm = BuildRoster();
    PlayerController* pc = BuildSoldier();
    // The weapon manager has to exist before the event, because game start is when the guns are
    // handed out.
    BuildWeapons();
    Player* player = GameObject::Create("Player")->AddComponent<Player>();
    player->equippedCharacterIndex = 2;
    player->equippedWeaponIndex = 1;
    // Differs from the player's weapon 1, so handing the player's gun to the whole squad would
    // fail the checks at the end.
    sm->squadPool[0].member->originalWeaponIndex = 2;

    sm->Instance_onGameStartEvent();

    SquadMember* soldier = sm->squadPool[2].member;
    EXPECT_EQ(pc->playingMember, soldier);
    EXPECT_EQ(soldier->transform->parent(), pc->playingMemberSpawnPoint);
    ASSERT_NE(soldier->equippedWeapon, nullptr);
    EXPECT_EQ(soldier->equippedWeapon->weaponId, 1);
    EXPECT_TRUE(soldier->equippedWeapon->transform->IsChildOf(soldier->rightHand));
    EXPECT_FLOAT_EQ(soldier->anim->GetLayerWeight(1), 1);  // weapon 1 poses on layer 1
    EXPECT_FLOAT_EQ(soldier->anim->GetLayerWeight(2), 0);

    // The others carry their own weapons, in their own pose.
    SquadMember* other = sm->squadPool[0].member;
    ASSERT_NE(other->equippedWeapon, nullptr);
    EXPECT_EQ(other->equippedWeapon->weaponId, 2);
    // Gun model 2 poses on layer 2, while the soldier's layer 1 stays at zero on this body: the
    // weights belong to each member's own animator.
    EXPECT_FLOAT_EQ(other->anim->GetLayerWeight(2), 1);
    EXPECT_FLOAT_EQ(other->anim->GetLayerWeight(1), 0);
}

// Two lists are involved: usedSquadList is the current one and tempUsedList the pending copy that
// SaveSquadUsage writes over it. The order {3, 1} is deliberately unsorted, so the lists must keep
// the save's order.
TEST_F(SquadManagerTest, UsedSquadListsComeFromTheSaveAndFollowSaveAndClear) {
    SaveData saved;
    saved.levelData.usedSquadIndex = {3, 1};
    // Through the file's own text, as a real start-up reads it.
    JsonErrors errors("PlayerSave");
    std::optional<SaveData> read = SaveDataFromJson(SaveDataToJson(saved), errors);
    ASSERT_TRUE(read.has_value());
    DataManager* dm = GameObject::Create("DataManager")->AddComponent<DataManager>();
    dm->currentSaveData = *read;

    SquadManager* sm = BuildRoster();
    BuildSoldier();
    sm->Instance_onGameStartEvent();
    EXPECT_EQ(sm->usedSquadList, (std::vector<std::int32_t>{3, 1}));
    EXPECT_EQ(sm->tempUsedList, (std::vector<std::int32_t>{3, 1}));

    // Only the current list is emptied. The pending one still holds {3, 1}, which is what the next
    // call restores.
    sm->usedSquadList.clear();
    sm->SaveSquadUsage();  // every stage start writes the pending list back unchanged
    EXPECT_EQ(sm->usedSquadList, (std::vector<std::int32_t>{3, 1}));
    sm->ClearSquadUsage();
    EXPECT_TRUE(sm->usedSquadList.empty());
    EXPECT_TRUE(sm->tempUsedList.empty());
    // Clearing has to empty the pending list as well; otherwise this save would bring the old
    // indices back.
    sm->SaveSquadUsage();
    EXPECT_TRUE(sm->usedSquadList.empty());
}

// An equipped index out of range is clamped to the nearest valid one, while a bad entry in the
// used list is dropped and the rest keep their order. Each mended value logs one warning.
TEST_F(SquadManagerTest, ASaveWhoseCharacterIndicesDoNotFitIsMendedNotCrashed) {
    struct Case {
        std::int32_t equipped;
        std::vector<std::int32_t> used;
        std::int32_t expectEquipped;
        std::vector<std::int32_t> expectUsed;
        std::size_t warnings;
    };
    // With five characters, 9 becomes 4 and -3 becomes 0. From {0, 5, -1, 3, 99} three entries go,
    // leaving {0, 3} and three warnings. The last case mixes both: 5 is clamped to 4 and -2 is
    // dropped, giving two.
    const Case cases[] = {
        {2, {0, 4}, 2, {0, 4}, 0}, {9, {}, 4, {}, 1},
        {-3, {}, 0, {}, 1},        {1, {0, 5, -1, 3, 99}, 1, {0, 3}, 3},
        {5, {-2, 2}, 4, {2}, 2},
    };
    for (const Case& c : cases) {
        SaveData saved;
        saved.levelData.usedSquadIndex = c.used;
        saved.playerData.equippedCharacterIndex = c.equipped;
        DataManager* dm = GameObject::Create("DataManager")->AddComponent<DataManager>();
        dm->currentSaveData = saved;
        Player* player = GameObject::Create("Player")->AddComponent<Player>();
        player->equippedCharacterIndex = c.equipped;
        SquadManager* sm = BuildRoster();
        PlayerController* pc = BuildSoldier();
        // Cleared after the set-up, so that only warnings from the game start below are counted.
        Log::ClearCapture();

        sm->Instance_onGameStartEvent();

        EXPECT_EQ(player->equippedCharacterIndex, c.expectEquipped) << c.equipped;
        EXPECT_EQ(sm->usedSquadList, c.expectUsed) << c.equipped;
        EXPECT_EQ(pc->playingMember,
                  sm->squadPool[static_cast<std::size_t>(c.expectEquipped)].member);
        const auto warnings = std::count_if(
            Log::Lines().begin(), Log::Lines().end(),
            [](const LogLine& l) { return l.level == LogLevel::Warning && l.tag == "squad"; });
        EXPECT_EQ(static_cast<std::size_t>(warnings), c.warnings) << c.equipped;

        // The list's type is spelled out because the four pointers have different types and a bare
        // braced list could not be deduced.
        for (Component* owner : std::initializer_list<Component*>{sm, pc, player, dm}) {
            GameObject::Destroy(owner->gameObject);
        }
        // Lets a frame pass after the destroys, so the next case starts with its own managers and
        // save.
        engine.RunFrames(1);
    }
}

// Follows one member through the three ways an assist can go on: stopping it holds the member on
// stage, checking the squad makes a held member dance, and despawning sends it away.
TEST_F(SquadManagerTest, EndingAnAssistHoldsDancesOrSendsTheMemberAway) {
    SquadManager* sm = BuildRoster();
    // With nobody assisting each call is harmless, in any order.
    sm->StopAssistRoutine();
    sm->CheckSquad();
    sm->DespawnSquad();

    SquadMember* m = sm->squadPool[1].member;
    m->gameObject->SetActive(true);
    m->assisting = true;
    sm->currentAssistingMember = m;
    // The member is passed as a parameter, not captured: a coroutine keeps copies of its
    // parameters, whereas captures would die with the temporary lambda. The loop would run for as
    // long as assisting stays true, so the manager has to end it.
    sm->assistRoutine = StartRoutine(m, [](SquadMember* self) -> Routine {
        while (self->assisting) co_await NextFrame();
    }(m));
    ASSERT_TRUE(sm->assistRoutine.IsRunning());

    sm->StopAssistRoutine();
    EXPECT_FALSE(sm->assistRoutine.IsRunning());
    EXPECT_TRUE(m->hold);
    EXPECT_FALSE(m->assisting);
    EXPECT_EQ(sm->currentAssistingMember, m);  // held: still on stage

    sm->CheckSquad();
    engine.RunFrames(20);
    // Character 1 has the dance type LisaDance, but the controller plays it in the state named
    // SealDance. The frames before this give the animator time to get there.
    EXPECT_EQ(m->anim->GetCurrentStateName(0), "SealDance");

    // Despawning must also drop the hold flag and the manager's pointer, or the next assist would
    // begin with stale state.
    sm->DespawnSquad();
    EXPECT_FALSE(m->gameObject->activeSelf());
    EXPECT_FALSE(m->hold);
    EXPECT_EQ(sm->currentAssistingMember, nullptr);
}

}  // namespace
}  // namespace hf::game::test
