// A stage whose set alerts every enemy once shot: the soldier's hit on one enemy puts every
// active enemy on alert. In other sets his hit alerts nobody else; a squad member's hit on an
// enemy not yet alert alerts them all in any set.
#include <gtest/gtest.h>

#include <string>

#include "combat/projectiles/ProjectileFixture.h"
#include "level/LevelManagerConnector.h"
#include "lifecycle/Const.h"

namespace hf::game::test {
namespace {

struct AlertCase {
    const char* name;
    const char* shotBy;
    bool setAlertsAll;
    bool wantOthersAlert;
};

class AlertOnceShotTest : public ProjectileTest, public ::testing::WithParamInterface<AlertCase> {
  protected:
    void SetUp() override {
        ProjectileTest::SetUp();
        enemies = GameObject::Create("EnemyManager")->AddComponent<EnemyManager>();
        auto* connector = GameObject::Create("Connector")->AddComponent<LevelManagerConnector>();
        LevelSetData set;
        set.alertAllEnemiesOnceShot = GetParam().setAlertsAll;
        connector->levelSetData.push_back(set);
        level->connector = connector;
        level->currentSet = 0;
    }
    EnemyManager* enemies = nullptr;
};

TEST_P(AlertOnceShotTest, AHitOnOneEnemyAlertsTheOthersOnlyWhereTheRuleSaysSo) {
    const AlertCase& c = GetParam();
    ASSERT_EQ(level->IsCurrentLevelEnemiesAlertOnceShot(), c.setAlertsAll);
    Enemy* target = MakeEnemy({0, 0, 4});
    Enemy* left = MakeEnemy({-6, 0, 12});
    Enemy* right = MakeEnemy({6, 0, 12});
    for (Enemy* e : {target, left, right}) enemies->AddActiveEnemy(e);
    Steps(1);
    ASSERT_FALSE(left->Alert());
    ASSERT_FALSE(right->Alert());

    ASSERT_NE(Fire(bullet_kind::kPlayer, c.shotBy, {0, 0, 0}, {0, 0, 1}), nullptr);
    Steps(10);
    ASSERT_LT(target->Health(), 1000) << "the bullet hit its target";
    EXPECT_EQ(left->Alert(), c.wantOthersAlert);
    EXPECT_EQ(right->Alert(), c.wantOthersAlert);
    EXPECT_EQ(left->Health(), 1000) << "an alert is not a hit";
}

INSTANTIATE_TEST_SUITE_P(Rules, AlertOnceShotTest,
                         ::testing::Values(AlertCase{"SoldierInAnAlertingSet", "Player", true,
                                                     true},
                                           AlertCase{"SoldierElsewhere", "Player", false, false},
                                           AlertCase{"SquadInAnAlertingSet", "Squad", true, true},
                                           AlertCase{"SquadElsewhere", "Squad", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hf::game::test
