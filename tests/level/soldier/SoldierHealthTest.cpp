/*
 * Drives the soldier's health through its setter and checks what follows in the level, the input
 * and the hitbox: the floor at zero, the report of death, and the revive that undoes it.
 */
#include "SoldierFixture.h"

namespace hf::game::testing {
namespace {

TEST_F(SoldierTest, MaximumHealthIsTheBoughtHealthPlusTheWholeBase) {
    // The base of 2.7 counts as 2, giving 3 + 2 = 5; rounding to nearest would give 6.
    wallet->playerHPUpgrade = 3;
    game->gameData.HPUpgrade.baseValue = 2.7f;
    EXPECT_EQ(soldier->MaxHealth(), 5);
}

TEST_F(SoldierTest, DeathAtZeroIsReportedOnceAndOnlyWithALivingEnemy) {
    struct Case {
        bool enemyLeft;
        bool enemyDead;
        bool reported;
    };
    const Case cases[] = {{true, false, true}, {true, true, false}, {false, false, false}};
    for (const Case& c : cases) {
        Log::ClearCapture();
        // The cases share one level, enemy and soldier, so whatever an earlier death changed is
        // set back by hand, including the hitbox that a reported death switches off.
        level->gameOver = false;
        enemies->activeEnemies.clear();
        if (c.enemyLeft) enemies->activeEnemies.push_back(enemy);
        enemy->isDead = c.enemyDead;
        soldier->Health(2);
        soldier->hitbox->SetEnabled(true);

        // 2 - 3 would be -1; the setter stops at 0.
        soldier->Health(soldier->Health() - 3);
        EXPECT_EQ(soldier->Health(), 0);
        soldier->Health(soldier->Health() - 1);  // a second bullet of the same volley
        EXPECT_EQ(soldier->Health(), 0);
        RunFor(0.1f);
        EXPECT_EQ(Log::Count("GAME OVER"), c.reported ? 1u : 0u);
        EXPECT_EQ(Log::Count("dead"), c.reported ? 1u : 0u);
        EXPECT_EQ(level->gameOver, c.reported);
        EXPECT_EQ(soldier->hitbox->enabled(), !c.reported);
    }
}

TEST_F(SoldierTest, ReviveRestoresFullHealthAndReturnsHimToCover) {
    wallet->playerHPUpgrade = 2;
    game->gameData.HPUpgrade.baseValue = 1;
    soldier->Health(soldier->MaxHealth());
    input->shotInterval = 1;
    std::string error;
    ASSERT_TRUE(input->blocked == false);
    input->Press();
    RunFor(1.0f);
    ExpectNear(Pos(), shoot->position());
    soldier->Health(0);
    EXPECT_TRUE(level->gameOver);
    // RunFor rounds to whole frames: 0.01 s is 0.6 of a frame, which becomes exactly one.
    RunFor(0.01f);                // the frame's update decides what the death leads to
    EXPECT_TRUE(input->blocked);  // killed by the death

    level->Revive();
    // Health comes back after a delay: still 0 at 0.3 s, and full at 0.7 s with 2 + 1 = 3.
    RunFor(0.3f);
    EXPECT_EQ(soldier->Health(), 0);
    RunFor(0.4f);
    EXPECT_EQ(soldier->Health(), 3);
    EXPECT_FALSE(level->gameOver);
    RunFor(1.0f);
    ExpectNear(Pos(), hide->position());
    EXPECT_FALSE(input->blocked);
    ASSERT_EQ(enemies->activeEnemies.size(), 1u);  // the same enemies fight on
    EXPECT_EQ(enemies->activeEnemies.front(), enemy);

    // The second death of the level.
    Log::ClearCapture();
    // The revive cleared gameOver, so this death is reported afresh.
    soldier->Health(soldier->Health() - 5);
    RunFor(0.01f);
    EXPECT_EQ(Log::Count("GAME OVER"), 1u);
}

}  // namespace
}  // namespace hf::game::testing
