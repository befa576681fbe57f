// What the player sees and hears for each hit: a number for every hit (the killing one too), a
// marker pop with its tick for the soldier's own hits, and a number over the soldier whenever a
// blast or a shell takes health from him.
#include "ProjectileFixture.h"
#include "combat/feedback/Crosshair.h"
#include "combat/feedback/DamageText.h"
#include "combat/feedback/FeedbackCanvases.h"
#include "combat/feedback/HitMarker.h"
#include "combat/feedback/IngameFloatUICanvas.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Application.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/audio/AudioManager.h"

namespace hf::game::test {
namespace {

// Extends the combat world with what feedback needs: a screen of known size, a camera tagged as
// the main one, an audio manager and the feedback canvases. The tests call the damage methods
// directly or let a blast or shell land, then read the counters and lists kept by the floating
// canvas.
class HitFeedbackTest : public ProjectileTest {
  protected:
    void SetUp() override {
        // The base comes first because it clears the old managers and makes the engine; the
        // objects created below belong to that new world.
        ProjectileTest::SetUp();
        Screen::SetSize(540, 960);
        GameObject* camObject = GameObject::Create("Main Camera");
        camObject->tag = "MainCamera";
        camera = camObject->AddComponent<Camera>();
        GameObject::Create("AudioManager")->AddComponent<AudioManager>();
        BuildFeedbackCanvases();
        floating = IngameFloatUICanvas::instance;
        ASSERT_NE(floating, nullptr);
    }
    void TearDown() override {
        ProjectileTest::TearDown();
        // ForgetManagers in the base does not cover these two instances, so they are cleared here,
        // after the engine is gone. Left set, they would carry a pointer from this test into the
        // next.
        IngameFloatUICanvas::instance = nullptr;
        AudioManager::instance = nullptr;
    }

    // Counts the hit marker clips in the backend's whole play log, so the result grows over a
    // test: 1 after the first hit, 2 after the second. The cast is unchecked and holds only while
    // the audio system runs on the null backend.
    int Ticks() {
        int n = 0;
        auto& backend = static_cast<NullAudioBackend&>(AudioSystem::Get().backend());
        for (const auto& p : backend.played()) n += p.clip == "hitMarkerSFX" ? 1 : 0;
        return n;
    }

