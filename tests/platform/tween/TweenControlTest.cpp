/*
 * Exercises the controls of tweens: looping, pausing, completing, killing, restarting, time scale,
 * and operations by target. Each test makes tweens, steps the engine, and checks the written
 * value, the state seen through the handle and often the order of callbacks, kept as letters in
 * the fixture's log. A Tween is a handle that names a slot, and slots are reused, so several tests
 * keep old handles and check that they cannot touch a newer tween. The later tests change tweens
 * from inside callbacks, while the engine is still updating them.
 */
#include <string>
#include <vector>

#include "platform/tween/TweenFixture.h"
#include "platform/tween/TweenManager.h"

namespace hf::testing {
namespace {

using ControlTest = TweenTest;

// Records the callbacks of a tween as one letter each, into the fixture's log.
struct Recorder {
    // Clearing here lets a test make one Recorder per table row and start each row with an empty
    // log.
    explicit Recorder(std::string& out) : log(out) { log.clear(); }
    std::string& log;
    template <class T>
    T& Attach(T& t) {
        // The callbacks hold a pointer to the string, not to the Recorder. They stay valid after
        // the Recorder goes out of scope, because the string belongs to the fixture.
        std::string* l = &log;
        t.OnStart([l] { *l += 'S'; })
            .OnPlay([l] { *l += 'P'; })
            .OnPause([l] { *l += 'p'; })
            .OnStepComplete([l] { *l += 's'; })
            .OnComplete([l] { *l += 'C'; })
            .OnKill([l] { *l += 'K'; });
        return t;
    }
};

// One row of the loop test: the loop type and the positions it must produce.
struct LoopCase {
    const char* name;
    LoopType type;
    float expectedAfter[6];  // x after each quarter-second frame, loops of 0.5 s from 0 to 2
};

TEST_F(ControlTest, LoopTypes) {
    // A frame that lands exactly on a loop's end shows the end value, so Restart gives 2 at 0.5 s
    // and not 0. Yoyo runs its second loop back to 0, and Incremental adds 2 per loop.
    const LoopCase cases[] = {
        {"restart", LoopType::Restart, {1, 2, 1, 2, 1, 2}},
        {"yoyo", LoopType::Yoyo, {1, 2, 1, 0, 1, 2}},
        {"incremental", LoopType::Incremental, {1, 2, 3, 4, 5, 6}},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows leave the object at different places, and each tween takes its start from where
        // the object is.
        tr.SetPosition({0, 0, 0});
        int steps = 0;
        Tween t = DOMove(tr, {2, 0, 0}, 0.5f)
                      .SetEase(Ease::Linear)
                      .SetLoops(3, c.type)
                      .OnStepComplete([&] { ++steps; });
        for (float x : c.expectedAfter) {
            Frames(1);
            EXPECT_NEAR(tr.position().x, x, 1e-4f);
        }
        // The last loop counts as a step too, although the tween also completes there.
        EXPECT_EQ(steps, 3);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(ControlTest, LeftoverTimeFlowsIntoTheNextLoop) {
    tr.SetPosition({0, 0, 0});
    Tween t = DOMove(tr, {1, 0, 0}, 0.2f).SetEase(Ease::Linear).SetLoops(-1);
    Frames(1);  // 0.05 s into the second loop
    // One 0.25 s frame ends the 0.2 s loop and carries 0.05 s over: 0.05 / 0.2 = 0.25 of the next
    // loop.
    EXPECT_NEAR(tr.position().x, 0.25f, 1e-4f);
    EXPECT_EQ(t.CompletedLoops(), 1);
    // With false, the elapsed time is that of the current loop, not the total of 0.25 s.
    EXPECT_NEAR(t.Elapsed(false), 0.05f, 1e-5f);
}

TEST_F(ControlTest, CallbackOrderOfANaturalEnd) {
    Recorder r(log);
    int updates = 0;
    Tween t = DOMove(tr, {1, 0, 0}, 0.5f);
    r.Attach(t).OnUpdate([&] { ++updates; });
    Frames(3);
    // The final loop reports its step first, then completion, then the kill that follows a natural
    // end.
    EXPECT_EQ(r.log, "SPsCK");
    // The tween ends on the second frame, so the third one must not update it.
    EXPECT_EQ(updates, 2);
}

// One way to end a tween, with the letters and the position it must leave. The lambdas in the
// table capture nothing, so they convert to plain function pointers.
struct EndCase {
    const char* name;
    void (*end)(const Tween&);
    const char* log;
    float x;
};

TEST_F(ControlTest, KillCompleteAndTheirCallbacks) {
    // No ease is set here, so the default applies: half way in time the object is at 1 - 0.5 * 0.5
    // = 0.75. A plain kill leaves it there, while the two completing ways move it to the end and
    // run the step and completion callbacks first.
    const EndCase cases[] = {
        {"kill", [](const Tween& t) { t.Kill(); }, "SPK", 0.75f},
        {"kill completing", [](const Tween& t) { t.Kill(true); }, "SPsCK", 1.0f},
        {"complete", [](const Tween& t) { t.Complete(); }, "SPsCK", 1.0f},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        tr.SetPosition({0, 0, 0});
        Recorder r(log);
        Tween t = DOMove(tr, {1, 0, 0}, 1.0f);
        r.Attach(t);
        Frames(2);
        c.end(t);
        // Checked before another frame is stepped, so the callbacks must have run inside the call
        // itself.
        EXPECT_EQ(r.log, c.log);
        EXPECT_NEAR(tr.position().x, c.x, 1e-5f);
        EXPECT_FALSE(t.IsActive());
        Frames(2);
        EXPECT_EQ(r.log, c.log);  // nothing more after the end
    }
}

TEST_F(ControlTest, CompleteBeforeStartStillStartsAndEnds) {
    tr.SetPosition({0, 0, 0});
    Recorder r(log);
    Tween t = DOMove(tr, {3, 0, 0}, 1.0f).SetDelay(5);
    r.Attach(t);
    // The five-second delay has not passed and no frame has run. Complete skips the wait but still
    // captures the start value and runs the start callbacks.
    t.Complete();
    EXPECT_EQ(r.log, "SPsCK");
    EXPECT_EQ(tr.position(), Vec3(3, 0, 0));
}

TEST_F(ControlTest, CompleteOfYoyoLoopsEndsWhereTheLastLoopEnds) {
    tr.SetPosition({0, 0, 0});
    // An even number of yoyo loops ends back at the start, so completing must not simply write the
    // target value.
    DOMove(tr, {2, 0, 0}, 1.0f).SetLoops(2, LoopType::Yoyo).Complete();
    EXPECT_EQ(tr.position(), Vec3(0, 0, 0));
    // Three loops of 2 units each, from 0, end at 6.
    DOMove(tr, {2, 0, 0}, 1.0f).SetLoops(3, LoopType::Incremental).Complete();
    EXPECT_EQ(tr.position(), Vec3(6, 0, 0));
}

TEST_F(ControlTest, PauseHoldsAndPlayResumesWithCallbacks) {
    tr.SetPosition({0, 0, 0});
    Recorder r(log);
    Tween t = DOMove(tr, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    r.Attach(t);
    Frames(1);
    t.Pause();
    t.Pause();  // already paused: no second callback
    // These four frames would be enough to finish the tween if the pause did not hold.
    Frames(4);
    EXPECT_NEAR(tr.position().x, 0.25f, 1e-5f);
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_TRUE(t.IsActive());
    t.Play();
    Frames(1);
    EXPECT_NEAR(tr.position().x, 0.5f, 1e-5f);
    // The second P comes from resuming; S is not repeated, since the tween had already started.
    EXPECT_EQ(r.log, "SPpP");
}

TEST_F(ControlTest, TimeScaleStretchesAndIndependentUpdateIgnoresIt) {
    GameObject* other = GameObject::Create("other");
    tr.SetPosition({0, 0, 0});
    DOMove(tr, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    DOMove(other->transform, {1, 0, 0}, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    Time::SetTimeScale(0.5f);
    // Half a second of real time is 0.25 s scaled. The tween with SetUpdate(true) uses the real
    // time and moves twice as far.
    Frames(2);
    EXPECT_NEAR(tr.position().x, 0.25f, 1e-5f);
    EXPECT_NEAR(other->transform.position().x, 0.5f, 1e-5f);
    Time::SetTimeScale(0.0f);
    Frames(2);
    EXPECT_NEAR(tr.position().x, 0.25f, 1e-5f);
    EXPECT_NEAR(other->transform.position().x, 1.0f, 1e-5f);
    Time::SetTimeScale(1.0f);
}

TEST_F(ControlTest, RestartRewindsToTheStartValues) {
    tr.SetPosition({0, 0, 0});
    Tween t = DOMove(tr, {4, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Frames(2);
    t.Restart();
    // The start value is written by Restart itself, before any further frame.
    EXPECT_EQ(tr.position(), Vec3(0, 0, 0));
    Frames(1);
    EXPECT_NEAR(tr.position().x, 1.0f, 1e-5f);
}

TEST_F(ControlTest, TargetOperationsReachOnlyTheirTarget) {
    GameObject* other = GameObject::Create("other");
    Recorder r(log);
    Tween a = DOMove(tr, {1, 0, 0}, 1.0f);
    Tween b = DOScale(tr, 2.0f, 1.0f);
    Tween c = DOMove(other->transform, {1, 0, 0}, 1.0f);
    r.Attach(a);
    Frames(1);
    // Target operations return how many tweens they changed: the move and the scale share this
    // transform, and the other object's tween is not counted.
    EXPECT_EQ(DOPause(tr), 2);
    EXPECT_EQ(DOPause(tr), 0);  // already paused
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_TRUE(c.IsPlaying());
    // Both tweens are paused here. Passing true counts paused tweens as well; the default looks
    // only for playing ones.
    EXPECT_TRUE(tween::IsTweening(&tr, true));
    EXPECT_FALSE(tween::IsTweening(&tr));
    EXPECT_EQ(DOPlay(tr), 2);
    EXPECT_EQ(DOKill(tr), 2);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_TRUE(c.IsActive());
    EXPECT_EQ(r.log, "SPpPK");
    // With true the tween is completed before it is killed, so the object must be at the end
    // position.
    EXPECT_EQ(tween::KillTarget(&other->transform, true), 1);
    EXPECT_EQ(other->transform.position(), Vec3(1, 0, 0));
}

TEST_F(ControlTest, SetTargetRetargetsAGetterTween) {
    int owner = 0;
    float v = 0;
    // A getter and setter name no object, so the tween is found by the address given to SetTarget.
    // The value of owner is never read.
    Tween t = tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).SetTarget(&owner);
    EXPECT_EQ(tween::CompleteTarget(&owner), 1);
    EXPECT_EQ(v, 1.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(ControlTest, StaleHandlesDoNothingEvenWhenTheirSlotIsReused) {
    Tween old = DOMove(tr, {1, 0, 0}, 0.25f);
    Frames(1);
    ASSERT_FALSE(old.IsActive());
    tr.SetPosition({0, 0, 0});
    Tween fresh = DOMove(tr, {1, 0, 0}, 1.0f);
    // Without a shared slot, the calls below would prove nothing about stale handles.
    EXPECT_EQ(fresh.slot(), old.slot());  // the slot came back
    old.Kill();
    old.Complete();
    old.Pause();
    // Setters on a stale handle can still be chained. They must not pass the loops, the delay or
    // the callback on to the fresh tween.
    old.SetLoops(5).SetDelay(3).OnComplete([] { FAIL() << "stale handle reached a tween"; });
    EXPECT_TRUE(fresh.IsPlaying());
    EXPECT_EQ(old.Elapsed(), 0.0f);
    Tween empty;
    empty.Kill(true);
    EXPECT_FALSE(empty.IsActive());
    Frames(4);
    EXPECT_EQ(tr.position(), Vec3(1, 0, 0));
}

TEST_F(ControlTest, ReplacingFromOnCompleteKeepsTheCountSteady) {
    int finished = 0;
    // The callback captures this, so the Chain object has to stay in place until the last link has
    // finished.
    struct Chain {
        Transform* tr;
        int* finished;
        void Next() {
            DOMove(*tr, tr->position() + Vec3(1, 0, 0), 0.25f).OnComplete([this] {
                ++*finished;
                Next();
            });
        }
    } chain{&tr, &finished};
    tr.SetPosition({0, 0, 0});
    chain.Next();
    for (int i = 0; i < 8; ++i) {
        Frames(1);
        // Each frame ends one link and starts the next from its OnComplete. The ended tween must
        // already be gone from the count, and the new one already in it.
        EXPECT_EQ(tween::TotalCount(), 1);
    }
    EXPECT_EQ(finished, 8);
    EXPECT_NEAR(tr.position().x, 8.0f, 1e-4f);
}

// A chain reuses the slots of the tweens that ended before it: a handle kept from an earlier link
// names the slot of a later one, yet never reaches it.
TEST_F(ControlTest, StaleHandlesOfAChainNeverReachTheTweenInTheirSlot) {
    std::vector<Tween> links;
    struct Chain {
        Transform* tr;
        std::vector<Tween>* links;
        void Next() {
            links->push_back(
                DOMove(*tr, tr->position() + Vec3(1, 0, 0), 0.25f).OnComplete([this] { Next(); }));
        }
    } chain{&tr, &links};
    links.reserve(16);
    tr.SetPosition({0, 0, 0});
    chain.Next();
    // Six links end and a seventh is running, so the vector holds seven handles and only the last
    // one is live.
    Frames(6);
    const Tween live = links.back();
    ASSERT_TRUE(live.IsActive());
    bool sharesSlot = false;
    // Writing i + 1 < size leaves out the live handle and, unlike size - 1, cannot wrap around on
    // an empty vector.
    for (std::size_t i = 0; i + 1 < links.size(); ++i) {
        const Tween& old = links[i];
        EXPECT_FALSE(old.IsActive()) << i;
        sharesSlot |= old.slot() == live.slot();
        old.Kill();
        old.Pause();
        old.Complete();
    }
    EXPECT_TRUE(sharesSlot);  // otherwise this test shows nothing
    EXPECT_TRUE(live.IsPlaying());
    Frames(1);
    // The object was at x = 6. One more frame takes the live link to 7, which shows that the calls
    // on the old handles did not disturb it.
    EXPECT_NEAR(tr.position().x, 7.0f, 1e-4f);
}

// Tweens replaced from their OnComplete keep their turn in the update: a crowd of chained moves
// is walked in one steady order, frame after frame.
TEST_F(ControlTest, ChainedTweensKeepTheirTurnInTheUpdate) {
    GameObject* objects[4] = {GameObject::Create("a"), GameObject::Create("b"),
                              GameObject::Create("c"), GameObject::Create("d")};
    // The name doubles as the expected turn: the chains start in alphabetical order, so a steady
    // update order logs the letters sorted.
    struct Chain {
        Transform* tr;
        char name;
        float life;
        std::string* log;
        void Next() {
            DOMove(*tr, tr->position() + Vec3(1, 0, 0), life)
                .OnUpdate([this] { *log += name; })
                .OnComplete([this] { Next(); });
        }
    };
    // Different lives, so that the tweens end in different frames and in different orders.
    Chain chains[4] = {{&objects[0]->transform, 'a', 0.5f, &log},
                       {&objects[1]->transform, 'b', 0.25f, &log},
                       {&objects[2]->transform, 'c', 0.75f, &log},
                       {&objects[3]->transform, 'd', 0.25f, &log}};
    // The callbacks keep pointers to these array elements, so the loop must go by reference and
    // not start copies.
    for (Chain& c : chains) c.Next();
    Tween stray = DOMove(tr, {1, 0, 0}, 0.5f);  // ends unreplaced, leaving a hole
    // Twelve frames are 3 s, long enough for even the slowest chain, at 0.75 s a link, to be
    // replaced several times.
    for (int frame = 0; frame < 12; ++frame) {
        log.clear();
        Frames(1);
        // A replacement starts on the frame after its predecessor ended, in its place.
        std::string seen;
        // Keeps the first appearance of each letter, so a repeated letter does not matter but a
        // changed order does: "abcd" passes, while "bacd" fails.
        for (char ch : log) {
            if (seen.find(ch) == std::string::npos) seen += ch;
        }
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << frame << ": " << log;
    }
    EXPECT_FALSE(stray.IsActive());
}

// Hooks set, replaced and cleared: only the ones holding a callback run, and a finished tween's
// callbacks are released (their captured state destroyed) before their block serves another.
TEST_F(ControlTest, HooksRunOnlyWhileSetAndAreReleasedWithTheirTween) {
    // Counts how often a captured value is really destroyed. Declaring the move constructor
    // removes copying, so the callback has to be moved into the tween.
    struct Counted {
        int* destroyed;
        explicit Counted(int* d) : destroyed(d) {}
        // The moved-from object gives up its counter. Otherwise each temporary on the way into the
        // tween would count as a destruction.
        Counted(Counted&& o) noexcept : destroyed(o.destroyed) { o.destroyed = nullptr; }
        ~Counted() {
            if (destroyed) ++*destroyed;
        }
    };
    int destroyed = 0;
    {
        Tween t = DOMove(tr, {1, 0, 0}, 0.25f);
        // Setting nullptr clears the update hook, and the second OnStart replaces the first, so
        // neither 'u' nor 'a' may appear in the log.
        t.OnUpdate([this] { log += 'u'; })
            .OnUpdate(nullptr)
            .OnStart([this] { log += 'a'; })
            .OnStart([this] { log += 'S'; })
            .OnComplete([this, c = Counted(&destroyed)] { log += 'C'; });
        // A plain move has no waypoints, so this hook never runs; what it captured must be
        // released all the same.
        t.OnWaypointChange([this, c = Counted(&destroyed)](int) { log += 'w'; });
        Frames(2);
        EXPECT_EQ(log, "SC");
        EXPECT_FALSE(t.IsActive());
        // One from OnComplete and one from OnWaypointChange. The handle is still in scope, so the
        // release depends on the tween ending and not on the handle going away.
        EXPECT_EQ(destroyed, 2);
    }
    // A tween taking the recycled block runs only what it sets itself.
    log.clear();
    DOMove(tr, {2, 0, 0}, 0.25f).OnKill([this] { log += 'K'; });
    Frames(2);
    // An 'S' or 'C' here would mean that hooks of the finished tween had survived into this one.
    EXPECT_EQ(log, "K");
}

TEST_F(ControlTest, ACallbackMayKillItsOwnTweenAndOthers) {
    GameObject* other = GameObject::Create("other");
    Tween victim = DOMove(other->transform, {1, 0, 0}, 1.0f);
    // Declared before it is assigned, because the callback refers to the handle by reference and
    // uses it once the tween is running.
    Tween self;
    int updates = 0;
    self = DOMove(tr, {1, 0, 0}, 1.0f).OnUpdate([&] {
        ++updates;
        victim.Kill();
        // The tween is killed while its own update callback is running, so the engine must not go
        // on with it afterwards. Three frames are stepped, yet only one update may be counted.
        self.Kill();
    });
    Frames(3);
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(self.IsActive());
    EXPECT_FALSE(victim.IsActive());
    EXPECT_EQ(tween::TotalCount(), 0);
}

TEST_F(ControlTest, KillAllEndsEverything) {
    DOMove(tr, {1, 0, 0}, 1.0f);
    tween::DelayedCall(1.0f, [] {});
    tween::NewSequence().AppendInterval(1.0f);
    // The move, the delayed call and the sequence count as one each; the interval inside the
    // sequence adds nothing.
    EXPECT_EQ(tween::KillAll(), 3);
    Frames(1);
    EXPECT_EQ(tween::TotalCount(), 0);
}

}  // namespace
}  // namespace hf::testing
