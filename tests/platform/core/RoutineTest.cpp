/*
 * Drives coroutine routines frame by frame and checks when they resume, stop and release their
 * bookkeeping. StartRoutine ties a routine to an owning component and runs it at once to its first
 * wait; after that the engine's frames move it on. The small coroutines write into variables of
 * the test through pointers, so those variables must outlive the routine's last resume. Stopping
 * is checked from several sides: through the handle, from inside the routine, and by deactivating
 * or destroying the owner's object.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/routine/Routine.h"

namespace hf {
namespace {

class Owner : public Component {};

// Each mark is the game time at which a wait ended, so the marks show both how many waits finished
// and when.
Routine Waiter(std::vector<double>* marks, float seconds, int times) {
    for (int i = 0; i < times; ++i) {
        co_await Seconds(seconds);
        marks->push_back(Time::time());
    }
}

Routine Child(std::vector<int>* order) {
    order->push_back(2);
    co_await NextFrame();
    order->push_back(3);
}

Routine Parent(std::vector<int>* order) {
    order->push_back(1);
    co_await Child(order);
    order->push_back(4);
    co_await Child(order);
    order->push_back(5);
}

class RoutineTest : public ::testing::Test {
  protected:
    Engine engine;
    // Members are initialized in order of declaration, so the engine already exists when this
    // object is created. Keep it declared first.
    Owner* owner = GameObject::Create("owner")->AddComponent<Owner>();
    static constexpr float kFrame = 1.0f / 60.0f;
};

TEST_F(RoutineTest, RunsAtOnceUpToFirstWaitThenResumesAfterScaledSeconds) {
    std::vector<double> marks;
    RoutineHandle h = StartRoutine(owner, Waiter(&marks, 0.5f, 2));
    EXPECT_TRUE(h.IsRunning());
    engine.RunFrames(29);  // 0.483 s
    EXPECT_TRUE(marks.empty());
    engine.Step(kFrame);  // 0.5 s
    ASSERT_EQ(marks.size(), 1u);
    // A wait can end only on a frame, hence the tolerance of one frame.
    EXPECT_NEAR(marks[0], 0.5, kFrame);
    engine.RunFor(0.5);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, TimeScaleStretchesWaits) {
    std::vector<double> marks;
    StartRoutine(owner, Waiter(&marks, 1.0f, 1));
    Time::SetTimeScale(0.5f);
    engine.RunFrames(118);  // 1.967 s of frames, 0.983 s of game time
    EXPECT_TRUE(marks.empty());
    // 120 frames at half speed make 1.0 s of game time, just enough for the wait.
    engine.RunFrames(2);
    EXPECT_EQ(marks.size(), 1u);
    Time::SetTimeScale(0.0f);
    std::vector<double> frozen;
    StartRoutine(owner, Waiter(&frozen, 0.1f, 1));
    // At scale 0 game time stands still, so even a 0.1 s wait outlasts five seconds of frames.
    engine.RunFor(5);
    EXPECT_TRUE(frozen.empty());
}

TEST_F(RoutineTest, StopWhileWaitingNeverResumesAndFreesHandle) {
    std::vector<double> marks;
    RoutineHandle h = StartRoutine(owner, Waiter(&marks, 0.1f, 5));
    // The first wait ends at about 0.1 s, so at 0.15 s the routine is in the middle of its second.
    engine.RunFor(0.15);
    ASSERT_EQ(marks.size(), 1u);
    h.Stop();
    EXPECT_FALSE(h.IsRunning());
    engine.RunFor(1);
    EXPECT_EQ(marks.size(), 1u);
    // Both counts must drop, the owner's own and the scheduler's.
    EXPECT_EQ(owner->runningRoutines, 0);
    EXPECT_EQ(Routines().runningCount(), 0u);
}

TEST_F(RoutineTest, OwnerDeactivatedOrDestroyedStopsItsRoutinesOnly) {
    Owner* other = GameObject::Create("other")->AddComponent<Owner>();
    std::vector<double> mine, theirs;
    RoutineHandle a = StartRoutine(owner, Waiter(&mine, 0.1f, 100));
    RoutineHandle b = StartRoutine(other, Waiter(&theirs, 0.1f, 100));
    owner->gameObject->SetActive(false);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_TRUE(b.IsRunning());
    // Disabling a component (not its object) keeps its routines, as the engine promises.
    other->SetEnabled(false);
    EXPECT_TRUE(b.IsRunning());
    engine.RunFor(0.35);
    EXPECT_TRUE(mine.empty());
    // Waits of 0.1 s end near 0.1, 0.2 and 0.3 s, so 0.35 s leaves three marks.
    EXPECT_EQ(theirs.size(), 3u);
    GameObject::Destroy(other->gameObject);
    EXPECT_FALSE(b.IsRunning());
}

TEST_F(RoutineTest, NestedRoutinesRunInOrderAndResumeTheCaller) {
    std::vector<int> order;
    RoutineHandle h = StartRoutine(owner, Parent(&order));
    // No frame has run yet: the start alone carries control through Parent and into Child up to
    // its first wait.
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    engine.Step(kFrame);
    // A finished child hands back to its caller within the same frame. One step therefore ends the
    // first child (3), continues the parent (4) and starts the second child (2).
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 2}));
    engine.Step(kFrame);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 2, 3, 5}));
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, StoppingAParentInsideANestedWaitDestroysBoth) {
    std::vector<int> order;
    RoutineHandle h = StartRoutine(owner, Parent(&order));
    // The handle names the parent, yet the waiting child must go with it, or a later frame would
    // add 3.
    h.Stop();
    engine.RunFrames(3);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(Routines().runningCount(), 0u);
}

Routine WaitFor(bool* flag, int* after) {
    co_await Until([flag] { return *flag; });
    ++*after;
    co_await While([flag] { return *flag; });
    ++*after;
}

TEST_F(RoutineTest, UntilAndWhileCheckEveryFrame) {
    bool flag = false;
    int after = 0;
    StartRoutine(owner, WaitFor(&flag, &after));
    engine.RunFrames(5);
    EXPECT_EQ(after, 0);
    flag = true;
    engine.Step(kFrame);
    // The same frame moves on to the While, which finds the flag still true and waits, so only one
    // step is counted.
    EXPECT_EQ(after, 1);
    engine.RunFrames(5);
    EXPECT_EQ(after, 1);
    flag = false;
    engine.Step(kFrame);
    EXPECT_EQ(after, 2);
}

// Takes a pointer to the handle because the body starts before StartRoutine has returned it. The
// first wait gives the caller time to store the handle before Stop uses it.
Routine SelfStopper(RoutineHandle* self, int* ran) {
    ++*ran;
    co_await NextFrame();
    ++*ran;
    self->Stop();  // stopping itself while running: frame freed when it next yields
    co_await NextFrame();
    ++*ran;
}

TEST_F(RoutineTest, ARoutineCanStopItself) {
    RoutineHandle h;
    int ran = 0;
    h = StartRoutine(owner, SelfStopper(&h, &ran));
    engine.RunFrames(4);
    // One count comes from the start and one from the first resume; the line after the second wait
    // is never reached.
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(Routines().runningCount(), 0u);
}

// Stops its timer when hidden, as pooled effects do; the timer is what hides the object.
class SelfHider : public Component {
  public:
    RoutineHandle timer;
    void OnDisable() override { timer.Stop(); }
};

Routine HideOwnObject(Component* self, int* ran) {
    co_await NextFrame();
    ++*ran;
    // Runs OnDisable before returning, which stops this very routine while it is still executing,
    // so its frame must survive until the next wait.
    self->gameObject->SetActive(false);
    ++*ran;  // it finishes this step; its next wait never ends
    co_await NextFrame();
    ++*ran;
}

// A routine that hides its own object is already stopping when the deactivation stops the rest;
// the component's other routines must stop all the same, and its count must stay right for the
// next showing.
TEST_F(RoutineTest, ARoutineHidingItsOwnObjectStopsItsSiblingsToo) {
    auto* hider = GameObject::Create("fx")->AddComponent<SelfHider>();
    int ran = 0;
    std::vector<double> marks;
    hider->timer = StartRoutine(hider, HideOwnObject(hider, &ran));
    RoutineHandle sibling = StartRoutine(hider, Waiter(&marks, 0.5f, 1));
    EXPECT_EQ(hider->runningRoutines, 2);
    // The sibling waits 0.5 s and three frames are far less, so it can only have ended by being
    // stopped.
    engine.RunFrames(3);
    EXPECT_EQ(ran, 2);
    EXPECT_FALSE(hider->gameObject->activeSelf());
    EXPECT_FALSE(sibling.IsRunning());
    EXPECT_EQ(hider->runningRoutines, 0);
    EXPECT_EQ(Routines().runningCount(), 0u);

    hider->gameObject->SetActive(true);
    hider->timer = StartRoutine(hider, HideOwnObject(hider, &ran));
    RoutineHandle again = StartRoutine(hider, Waiter(&marks, 0.1f, 1));
    EXPECT_EQ(hider->runningRoutines, 2);
    // This time the object is hidden from outside, before the new timer's first frame, so ran
    // stays at 2.
    hider->gameObject->SetActive(false);
    EXPECT_FALSE(again.IsRunning());
    EXPECT_EQ(hider->runningRoutines, 0);
    // Longer than either wait, so a routine that had survived would show itself in marks or ran.
    engine.RunFor(0.6);
    EXPECT_TRUE(marks.empty());
    EXPECT_EQ(ran, 2);
}

TEST_F(RoutineTest, StaleHandleDoesNotStopARoutineThatReusedItsSlot) {
    std::vector<double> first, second;
    // A wait of zero seconds still lasts until the next frame, which ends the routine and frees
    // its slot.
    RoutineHandle a = StartRoutine(owner, Waiter(&first, 0.0f, 1));
    engine.Step(kFrame);
    EXPECT_FALSE(a.IsRunning());
    RoutineHandle b = StartRoutine(owner, Waiter(&second, 0.1f, 1));
    // Both handles share an index, so the index alone cannot tell the old routine from the new
    // one.
    EXPECT_EQ(a.index, b.index);
    a.Stop();
    EXPECT_TRUE(b.IsRunning());
}

}  // namespace
}  // namespace hf
