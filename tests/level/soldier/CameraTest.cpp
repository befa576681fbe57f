/*
 * Checks how the level camera and the bullet camera behave on the small stage that SoldierTest
 * builds. A test gives a camera a pose or a target, steps the engine with RunFor in frames of 1/60
 * s, then reads back position, field of view or time scale. Moves, leans and shakes unfold over
 * frames, so a wait has to outlast the motion before the resting value is compared. The last test
 * leaves the cameras and covers the soldier's count of shots to the final blow.
 */
#include <cmath>
#include "SoldierFixture.h"

#include "level/soldier/GameCamera.h"
#include "platform/core/Application.h"
#include "platform/render/Camera.h"

namespace hf::game::testing {
namespace {

TEST_F(SoldierTest, CamerasRegisterThemselvesWithTheGame) {
    ASSERT_NE(game->gameCam, nullptr);
    ASSERT_NE(game->bulletCam, nullptr);
    EXPECT_EQ(Camera::main(), game->gameCam->gameCam);
    EXPECT_FALSE(game->bulletCam->myCam->enabled());
}

TEST_F(SoldierTest, TheStageMoveGlidesToThePoseAfterItsDelay) {
    GameCamera* cam = game->gameCam;
    // Delay and glide together take 0.75 s. The first check, at 0.2 s, falls inside the delay, and
    // the second, at 0.8 s, comes just after the end.
    cam->MoveToNext({0, 8, -6}, {30, 0, 0}, 0.5f, 0.25f);
    EXPECT_TRUE(cam->movingToNext);
    RunFor(0.2f);
    ExpectNear(cam->transform->position(), {0, 0, 0});
    RunFor(0.6f);
    EXPECT_FALSE(cam->movingToNext);
    ExpectNear(cam->transform->position(), {0, 8, -6});
    ExpectNear(cam->transform->eulerAngles(), {30, 0, 0}, 1e-2f);
}

TEST_F(SoldierTest, TheCameraLeansOnceTowardsTheTargetAndBackOnRelease) {
    GameCamera* cam = game->gameCam;
    // The enemy stands at z = 20 straight ahead of the origin, so an intensity of 2 puts the
    // leaning camera at {0, 0, 2}.
    cam->focusIntensity = 2;
    cam->MoveToNext({0, 0, 0}, {0, 0, 0}, 0.01f, 0);
    RunFor(0.1f);
    input->Press();  // leans at the first active enemy, straight ahead along +z
    RunFor(0.4f);
    ExpectNear(cam->transform->position(), {0, 0, 2});
    // The shooting point is at x = 3, so a lean that was wrongly accepted would show as a change
    // in x.
    cam->FocusCamera(true, shoot);  // a second lean without a release is ignored
    RunFor(0.4f);
    ExpectNear(cam->transform->position(), {0, 0, 2});
    input->PointerUpFunc();
    RunFor(0.6f);
    ExpectNear(cam->transform->position(), {0, 0, 0});
}

// The soldier running in from a start point beside the camera, or out to a shooting point at the
// edge of the view, stays whole on the screen: the view widens as far as he needs, then narrows
// back to the stage's own.
TEST_F(SoldierTest, TheViewWidensToKeepTheWholeSoldierInFrameAndNarrowsBack) {
    GameCamera* cam = game->gameCam;
    Camera* view = cam->gameCam;
    // Read before anything can widen the view, as the baseline for the checks below.
    const float authored = view->fieldOfView;
    cam->MoveToNext({0, 1.5f, -8}, {0, 0, 0}, 0.01f, 0);
    RunFor(0.2f);
    // A point behind the camera can still project to coordinates within the screen, hence the test
    // on z. The limits are the 540 by 960 screen set by the fixture.
    const auto inView = [&](const Vec3& p) {
        const Vec3 s = view->WorldToScreenPoint(p);
        return s.z > 0 && s.x >= 0 && s.x <= 540 && s.y >= 0 && s.y <= 960;
    };
    // Four points stand for the body: just above the feet, near the top of the head, and 0.35 to
    // either side at shoulder height.
    const auto whole = [&] {
        const Vec3 feet = soldier->transform->position();
        return inView(feet + Vec3{0, 0.1f, 0}) && inView(feet + Vec3{0, 1.85f, 0}) &&
               inView(feet + Vec3{0.35f, 1.35f, 0}) && inView(feet + Vec3{-0.35f, 1.35f, 0});
    };
    ASSERT_TRUE(whole()) << "in cover, straight ahead";
    EXPECT_NEAR(view->fieldOfView, authored, 0.01f);

    // Beside the lens and low: the stage's view alone cuts him off at the edge.
    soldier->transform->SetPosition({1.2f, 0, -3});
    // The wanted angle is known at once, while the view itself needs frames to reach it. He is 5
    // units ahead of the lens with his outer side at 1.2 + 0.35 = 1.55, a tangent of 0.31 from the
    // centre line.
    EXPECT_GT(cam->FovToFrameSoldier(), authored);
    RunFor(1.0f);
    EXPECT_TRUE(whole());
    // Widening has a ceiling, so a soldier very near the lens cannot stretch the view without
    // limit.
    EXPECT_LE(view->fieldOfView, authored + GameCamera::kMaxExtraFov);

    soldier->transform->SetPosition(hide->position());
    RunFor(1.5f);
    EXPECT_NEAR(view->fieldOfView, authored, 0.05f);
}

// On a desktop window the fight would be a strip across a wide street: the view closes in, as far
// as the shape of the screen asks, and still widens when the soldier needs it.
TEST_F(SoldierTest, OnAWideScreenTheViewClosesInAndStillFramesTheSoldier) {
    const float authored = game->gameCam->authoredFov();
    // The height seen at a given distance grows with the tangent of half the angle, not with the
    // angle, so the zoom factor is compared on tangents.
    const auto tanHalf = [](float fov) { return std::tan(glm::radians(fov) * 0.5f); };
    // The second argument is width over height. Up to 0.75 the authored angle stays, at 4:3 it is
    // partly narrowed, and from 16:9 on the full zoom holds, so 2.4 gives no more.
    EXPECT_FLOAT_EQ(LevelCameraFov(authored, 540.0f / 960), authored);
    EXPECT_FLOAT_EQ(LevelCameraFov(authored, 1080.0f / 2340), authored);
    EXPECT_FLOAT_EQ(LevelCameraFov(authored, 0.75f), authored);
    EXPECT_NEAR(tanHalf(LevelCameraFov(authored, 16.0f / 9)), tanHalf(authored) / kWideZoom, 1e-5f);
    EXPECT_FLOAT_EQ(LevelCameraFov(authored, 2.4f), LevelCameraFov(authored, 16.0f / 9));
    const float between = LevelCameraFov(authored, 4.0f / 3);
    EXPECT_LT(between, authored);
    EXPECT_GT(between, LevelCameraFov(authored, 16.0f / 9));

    Screen::SetSize(1920, 1080);
    Camera* view = game->gameCam->gameCam;
    game->gameCam->MoveToNext({0, 1.5f, -8}, {0, 0, 0}, 0.01f, 0);
    RunFor(1.0f);
    EXPECT_NEAR(view->fieldOfView, LevelCameraFov(authored, 16.0f / 9), 0.05f);
    const auto inView = [&](const Vec3& p) {
        const Vec3 s = view->WorldToScreenPoint(p);
        return s.z > 0 && s.x >= 0 && s.x <= 1920 && s.y >= 0 && s.y <= 1080;
    };
    // Only 2.5 units ahead of the lens and with his feet 1.4 below it, he needs a half angle with
    // tangent 0.56; here height, not width, asks for the wider view.
    soldier->transform->SetPosition({0.6f, 0, -5.5f});
    RunFor(1.0f);
    const Vec3 feet = soldier->transform->position();
    EXPECT_TRUE(inView(feet + Vec3{0, 0.1f, 0}) && inView(feet + Vec3{0, 1.85f, 0}));
    EXPECT_GT(view->fieldOfView, LevelCameraFov(authored, 16.0f / 9) + 1) << "widened for him";
    // TearDown resets input and time scale but not the screen, so the portrait size is put back
    // here.
    Screen::SetSize(540, 960);
}

TEST_F(SoldierTest, DamageShakesTheCameraAndHealingDoesNot) {
    GameCamera* cam = game->gameCam;
    // Settles the camera first, so that any later offset from {0, 5, 0} comes from the shake.
    cam->MoveToNext({0, 5, 0}, {0, 0, 0}, 0.01f, 0);
    RunFor(0.1f);
    soldier->Health(10);
    EXPECT_FALSE(cam->shakeTween.IsActive());
    soldier->Health(9);
    EXPECT_TRUE(cam->shakeTween.IsActive());
    // Halfway through, the camera must be off its pose; one more full duration takes the total to
    // 1.5, past the end of the shake.
    RunFor(cam->shakeDuration / 2);
    EXPECT_GT(glm::length(cam->transform->position() - Vec3(0, 5, 0)), 1e-4f);
    RunFor(cam->shakeDuration);
    ExpectNear(cam->transform->position(), {0, 5, 0});
}

TEST_F(SoldierTest, TheBulletCameraStartsOnEitherSideOfTheStagePose) {
    BulletCamera* cam = game->bulletCam;
    cam->camPos = {2, 3, -4};
    cam->camRot = {10, 40, 0};
    cam->SetBulletCamStartingPoint(true);
    ExpectNear(cam->transform->position(), {2, 3, -4});
    ExpectNear(cam->transform->localEulerAngles(), {10, 40, 0}, 1e-2f);
    // The other side mirrors x and the yaw, 40 becoming 360 - 40 = 320, while height, depth and
    // pitch stay.
    cam->SetBulletCamStartingPoint(false);
    ExpectNear(cam->transform->position(), {-2, 3, -4});
    ExpectNear(cam->transform->localEulerAngles(), {10, 320, 0}, 1e-2f);
}

// How the followed bullet goes away: pooled (deactivated), destroyed, or the camera itself goes.
enum class Ending { BulletDeactivated, BulletDestroyed, CameraDeactivated };

// Runs the same follow once per Ending, since each way of stopping must leave the same state
// behind.
class BulletTimeTest : public SoldierTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(BulletTimeTest, SlowMotionLastsWhileTheBulletIsFollowedAndNormalSpeedReturns) {
    BulletCamera* cam = game->bulletCam;
    game->gameNormalSpeed = 1;
    game->gameBulletTimeSpeed = 0.35f;
    GameObject* bullet = GameObject::Create("bullet");
    bullet->transform.SetPosition({0, 1, 30});
    cam->FollowBullet(&bullet->transform);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.35f);
    RunFor(0.5f);
    EXPECT_TRUE(cam->myCam->enabled());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.35f);
    EXPECT_LT(glm::length(cam->transform->position() - Vec3(0, 1, 30)), 29.0f);

