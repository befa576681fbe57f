// The view shakes when something blows up: harder for a bigger blast or a nearer one, over within
// half a second, and never moving the camera off the pose the stage gave it.
#include "SoldierFixture.h"
#include "combat/HitRule.h"
#include "level/soldier/BlastShake.h"

namespace hf::game::testing {
namespace {

class BlastShakeTest : public SoldierTest {
  protected:
    void SetUp() override {
        SoldierTest::SetUp();
        shake = game->gameCam->gameObject->GetComponent<BlastShake>();
        ASSERT_NE(shake, nullptr);
        cam = game->gameCam->transform;
        cam->SetPosition({0, 2, -6});
        cam->SetRotation(math::Euler(12, 0, 0));
    }
    void Blast(const Vec3& at, float radius) {
        CombatEvents::Of().onBlast.Raise(Detonation{at, radius, HitSource::Grenade});
    }
    // The camera's rotation while the frame is drawn, against its pose outside the drawing.
    struct DrawProbe : EngineSystem {
        Transform* cam = nullptr;
        float tilt = 0;  // degrees between the drawn rotation and the pose
        Quat pose{1, 0, 0, 0};
        void Tick(FramePhase) override {
            const float d = std::clamp(std::abs(glm::dot(cam->rotation(), pose)), 0.0f, 1.0f);
            tilt = 2 * std::acos(d) * kRad2Deg;
        }
    };

    BlastShake* shake = nullptr;
    Transform* cam = nullptr;
};

TEST_F(BlastShakeTest, AFartherBlastShakesLessAndABiggerOneMore) {
    const Vec3 eye = cam->position();
    float last = 1e9f;
    for (float distance : {0.0f, 4.0f, 12.0f, 25.0f, 60.0f}) {
        const float s = shake->StrengthOf(Detonation{eye + Vec3{0, 0, distance}, 3});
        EXPECT_GT(s, 0) << distance;
        EXPECT_LT(s, last) << "at " << distance << " m";
        last = s;
    }
    const Vec3 across = eye + Vec3{0, 0, 15};
    EXPECT_GT(shake->StrengthOf(Detonation{across, 5}), shake->StrengthOf(Detonation{across, 3}));
    EXPECT_GT(shake->StrengthOf(Detonation{across, 3}), shake->StrengthOf(Detonation{across, 1}));
    // At the half distance a grenade shakes half as hard as at the eye.
    EXPECT_NEAR(shake->StrengthOf(Detonation{eye + Vec3{shake->halfDistance, 0, 0}, 3}),
                shake->StrengthOf(Detonation{eye, 3}) / 2, 1e-4f);
    EXPECT_LE(shake->StrengthOf(Detonation{eye, 100}), shake->maxStrength);
}

TEST_F(BlastShakeTest, TheShakeDiesAwaySoonAndLeavesTheCameraWhereItWas) {
    const Vec3 pos = cam->position();
    const Quat rot = cam->rotation();
    DrawProbe probe;
    probe.cam = cam;
    probe.pose = rot;
    engine.AddSystem(FramePhase::Render, &probe);

    Blast(pos + Vec3{0, 0, 10}, 3);
    const float peak = shake->amplitude();
    EXPECT_FLOAT_EQ(peak, shake->StrengthOf(Detonation{pos + Vec3{0, 0, 10}, 3}));
    float last = peak, drawnMost = 0;
    int frames = 0;
    while (shake->amplitude() > 0 && frames < 600) {
        engine.Step(kFrame);
        ++frames;
        EXPECT_LT(shake->amplitude(), last) << "frame " << frames;
        last = shake->amplitude();
        drawnMost = std::max(drawnMost, probe.tilt);
        // Between frames the camera stands exactly on its pose.
        EXPECT_EQ(cam->position(), pos);
        EXPECT_GT(std::abs(glm::dot(cam->rotation(), rot)), 1 - 1e-6f);
    }
    EXPECT_LE(frames * kFrame, shake->duration + kFrame);
    EXPECT_GT(drawnMost, peak * 0.3f) << "the frames drawn show the shake";
    engine.Step(kFrame);
    EXPECT_LT(probe.tilt, 1e-2f) << "still once the shake is over";
    engine.RemoveSystem(&probe);
}

TEST_F(BlastShakeTest, AWeakBlastDoesNotCutAStrongShakeShortButAStrongerOneRestartsIt) {
    const Vec3 eye = cam->position();
    Blast(eye + Vec3{0, 0, 3}, 3);
    RunFor(0.1f);
    const float before = shake->amplitude();
    Blast(eye + Vec3{0, 0, 60}, 1);
    EXPECT_FLOAT_EQ(shake->amplitude(), before);
    Blast(eye, 5);
    EXPECT_FLOAT_EQ(shake->amplitude(), shake->StrengthOf(Detonation{eye, 5}));
    EXPECT_GT(shake->amplitude(), before);
}

TEST_F(BlastShakeTest, TheStageGlideIsNotThrownOffByAShake) {
    GameCamera* gc = game->gameCam;
    gc->MoveToNext({4, 3, -8}, {20, 10, 0}, 0.3f, 0);
    Blast(cam->position(), 3);
    RunFor(0.6f);
    ExpectNear(cam->position(), {4, 3, -8});
    ExpectNear(cam->eulerAngles(), {20, 10, 0}, 1e-2f);
}

}  // namespace
}  // namespace hf::game::testing
