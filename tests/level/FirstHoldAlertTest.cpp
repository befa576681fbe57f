// The first hold of a stage in a set that alerts every enemy once shot: before the enemies have
// opened fire, stepping out to shoot puts them all on alert at once.
#include <gtest/gtest.h>

#include <vector>

#include "level/LevelFlowFixture.h"
#include "level/soldier/InputController.h"

namespace hf::game {
namespace {

using FirstHoldAlert = testing::LevelFlowFixture;

TEST_F(FirstHoldAlert, AlertsEveryEnemyOnlyInAnAlertingSetBeforeTheyOpenFire) {
    const struct {
        const char* what;
        bool setAlertsAll;
        bool openedFire;
        bool want;
    } cases[] = {
        {"alerting set, enemies quiet", true, false, true},
        {"other set", false, false, false},
        {"alerting set, enemies firing already", true, true, false},
    };
    InputController* input = soldier->inputController;
    ASSERT_NE(input, nullptr);
    for (const auto& c : cases) {
        connector->levelSetData[0].alertAllEnemiesOnceShot = c.setAlertsAll;
        level->DoLevelSequence(0, 0);
        engine.RunFor(3.0);  // the run into cover, after which the hold is taken
        ASSERT_FALSE(input->blocked) << c.what;
        const std::vector<Enemy*> quiet = AddEnemies(2);
        level->enemyOpenFire = c.openedFire;
        input->Press();
        engine.RunFrames(1);
        for (Enemy* e : quiet) EXPECT_EQ(e->Alert(), c.want) << c.what;
        input->isTapped = false;
        engine.RunFrames(1);
        enemies->ClearActiveEnemies();
    }
}

}  // namespace
}  // namespace hf::game