    switch (GetParam()) {
        case Ending::BulletDeactivated:
            bullet->SetActive(false);
            break;
        case Ending::BulletDestroyed:
            GameObject::Destroy(bullet);
            break;
        case Ending::CameraDeactivated:
            cam->gameObject->SetActive(false);
            break;
    }
    RunFor(0.1f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(cam->myCam->enabled());
    EXPECT_FALSE(cam->IsFollowing());
    // A destroyed bullet takes its transform with it, so a target left set would dangle.
    EXPECT_EQ(cam->target, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Endings, BulletTimeTest,
                         ::testing::Values(Ending::BulletDeactivated, Ending::BulletDestroyed,
                                           Ending::CameraDeactivated),
                         [](const auto& info) -> std::string {
                             switch (info.param) {
                                 case Ending::BulletDeactivated:
                                     return "BulletDeactivated";
                                 case Ending::BulletDestroyed:
                                     return "BulletDestroyed";
                                 case Ending::CameraDeactivated:
                                     return "CameraDeactivated";
                             }
                             // An enum class can hold a value outside its enumerators, so the
                             // function still needs a return after the switch.
                             return "Unknown";
                         });

TEST_F(SoldierTest, TheFinalCountdownCountsTheShotsForTheLastBlow) {
    soldier->playerDamageRef = 2;
    soldier->ItsTheFinalCountdown(7.5f);
    EXPECT_TRUE(soldier->itsTheFinalCountdown);
    // 7.5 / 2 = 3.75, and the fraction is dropped.
    EXPECT_EQ(soldier->countUntilLastHit, 3);
    soldier->playerDamageRef = 0;  // no division by zero
    soldier->ItsTheFinalCountdown(4);
    // With no damage to divide by, the count is the health itself, as if each shot took 1.
    EXPECT_EQ(soldier->countUntilLastHit, 4);
    input->KillInteraction();
    EXPECT_EQ(soldier->countUntilLastHit, 0);
}

}  // namespace
}  // namespace hf::game::testing
