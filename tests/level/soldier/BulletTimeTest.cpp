// The last enemy of a level: its bookkeeping, and the slow-motion follow of the shot that will
// bring it down.
#include "SoldierFixture.h"
#include "combat/projectiles/Bullet.h"
#include "economy/GameData.h"
#include "level/LevelManagerConnector.h"
#include "platform/core/Application.h"
#include "platform/render/Camera.h"

namespace hf::game::testing {
namespace {

class LastEnemyTest : public SoldierTest {
  protected:
    void SetUp() override {
        SoldierTest::SetUp();
        Application::SetHeadless(false);
        // One set of two stages; the level's last stage is the second.
        connector = GameObject::Create("Connector")->AddComponent<LevelManagerConnector>();
        connector->levelSetData.resize(1);
        connector->levelSetData[0].sequence.resize(2);
        level->connector = connector;
        level->currentSet = 0;
        level->currentSequence = 1;
        game->gameNormalSpeed = 1;
        game->gameBulletTimeSpeed = 0.35f;
        game->bulletCam->camPos = {1, 2, -3};

        weapons.assign(1, WeaponData{});
        weapons.front().damage = 10;
        wallet->weaponList = &weapons;
        wallet->RefreshWeaponStats();
        damage = wallet->weaponStats.damage;
        shot = GameObject::Create("bullet")->AddComponent<Bullet>();
        shot->gameObject->transform.SetPosition({0, 1, 1});
    }
    void TearDown() override {
        Application::SetHeadless(false);
        SoldierTest::TearDown();
    }

    LevelManagerConnector* connector = nullptr;
    Bullet* shot = nullptr;
    std::vector<WeaponData> weapons;
    float damage = 0;
};

TEST_F(LastEnemyTest, ItsBulletTimeConfirmsTheLastEnemyThenAnswersWhenTwoHitsAreLeft) {
    struct Case {
        float health;
        int count;  // hits it takes once confirmed
    };
    for (const Case& c : {Case{1.7f, 2}, Case{0.4f, 2}, Case{5.9f, 5}}) {
        SCOPED_TRACE(c.health);
        level->lastEnemyConfirmed = false;
        enemy->health = c.health;
        game->bulletCam->transform->SetPosition({0, 0, 0});
        EXPECT_FALSE(level->ItsBulletTime()) << "the confirming call answers false";
        EXPECT_TRUE(level->lastEnemyConfirmed);
        EXPECT_EQ(level->bulletTimeHitCount, c.count);
        ExpectNear(game->bulletCam->transform->position(), {1, 2, -3});
        for (int left = c.count; left >= 1; --left) {
            Log::ClearCapture();
            EXPECT_EQ(level->ItsBulletTime(), left == 2) << left << " hits left";
            EXPECT_TRUE(Log::Contains(std::to_string(left), "level")) << left;
            level->ContributeToBulletTime();
        }
        EXPECT_EQ(level->bulletTimeHitCount, 0);
    }
}

TEST_F(LastEnemyTest, WithMoreOrFewerThanOneEnemyThereIsNoLastEnemy) {
    enemies->activeEnemies.push_back(enemy);
    EXPECT_FALSE(level->ItsBulletTime());
    enemies->activeEnemies.clear();
    EXPECT_FALSE(level->ItsBulletTime());
    EXPECT_FALSE(level->lastEnemyConfirmed);
    level->ContributeToBulletTime();  // not confirmed: nothing to count down
    EXPECT_EQ(level->bulletTimeHitCount, 0);
}

// The follow starts only for the shot that kills the last enemy of the last stage, and only
// where a player watches; play resumes at speed when that bullet is gone.
TEST_F(LastEnemyTest, TheKillingShotAtTheLevelsLastEnemyIsFollowedInSlowMotion) {
    struct Case {
        const char* what;
        float health;
        int stage;
        bool headless;
        bool follows;
    };
    const Case cases[] = {
        {"killing shot", 0.5f, 1, false, true},
        {"enemy takes more than one shot", 3.5f, 1, false, false},
        {"not the last stage", 0.5f, 0, false, false},
        {"headless run", 0.5f, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enemy->health = c.health * damage;
        level->currentSequence = c.stage;
        level->lastEnemyConfirmed = false;
        Application::SetHeadless(c.headless);
        shot->gameObject->SetActive(true);
        level->SoldierFired(*shot);
        EXPECT_EQ(game->bulletCam->IsFollowing(), c.follows);
        EXPECT_FLOAT_EQ(Time::timeScale(), c.follows ? 0.35f : 1.0f);
        RunFor(0.1f);
        shot->gameObject->SetActive(false);  // the bullet hits and goes back to its pool
        RunFor(0.1f);
        EXPECT_FALSE(game->bulletCam->IsFollowing());
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
        EXPECT_FALSE(game->bulletCam->myCam->enabled());
    }
}

}  // namespace
}  // namespace hf::game::testing
