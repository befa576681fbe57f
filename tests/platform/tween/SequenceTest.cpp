/*
 * Builds sequences from tweens, intervals and callbacks, then checks what they have written after
 * a known number of frames. Appended steps start at the current end of the timeline, joined ones
 * together with the step before, and inserted ones at a given time. Once nested, a tween runs on
 * the clock of its sequence and no longer obeys its own handle. Tests that look at a value midway
 * use linear easing, so the expected number is the start plus the elapsed fraction of the change.
 */
#include <string>
#include <vector>

#include "platform/tween/TweenFixture.h"

namespace hf::testing {
namespace {

using SequenceTest = TweenTest;

TEST_F(SequenceTest, AppendJoinInsertAndIntervalPlaceOnTheTimeline) {
    GameObject* b = GameObject::Create("b");
    log.clear();
    tr.SetPosition({0, 0, 0});
    Sequence s = tween::NewSequence();
    s.AppendInterval(0.5f)                                          // 0.0 .. 0.5
        .Append(DOMove(tr, {1, 0, 0}, 0.5f).SetEase(Ease::Linear))  // 0.5 .. 1.0
        .Join(DOScale(tr, 3.0f, 1.0f).SetEase(Ease::Linear))        // 0.5 .. 1.5
        .Insert(0.25f, DOMove(b->transform, {0, 2, 0}, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { log += 'c'; })  // at 1.5
        .OnComplete([&] { log += 'C'; });
    // The joined scale ends at 0.5 + 1.0 = 1.5, later than the move at 1.0, so it sets the length
    // and the place of the appended callback.
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    Frames(1);  // 0.25
    EXPECT_EQ(tr.position(), Vec3(0, 0, 0));
    // The inserted move starts at exactly 0.25, so it has not moved anything yet.
    EXPECT_EQ(b->transform.position().y, 0.0f);
    Frames(2);  // 0.75
    ExpectNear(tr.position(), {0.5f, 0, 0});
    // The scale has run 0.25 of its 1.0 s: 1 + 2 * 0.25 = 1.5.
    ExpectNear(tr.localScale(), Vec3(1.5f));
    EXPECT_NEAR(b->transform.position().y, 2.0f, 1e-5f);
    Frames(2);  // 1.25
    ExpectNear(tr.position(), {1, 0, 0});
    ExpectNear(tr.localScale(), Vec3(2.5f));
    EXPECT_EQ(log, "");
    Frames(1);  // 1.5
    // A callback at the very end of the timeline still runs, and before the sequence's own
    // OnComplete.
    EXPECT_EQ(log, "cC");
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, LeftoverTimeCarriesIntoTheNextTween) {
    tr.SetPosition({0, 0, 0});
    std::vector<float> startsAt;
    // A relative move takes its start when it begins, not when it is made. Starting at x = 3 it
    // aims for (3, 3, 0); had it started from the origin, it would pull x back.
    Tween second = DOMove(tr, {0, 3, 0}, 0.3f).SetEase(Ease::Linear).SetRelative();
    second.OnStart([&] { startsAt.push_back(tr.position().x); });
    tween::NewSequence().Append(DOMove(tr, {3, 0, 0}, 0.3f).SetEase(Ease::Linear)).Append(second);
    Frames(1, 0.25f);
    Frames(1, 0.25f);  // 0.5: the first ended at 0.3, the second has run 0.2 of 0.3
    // The second move has run 0.2 of 0.3 s, so y = 3 * 0.2 / 0.3 = 2.
    ExpectNear(tr.position(), {3, 2, 0});
    ASSERT_EQ(startsAt.size(), 1u);
    EXPECT_FLOAT_EQ(startsAt[0], 3.0f);  // started from where the first one ended
}

TEST_F(SequenceTest, DelaysOfNestedTweensBecomeOffsets) {
    tr.SetPosition({0, 0, 0});
    Sequence s = tween::NewSequence().Append(
        DOMove(tr, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f));
    // The delay counts as part of the timeline: 0.5 of waiting plus 0.5 of moving.
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    Frames(3);
    ExpectNear(tr.position(), {0.5f, 0, 0});
}

TEST_F(SequenceTest, EndlessRestartLoopReplaysFromTheRestPose) {
    // An idle shine: a pause, then a sweep, forever; killing it puts the shine back.
    tr.SetLocalPosition({0, 0, 0});
    int loops = 0;
    Sequence s = tween::NewSequence();
    // A paused sequence has not started, so steps can still be added to it afterwards.
    s.Pause();
    s.AppendInterval(1.0f)
        .Append(DOLocalMove(tr, {4, 0, 0}, 0.5f).SetEase(Ease::Linear))
        .SetLoops(-1, LoopType::Restart)
        .OnStepComplete([&] { ++loops; })
        .OnKill([this] {
            tr.SetLocalPosition({0, 0, 0});
        });
    Frames(4);
    EXPECT_EQ(tr.localPosition().x, 0.0f);  // paused
    s.Play();
    Frames(5);  // 1.25: a quarter into... the sweep (0.25 of 0.5)
    ExpectNear(tr.localPosition(), {2, 0, 0});
    Frames(2);  // 1.75: second loop, in its pause, back at rest
    EXPECT_EQ(loops, 1);
    // The interval writes nothing itself, so the loop must rewind the move to its start, or x
    // would stay at 4 through the pause.
    ExpectNear(tr.localPosition(), {0, 0, 0});
    Frames(4);  // 2.75: 0.25 into the second sweep
    ExpectNear(tr.localPosition(), {2, 0, 0});
    s.Kill();
    // No frame is stepped after Kill: OnKill has to run inside the call.
    EXPECT_EQ(tr.localPosition(), Vec3(0, 0, 0));
}

TEST_F(SequenceTest, EndlessBounceSequence) {
    Sequence s = tween::NewSequence()
                     .AppendInterval(0.25f)
                     .Append(DOScale(tr, 1.5f, 0.5f).SetEase(Ease::Linear))
                     .AppendInterval(0.25f)
                     .Append(DOScale(tr, 1.0f, 0.5f).SetEase(Ease::Linear));
    s.SetLoops(-1);
    Frames(3);  // 0.75: top of the bounce
    ExpectNear(tr.localScale(), Vec3(1.5f));
    Frames(2);  // 1.25: halfway down
    // The second scale goes from 1.5 back to 1.0 and is half done, giving 1.25.
    ExpectNear(tr.localScale(), Vec3(1.25f));
    Frames(2);  // 0.25 into loop two: rewound to the rest pose
    ExpectNear(tr.localScale(), Vec3(1.0f));
    EXPECT_EQ(s.CompletedLoops(), 1);
}

TEST_F(SequenceTest, IncrementalSequenceLoopsContinue) {
    tr.SetPosition({0, 0, 0});
    Sequence s = tween::NewSequence().Append(DOMove(tr, {1, 0, 0}, 0.5f).SetEase(Ease::Linear));
    // Each loop starts where the last one ended, so three loops of one unit reach x = 3 after 1.5
    // s.
    s.SetLoops(3, LoopType::Incremental);
    Frames(6);
    ExpectNear(tr.position(), {3, 0, 0});
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, KillingTheSequenceKillsItsTweensQuietly) {
    int childKills = 0;
    Tween child = DOMove(tr, {1, 0, 0}, 1.0f).OnKill([&] { ++childKills; });
    Sequence s = tween::NewSequence().Append(child);
    Frames(1);
    child.Kill();  // nested tweens follow their sequence
    EXPECT_TRUE(child.IsActive());
    s.Kill();
    EXPECT_FALSE(child.IsActive());
    // A nested tween that goes away with its sequence does not run its own OnKill.
    EXPECT_EQ(childKills, 0);
    Frames(1);
    EXPECT_EQ(tween::TotalCount(), 0);
}

TEST_F(SequenceTest, CompleteRunsTheRestOfTheTimelineInOrder) {
    log.clear();
    tr.SetPosition({0, 0, 0});
    Sequence s = tween::NewSequence()
                     .Append(DOMove(tr, {1, 0, 0}, 1.0f).OnComplete([&] { log += '1'; }))
                     .AppendCallback([&] { log += 'c'; })
                     .Append(DOMove(tr, {1, 5, 0}, 1.0f).OnComplete([&] { log += '2'; }));
    s.OnComplete([&] { log += 'S'; });
    Frames(1);
    // At 0.25 s nothing has finished yet. Complete must run both moves and the callback between
    // them in timeline order, and the sequence's OnComplete last.
    s.Complete();
    EXPECT_EQ(log, "1c2S");
    EXPECT_EQ(tr.position(), Vec3(1, 5, 0));
}

TEST_F(SequenceTest, RefusesWhatCannotJoin) {
    Sequence s = tween::NewSequence().Append(DOMove(tr, {1, 0, 0}, 1.0f));
    Frames(1);
    Tween late = DOScale(tr, 2.0f, 1.0f);
    // A refused tween is left alone: the duration stays 1.0 and the tween goes on playing by
    // itself, as checked at the end.
    s.Append(late);  // the sequence already started
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    Sequence other = tween::NewSequence();
    other.Append(other);  // itself
    other.Append(s);      // started
    EXPECT_FLOAT_EQ(other.Duration(), 0.0f);
    Frames(1);
    EXPECT_TRUE(late.IsPlaying());
}

TEST_F(SequenceTest, NestedSequence) {
    tr.SetPosition({0, 0, 0});
    Sequence inner = tween::NewSequence()
                         .Append(DOMoveX(tr, 1, 0.5f).SetEase(Ease::Linear))
                         .Append(DOMoveY(tr, 1, 0.5f).SetEase(Ease::Linear));
    Sequence outer = tween::NewSequence().AppendInterval(0.25f).Append(inner);
    EXPECT_FLOAT_EQ(outer.Duration(), 1.25f);
    // One second less the 0.25 interval leaves the inner sequence at 0.75: x is done and y is half
    // way.
    Frames(4);  // inner at 0.75
    ExpectNear(tr.position(), {1, 0.5f, 0});
    Frames(1);
    ExpectNear(tr.position(), {1, 1, 0});
    EXPECT_FALSE(outer.IsActive());
}

}  // namespace
}  // namespace hf::testing

namespace hf::testing {
namespace {

// Start times that do not add up exactly in floats (0.5 + 0.05 + 1.0) must still complete the
// last step, and leave it exactly at its end value, when the sequence itself completes.
TEST_F(SequenceTest, LastStepCompletesWhenItsStartIsNotExactInFloats) {
    GameObject* target = GameObject::Create("target");
    tr.SetPosition({0, 0, 0});
    int moveCompleted = 0, sequenceCompleted = 0;
    Tween move = DOMove(tr, {2, 0, 3}, 1.0f);
    move.OnComplete([&] { ++moveCompleted; });
    tween::NewSequence()
        .AppendInterval(0.5f)
        .Append(DOLookAt(tr, target->transform.position() + Vec3(1, 0, 0), 0.05f))
        .Append(move)
        .OnComplete([&] { ++sequenceCompleted; });
    // This is 30 s for a timeline of about 1.55 s, so a step not completed by now never would be.
    Frames(120);
    EXPECT_EQ(sequenceCompleted, 1);
    EXPECT_EQ(moveCompleted, 1);
    // Compared exactly: a last step cut short by rounding would stop just before its end value.
    EXPECT_EQ(tr.position(), Vec3(2, 0, 3));
}

}  // namespace
}  // namespace hf::testing
