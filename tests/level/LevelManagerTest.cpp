/*
 * Tests the level code's lookups on objects built by hand, with no map loaded and no frame run.
 * The level manager turns its level number and the player's endgame flag into a progress record,
 * and hands out the oldest priority target that is still active. The connector shows one set piece
 * out of its list and finds a set by its index field. Each test makes its Engine before it creates
 * a GameObject, and reads the result straight after the call.
 */
#include <gtest/gtest.h>

#include "economy/Player.h"
#include "level/LevelManager.h"
#include "level/LevelManagerConnector.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace hf::game {
namespace {

TEST(LevelManager, TheCurrentRecordFollowsTheEndgameFlagAndStaysInsideTheList) {
    Engine engine;
    LevelManager* lm = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    Player* player = GameObject::Create("Player")->AddComponent<Player>();
    lm->levelProgress = {{"A", 0, 2, 0, {1, 1}, 10}, {"B", 0, 2, 1, {2, 1}, 20}};
    lm->endGameLevelProgress = {{"Challenge", 0, 3, 0, {1, 1}, 50}};
    struct Case {
        int level;
        int endGame;
        const char* name;  // nullptr: no record
    };
    // The lists differ in length, so one number can be good in one and out of range in the other:
    // level 1 is B normally but has no record in the endgame, whose list holds one. Level -1
    // covers the lower bound.
    const Case cases[] = {{0, 0, "A"},      {1, 0, "B"},         {2, 0, nullptr},
                          {-1, 0, nullptr}, {0, 1, "Challenge"}, {1, 1, nullptr}};
    for (const Case& c : cases) {
        lm->currentLevel = c.level;
        player->EndGame(c.endGame);
        const LevelManager::LevelProgress* r = lm->CurrentLevelRecord();
        if (!c.name) {
            EXPECT_EQ(r, nullptr) << c.level << " " << c.endGame;
        } else {
            ASSERT_NE(r, nullptr) << c.level << " " << c.endGame;
            EXPECT_EQ(r->name, c.name);
        }
    }
}

TEST(LevelManagerConnector, ShowsOnlyTheChosenSetPieceAndFindsSetsByIndexField) {
    Engine engine;
    LevelManagerConnector* c =
        GameObject::Create("Connector")->AddComponent<LevelManagerConnector>();
    for (int i = 0; i < 3; ++i) {
        LevelSetData set;
        set.name = "set" + std::to_string(i);
        // The index field runs from 10 while positions run from 0, so looking up 12 gives set2
        // only if the field is compared, not the position.
        set.index = 10 + i;
        set.setPiece = GameObject::Create(set.name);
        c->levelSetData.push_back(set);
    }
    c->SetupSetPiece(1);
    EXPECT_FALSE(c->levelSetData[0].setPiece->activeSelf());
    EXPECT_TRUE(c->levelSetData[1].setPiece->activeSelf());
    EXPECT_FALSE(c->levelSetData[2].setPiece->activeSelf());
    EXPECT_EQ(c->GetLevelSetDataByIndex(12)->name, "set2");
    EXPECT_EQ(c->GetLevelSetDataByIndex(99)->name, "set0");  // none matches: the first
}

}  // namespace
}  // namespace hf::game

namespace hf::game {
namespace {

// A shell put back in its pool without being shot down must not stay the soldier's target: he
// would aim every later shot at its resting place.
TEST(LevelManager, APriorityTargetThatWentBackToItsPoolIsNoTarget) {
    Engine engine;
    LevelManager* level = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    GameObject* oldShell = GameObject::Create("shell");
    GameObject* newShell = GameObject::Create("shell");
    level->AddPriorityTarget(oldShell);
    level->AddPriorityTarget(newShell);
    EXPECT_EQ(level->GetPriorityTarget(), oldShell);
    // Only the active flag changes here; the test does not take the shell off the list, so the
    // lookup has to pass over it.
    oldShell->SetActive(false);
    EXPECT_EQ(level->GetPriorityTarget(), newShell);
    newShell->SetActive(false);
    EXPECT_EQ(level->GetPriorityTarget(), nullptr);
}

}  // namespace
}  // namespace hf::game
