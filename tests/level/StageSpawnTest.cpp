// The health a stage's enemies spawn with: the regular level's multiplier, or in the challenge
// levels the challenge multiplier times the number of challenge levels completed (the multiplier
// alone while none is).
#include <gtest/gtest.h>

#include "combat/enemy/EnemyFixture.h"
#include "level/LevelManagerConnector.h"
#include "lifecycle/LevelContent.h"

namespace hf::game::test {
namespace {

// Builds a one-stage set with two authored enemies, so that starting the stage spawns them and
// their health can be read straight off the active list.
class StageSpawn : public EnemyStage {
  protected:
    void SetUp() override {
        EnemyStage::SetUp();
        auto* connector = GameObject::Create("Connector")->AddComponent<LevelManagerConnector>();
        LevelSetData set;
        LevelSequence stage;
        for (float x : {-2.0f, 2.0f}) {
            EnemyAndBehaviour e;
            e.enemy = "enemy_rifle";
            e.combatPositions.push_back({Point({x, 0, 12}), nullptr});
            stage.enemies.push_back(e);
        }
        // The pushes store copies, so the stage must have both enemies before it joins the set,
        // and the set its stage before it joins the connector.
        set.sequence.push_back(stage);
        connector->levelSetData.push_back(set);
        level->connector = connector;
        level->levelProgress = {{"One", 0, 0, 0, {2, 1}, 100}};
        level->endGameLevelProgress = {{"Challenge", 0, 0, 0, {3, 1}, 500}};
        // The records carry 2 and 3 and this is 1.5, so a health taken from the wrong source
        // misses the expected value.
        level->endGameLevelEnemyBaseHealthMultiplier = 1.5f;
    }
};

TEST_F(StageSpawn, EnemyHealthFollowsTheLevelRecordOrTheCompletedChallengeLevels) {
    const struct {
        const char* what;
        int endGame;
        int challenge;
        // With three levels done this is 1.5 * 3 = 4.5; with none it stays 1.5, not 1.5 * 0.
        float times;  // of the template's base health
    } cases[] = {
        {"regular level: its record's multiplier", 0, 0, 2.0f},
        {"regular level: no challenge count applies", 0, 3, 2.0f},
        {"first challenge level: the multiplier alone", 1, 0, 1.5f},
        {"one challenge level done", 1, 1, 1.5f},
        {"three challenge levels done", 1, 3, 4.5f},
    };
    for (const auto& c : cases) {
        player->EndGame(c.endGame);
        level->currentChallengeLevel = c.challenge;
        level->DoLevelSequence(0, 0);
        ASSERT_EQ(manager->activeEnemies.size(), 2u) << c.what;
        for (const Enemy* e : manager->activeEnemies) {
            // A base of zero would satisfy the product below for every multiplier.
            ASSERT_GT(e->BaseHealth(), 0) << c.what;
            EXPECT_FLOAT_EQ(e->MaxHealth(), e->BaseHealth() * c.times) << c.what;
            EXPECT_FLOAT_EQ(e->Health(), e->MaxHealth()) << c.what;
        }
        // Empties the active list so the next case again counts just its own two enemies.
        manager->ClearActiveEnemies();
        manager->ClearBodiedEnemy();
    }
}

}  // namespace
}  // namespace hf::game::test