    Camera* camera = nullptr;
    IngameFloatUICanvas* floating = nullptr;
};

// Two hits kill this enemy; the second must be answered like the first.
TEST_F(HitFeedbackTest, EveryHitOfTheSoldierShowsANumberAndAMarkerWithItsTickTheKillingOneToo) {
    // Health for one and a half hits: with a weaponDamage of 10 it goes from 15 to 5 and then
    // below zero, so the first hit wounds and the second kills.
    Enemy* enemy = MakeEnemy({0, 0, 10}, 1.5f * weaponDamage);
    // Fired away from the enemy: only the two hits dealt here may reach it.
    Bullet* b = Fire(bullet_kind::kPlayer, "Player", {0, 0, 0}, {0, 0, -1});
    b->DoDamageToEnemy(enemy);
    ASSERT_NE(enemy->hitMarker, nullptr);
    HitMarker* marker = enemy->hitMarker;
    EXPECT_EQ(floating->damageNumbersShown, 1);
    EXPECT_EQ(floating->hitMarkersShown, 1);
    EXPECT_EQ(Ticks(), 1);
    RunSeconds(2);  // the first pop has faded
    // The marker has to be gone here, or the later IsShowing check could pass on the first pop
    // alone.
    ASSERT_FALSE(marker->IsShowing());

    b->DoDamageToEnemy(enemy);
    EXPECT_TRUE(enemy->isDead);
    EXPECT_EQ(floating->damageNumbersShown, 2);
    EXPECT_EQ(floating->hitMarkersShown, 2);
    EXPECT_EQ(Ticks(), 2);
    EXPECT_EQ(enemy->hitMarker, marker) << "the enemy keeps the marker of its first hit";
    EXPECT_TRUE(marker->IsShowing()) << "the killing hit pops the marker";
    EXPECT_EQ(marker->hitMarkerIMG->color(), Color(1, 0, 0, 1)) << "no health left: red";
}

// A marker replayed by a later hit sits over the hit box where it is now, not where the enemy
// stood at the first hit.
TEST_F(HitFeedbackTest, AMarkerReplayedByALaterHitMovesToTheHitBoxsScreenPoint) {
    Enemy* enemy = MakeEnemy({0, 0, 10});
    Bullet* b = Fire(bullet_kind::kPlayer, "Player", {0, 0, 0}, {0, 0, 1});
    b->DoDamageToEnemy(enemy);
    HitMarker* marker = enemy->hitMarker;
    ASSERT_NE(marker, nullptr);
    const Vec3 first = marker->transform->position();

    enemy->transform->SetPosition({3, 1, 10});
    b->DoDamageToEnemy(enemy);
    const Vec3 screen = camera->WorldToScreenPoint({3, 1, 10});
    EXPECT_NEAR(marker->transform->position().x, screen.x, 0.01f);
    EXPECT_NEAR(marker->transform->position().y, screen.y + marker->hitMarkerTextOffSet, 0.01f);
    EXPECT_GT(marker->transform->position().x, first.x + 1);
    // Still one entry after two hits: the second replayed the first marker and added none.
    EXPECT_EQ(floating->hitMarkerList.size(), 1u);
}

TEST_F(HitFeedbackTest, SquadHitsShowNumbersButNoMarker) {
    Enemy* enemy = MakeEnemy({0, 0, 10});
    Bullet* b = Fire(bullet_kind::kPlayer, "Squad", {0, 0, 0}, {0, 0, 1});
    b->SquadDoDamageToEnemy(enemy);
    EXPECT_EQ(floating->damageNumbersShown, 1);
    EXPECT_EQ(enemy->hitMarker, nullptr);
    EXPECT_EQ(Ticks(), 0);
}

TEST_F(HitFeedbackTest, ABlastThatHurtsTheSoldierShowsWhatHeLost) {
    PlayerController* soldier = MakeSoldier({0, 0, 1});
    Steps(1);
    // The fraction of the damage is dropped: 12.7 takes 12, leaving 88, and the text must show
    // that same 12.
    manager->SpawnExplosion("Enemy", explosion_kind::kDefault, {0, 0, 0}, 0, 12.7f);
    RunSeconds(0.1);
    ASSERT_EQ(soldier->Health(), 100 - 12);
    ASSERT_EQ(floating->playerDamageNumbersShown, 1);
    ASSERT_EQ(floating->damagePlayerTextList.size(), 1u);
    EXPECT_EQ(floating->damagePlayerTextList[0]->damageText->text(), "-12");
}

TEST_F(HitFeedbackTest, TheBossShellLandingOnTheSoldierShowsHisNumber) {
    PlayerController* soldier = MakeSoldier({0, 0, 12});
    Steps(1);
    Bullet* shell = manager->SpawnBullet(bullet_kind::kBossShell, Muzzle({0, 2, 0}),
                                         soldier->transform, {0, 0, 0});
    ASSERT_NE(shell, nullptr);
    shell->shotBy = "Enemy";
    EXPECT_EQ(floating->playerDamageNumbersShown, 0);
    // bulletSpeed serves here as the flight time in seconds, not as distance per second; the extra
    // 0.3 leaves room for the landing.
    RunSeconds(shell->bulletSpeed + 0.3);
    ASSERT_LT(soldier->Health(), 100);
    EXPECT_EQ(floating->playerDamageNumbersShown, 1);
}

TEST_F(HitFeedbackTest, CrosshairsComeFromTheirPoolAndAStageStartClearsThem) {
    manager->crosshairPrefab = Crosshair::kTemplateId;
    Crosshair* a = manager->SpawnCrosshair(nullptr, {0, 0, 10}, false);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->gameObject->activeSelf());
    const Vec3 screen = camera->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(a->marker->transform->position().x, screen.x, 0.01f);
    GameObject* target = GameObject::Create("target");
    target->transform.SetPosition({2, 0, 10});
    // The target stands at x 2 while the point passed in is at x 0, so after one step the marker's
    // place tells whether it follows the target.
    Crosshair* b = manager->SpawnCrosshair(&target->transform, {0, 0, 10}, true);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b) << "a busy crosshair is not handed out twice";
    Steps(1);
    EXPECT_NEAR(b->marker->transform->position().x, camera->WorldToScreenPoint({2, 0, 10}).x,
                0.01f);

    manager->ClearActiveCrosshairs();
    EXPECT_FALSE(a->gameObject->activeSelf());
    EXPECT_FALSE(b->gameObject->activeSelf());
    // A crosshair back in the pool must not keep following, or its next use at a fixed point could
    // drift to the old target.
    EXPECT_FALSE(b->follow);
    EXPECT_EQ(manager->SpawnCrosshair(nullptr, {0, 0, 10}, false), a) << "reused, not made";
    EXPECT_EQ(manager->crosshairPool.size(), 2u);
}

}  // namespace
}  // namespace hf::game::test
