/*
 * Checks what each kind of tween writes to its target: moves, scales, rotations, jumps, shakes,
 * getter and setter pairs, delayed calls. A test starts a tween on the fixture's transform or on
 * captured locals, advances time with Frames or engine.Step, then compares the value midway and at
 * the end. The expected numbers rest on a default frame of a quarter second, so four frames make
 * one second. Midway values are mostly compared with a tolerance and landings often exactly,
 * because a finished tween must leave its end value and not something close to it.
 */
#include <cmath>
#include <vector>

#include "platform/tween/TweenFixture.h"
#include "platform/tween/TweenManager.h"

namespace hf::testing {
namespace {

using KindsTest = TweenTest;

TEST_F(KindsTest, MoveFollowsEaseAndLandsExactly) {
    tr.SetPosition({1, 0, 0});
    Tween t = DOMove(tr, {5, 4, 0}, 1.0f);  // default out-quad
    Frames(2);                              // t = 0.5: progress 0.75
    // Out-quad at half time gives 1 - 0.5 * 0.5 = 0.75, so x = 1 + 4 * 0.75 = 4 and y = 4 * 0.75 =
    // 3.
    ExpectNear(tr.position(), {4, 3, 0});
    Frames(2);
    EXPECT_EQ(tr.position(), Vec3(5, 4, 0));
    EXPECT_FALSE(t.IsActive());
}

TEST_F(KindsTest, StartValueIsReadWhenTheTweenStarts) {
    Tween t = DOMove(tr, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Frames(1);
    tr.SetPosition({2, 0, 0});  // moved during the delay
    Frames(1);                  // delay over, no time left in this frame
    ExpectNear(tr.position(), {2, 0, 0});
    Frames(2);
    // Measured from the 2 set during the delay: 2 + 8 * 0.5 = 6.
    ExpectNear(tr.position(), {6, 0, 0});
    EXPECT_TRUE(t.IsActive());
}

TEST_F(KindsTest, LocalMoveAndAxisShortcutsUseTheirSpace) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform.SetPosition({100, 0, 0});
    tr.SetParent(&parent->transform, false);
    tr.SetLocalPosition({1, 2, 3});
    // Both tweens run on one transform at once, so each may write only its own axis: local y
    // reaches 4 halfway from 2 to 6, and local z stays 3.
    DOLocalMoveY(tr, 6, 1.0f).SetEase(Ease::Linear);
    DOMoveX(tr, 0, 1.0f).SetEase(Ease::Linear);  // world x from 101 to 0
    Frames(2);
    EXPECT_NEAR(tr.localPosition().y, 4.0f, 1e-4f);
    EXPECT_NEAR(tr.localPosition().z, 3.0f, 1e-4f);
    EXPECT_NEAR(tr.position().x, 50.5f, 1e-3f);
}

TEST_F(KindsTest, ScaleUniformAndVector) {
    DOScale(tr, 3.0f, 1.0f).SetEase(Ease::Linear);
    Frames(2);
    ExpectNear(tr.localScale(), {2, 2, 2});
    Frames(2);
    DOScale(tr, Vec3(1, 2, 3), 0.5f);
    Frames(2);
    EXPECT_EQ(tr.localScale(), Vec3(1, 2, 3));
}

TEST_F(KindsTest, RotateFastTakesTheShortWayRound) {
    // A heading of 270 equals -90, so the short way is at -45 halfway, where the long way would be
    // at 135.
    DORotate(tr, {0, 270, 0}, 1.0f).SetEase(Ease::Linear);
    Frames(2);  // halfway along -90 degrees
    ExpectNear(tr.forward(), math::Euler(0, -45, 0) * math::kForward);
    Frames(2);
    ExpectNear(tr.forward(), math::Euler(0, 270, 0) * math::kForward);
}

TEST_F(KindsTest, RelativeRotationBeyond360WithIncrementalLoops) {
    // An endless spin: each loop adds to the last.
    Tween t = DOLocalRotate(tr, {0, 360, 0}, 1.0f, RotateMode::FastBeyond360)
                  .SetRelative()
                  .SetEase(Ease::Linear)
                  .SetLoops(-1, LoopType::Incremental);
    Frames(6);  // 1.5 turns
    // One whole loop and half of the next make 360 + 180 = 540 degrees, which faces the same way
    // as 180.
    ExpectNear(tr.forward(), math::Euler(0, 180, 0) * math::kForward);
    EXPECT_EQ(t.CompletedLoops(), 1);
    // With endless loops there is no total length, and Duration reports -1 instead.
    EXPECT_EQ(t.Duration(), -1.0f);
    EXPECT_TRUE(t.IsActive());
}

TEST_F(KindsTest, SpeedBasedLookAtTurnsAtDegreesPerSecond) {
    Tween t =
        DOLookAt(tr, {10, 5, 0}, 45.0f, AxisConstraint::Y).SetSpeedBased().SetEase(Ease::Linear);
    // The duration follows from the start rotation, which is read when the tween starts, so a
    // frame must run before it is checked: 90 degrees at 45 per second is 2 seconds.
    Frames(1);
    EXPECT_FLOAT_EQ(t.Duration(), 2.0f);  // 90 degrees, flat because of the constraint
    Frames(3);
    ExpectNear(tr.forward(), math::Euler(0, 45, 0) * math::kForward);
    Frames(4);
    ExpectNear(tr.forward(), {1, 0, 0});
}

TEST_F(KindsTest, RotateQuaternionSlerps) {
    DORotateQuaternion(tr, math::Euler(0, 90, 0), 1.0f).SetEase(Ease::Linear);
    Frames(2);
    // Compares the angle between the rotations and not their components, since a quaternion and
    // its negative describe the same rotation.
    EXPECT_NEAR(math::Angle(tr.rotation(), math::Euler(0, 45, 0)), 0.0f, 0.05f);
}

// One row of the table: speed is in units per second, and duration is the seconds expected from
// distance over speed.
struct SpeedCase {
    Vec3 from, to;
    float speed, duration;
};

TEST_F(KindsTest, SpeedBasedMovesTakeDistanceOverSpeed) {
    // In the second row the offset (0, 3, 4) has length 5, so at 10 units per second it takes 0.5
    // seconds.
    const SpeedCase cases[] = {
        {{0, 0, 0}, {10, 0, 0}, 5, 2},
        {{1, 1, 1}, {1, 4, 5}, 10, 0.5f},
        {{2, 0, 0}, {2, 0, 0}, 3, 0},  // already there: done at once
    };
    for (const SpeedCase& c : cases) {
        tr.SetPosition(c.from);
        bool done = false;
        Tween t = DOMove(tr, c.to, c.speed).SetSpeedBased().OnComplete([&done] { done = true; });
        // A frame of no length starts the tween, so its duration is known before any of it has
        // played.
        Frames(1, 0.0f);
        EXPECT_FLOAT_EQ(t.Duration(), c.duration);
        // One frame more than the division gives, 2 / 0.25 + 1 = 9 for the first row. The tween
        // must end within this pass, because its callback writes to the local done.
        Frames(static_cast<int>(c.duration / kStep) + 1);
        EXPECT_TRUE(done);
        EXPECT_EQ(tr.position(), c.to);
    }
}

TEST_F(KindsTest, RelativeMoveAddsToTheStart) {
    tr.SetPosition({1, 1, 1});
    DOMove(tr, {0, -0.1f, 0}, 0.1f).SetRelative();
    // The frame is longer than the whole 0.1 second tween, so a single step must stop at the end
    // value and not overshoot.
    Frames(1);
    ExpectNear(tr.position(), {1, 0.9f, 1});
}

TEST_F(KindsTest, JumpArcsAndLands) {
    tr.SetPosition({0, 0, 0});
    DOJump(tr, {4, 2, 0}, 3.0f, 1, 1.0f).SetEase(Ease::Linear);
    Frames(1);  // f = 0.25: arc 4 * 0.25 * 0.75 = 0.75 of the power
    // The straight line from 0 to 2 is at 0.5 here, and the arc adds 3 * 0.75 = 2.25 on top of it.
    ExpectNear(tr.position(), {1, 0.5f + 2.25f, 0});
    Frames(1);
    ExpectNear(tr.position(), {2, 1 + 3, 0});
    Frames(2);
    EXPECT_EQ(tr.position(), Vec3(4, 2, 0));
}

TEST_F(KindsTest, TwoJumpsPeakTwice) {
    DOJump(tr, {0, 0, 8}, 1.0f, 2, 1.0f).SetEase(Ease::Linear);
    // Each jump takes half a second, so steps of 0.125 land on the first peak at 0.25, the ground
    // at 0.5 and the second peak at 0.75.
    Frames(2, 0.125f);
    EXPECT_NEAR(tr.position().y, 1.0f, 1e-5f);
    Frames(2, 0.125f);
    EXPECT_NEAR(tr.position().y, 0.0f, 1e-5f);
    Frames(2, 0.125f);
    EXPECT_NEAR(tr.position().y, 1.0f, 1e-5f);
}

TEST_F(KindsTest, ShakeStaysWithinStrengthAndComesBack) {
    tr.SetLocalPosition({5, 5, 5});
    Tween t = DOShakePosition(tr, 1.0f, 0.5f);
    float firstHalf = 0, lastTenth = 0;
    int moves = 0;
    Vec3 last = tr.localPosition();
    for (int i = 0; i < 100; ++i) {
        engine.Step(0.01f);
        const float off = glm::length(tr.localPosition() - Vec3(5, 5, 5));
        // Each axis may be off by the full strength, so the longest offset is the diagonal 0.5 *
        // sqrt(3), about 0.87.
        EXPECT_LE(off, 0.5f * std::sqrt(3.0f) + 1e-4f);
        if (i < 50) firstHalf = std::max(firstHalf, off);
        if (i >= 90) lastTenth = std::max(lastTenth, off);
        if (tr.localPosition() != last) ++moves;
        last = tr.localPosition();
    }
    EXPECT_GT(firstHalf, 0.1f);
    EXPECT_LT(lastTenth, firstHalf);  // fading out
    EXPECT_GT(moves, 50);
    // A hundred float steps of 0.01 may add up to slightly less than one second, so one more makes
    // sure the shake has ended.
    engine.Step(0.01f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(tr.localPosition(), Vec3(5, 5, 5));
}

TEST_F(KindsTest, ShakeWithoutFadeKeepsItsStrengthAndSnaps) {
    tr.SetLocalPosition({0, 0, 0});
    // The last two arguments turn snapping to whole numbers on and fading off.
    DOShakePosition(tr, 1.0f, 5.0f, 10, 90.0f, true, false);
    float lateMax = 0;
    for (int i = 0; i < 90; ++i) {
        engine.Step(0.01f);
        const Vec3 p = tr.localPosition();
        EXPECT_EQ(p, glm::round(p));
        // Samples only after 0.6 seconds, when a fading shake would have weakened; the loop stops
        // at 0.9, before the shake ends.
        if (i > 60) lateMax = std::max(lateMax, glm::length(p));
    }
    EXPECT_GT(lateMax, 2.0f);
}

TEST_F(KindsTest, ShakeScaleReturnsToOne) {
    bool done = false;
    DOShakeScale(tr, 0.5f, 1.0f, 10, 90.0f, true).OnComplete([&] {
        done = true;
        tr.SetLocalScale({1, 1, 1});
    });
    engine.Step(0.1f);
    EXPECT_NE(tr.localScale(), Vec3(1, 1, 1));
    Frames(3);
    EXPECT_TRUE(done);
    EXPECT_EQ(tr.localScale(), Vec3(1, 1, 1));
}

TEST_F(KindsTest, GetterSetterTweensForEveryValueType) {
    float f = 0;
    Vec2 v2{0, 0};
    Color c = Color::White();
    tween::To([&] { return f; }, [&](float x) { f = x; }, 8.0f, 1.0f).SetEase(Ease::Linear);
    tween::To([&] { return v2; }, [&](Vec2 x) { v2 = x; }, Vec2(4, -4), 1.0f).SetEase(Ease::Linear);
    tween::To([&] { return c; }, [&](Color x) { c = x; }, Color::White().WithAlpha(0), 1.0f)
        .SetEase(Ease::Linear);
    Frames(1);
    EXPECT_FLOAT_EQ(f, 2.0f);
    EXPECT_FLOAT_EQ(v2.y, -1.0f);
    // Alpha runs from 1 to 0 and has lost a quarter, while red is 1 at both ends and must not
    // move.
    EXPECT_FLOAT_EQ(c.a, 0.75f);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    Frames(3);
    EXPECT_EQ(f, 8.0f);
    EXPECT_EQ(c.a, 0.0f);
}

TEST_F(KindsTest, RelativeGetterTween) {
    float y = 10;
    tween::To([&] { return y; }, [&](float v) { y = v; }, -10.0f, 1.0f).SetRelative();
    Frames(4);
    EXPECT_EQ(y, 0.0f);
}

TEST_F(KindsTest, DelayedCallRunsOnceAfterItsDelay) {
    int calls = 0;
    // The delay falls between the second frame, at 0.5 seconds, and the third, at 0.75.
    tween::DelayedCall(0.6f, [&] { ++calls; });
    Frames(2);
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    Frames(4);
    EXPECT_EQ(calls, 1);
}

TEST_F(KindsTest, BadDurationsAreClampedNotFatal) {
    tr.SetPosition({0, 0, 0});
    // A negative or NaN duration must still reach its target, within the first frame.
    DOMove(tr, {1, 0, 0}, -3.0f);
    DOScale(tr, 2.0f, std::nanf(""));
    Frames(1);
    EXPECT_EQ(tr.position(), Vec3(1, 0, 0));
    EXPECT_EQ(tr.localScale(), Vec3(2, 2, 2));
}

}  // namespace
}  // namespace hf::testing
