// Pooled effects put themselves away: by their particles ending or by a timer.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/ParticleSystem.h"
#include "services/effects/AutoParticleTerminator.h"
#include "services/effects/TimedObjectDisabler.h"

namespace hf::game {
namespace {

class EffectsTest : public ::testing::Test {
  protected:
    void SetUp() override { Log::ClearCapture(); }

    // The object is already active when the component is added, and its fields are set afterwards,
    // so the timer has to read them later than the add itself.
    GameObject* Timed(float seconds, bool everyEnable, bool log = false) {
        GameObject* g = GameObject::Create("fx");
        auto* t = g->AddComponent<TimedObjectDisabler>();
        t->timer = seconds;
        t->everyEnable = everyEnable;
        t->log = log;
        return g;
    }

    Engine engine;
};

TEST_F(EffectsTest, TimerHidesTheObjectOnEveryShowing) {
    GameObject* g = Timed(0.5f, true, true);
    // The two runs bracket the timer: 0.45 s falls short of 0.5 s, and 0.55 s in all is past it.
    engine.RunFor(0.45);
    EXPECT_TRUE(g->activeSelf());
    engine.RunFor(0.1);
    EXPECT_FALSE(g->activeSelf());
    EXPECT_EQ(Log::Count("off"), 1u);

    g->SetActive(true);
    // The second showing gets the full 0.5 s again, and its own log line.
    engine.RunFor(0.55);
    EXPECT_FALSE(g->activeSelf());
    EXPECT_EQ(Log::Count("off"), 2u);
}

TEST_F(EffectsTest, HidingStopsThePendingTimer) {
    GameObject* g = Timed(0.5f, true);
    engine.RunFor(0.4);
    g->SetActive(false);
    g->SetActive(true);  // a fresh showing restarts the count
    // By now 0.8 s have passed since the first showing but 0.4 s since the second. A timer left
    // over from the first would already have hidden the object at 0.5 s.
    engine.RunFor(0.4);
    EXPECT_TRUE(g->activeSelf());
    engine.RunFor(0.15);
    EXPECT_FALSE(g->activeSelf());
}

TEST_F(EffectsTest, TimerForTheFirstShowingOnlyWhenNotEveryEnable) {
    GameObject* g = Timed(0.3f, false);
    engine.RunFor(0.35);
    EXPECT_FALSE(g->activeSelf());
    EXPECT_EQ(Log::Count("off"), 0u);  // log is off
    g->SetActive(true);
    // More than three times the 0.3 s timer, so a second countdown would have ended by now.
    engine.RunFor(1.0);
    EXPECT_TRUE(g->activeSelf());
}

TEST_F(EffectsTest, ParticleEndHidesTheObjectAndAReplayHidesItAgain) {
    GameObject* g = GameObject::Create("flash");
    auto* ps = g->AddComponent<ParticleSystem>();
    // A single burst: emission lasts 0.1 s and a particle lives 0.2 s, so nothing is left after
    // about 0.3 s. The checks sit on either side, at 0.1 s and 0.5 s.
    ps->loop = false;
    ps->duration = 0.1f;
    ps->startLifetime = 0.2f;
    ps->burstCount = 5;
    ps->rateOverTime = 0;
    g->AddComponent<AutoParticleTerminator>();
    engine.RunFor(0.1);
    EXPECT_TRUE(g->activeSelf());
    engine.RunFor(0.4);
    EXPECT_FALSE(g->activeSelf());

    g->SetActive(true);  // reused from its pool: plays again on showing
    EXPECT_TRUE(ps->isPlaying());
    engine.RunFor(0.5);
    EXPECT_FALSE(g->activeSelf());
}

TEST_F(EffectsTest, LoopingParticlesAreNeverCutShort) {
    GameObject* g = GameObject::Create("smoke");
    auto* ps = g->AddComponent<ParticleSystem>();
    ps->loop = true;
    ps->duration = 0.1f;
    g->AddComponent<AutoParticleTerminator>();
    // Ten times the duration, so reaching the end of a cycle must not count as the end of the
    // effect.
    engine.RunFor(1.0);
    EXPECT_TRUE(g->activeSelf());
    // Clearing also removes the living particles, so the effect is over at once and need not wait
    // for them to die out.
    ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    engine.RunFor(0.1);
    EXPECT_FALSE(g->activeSelf());
}

}  // namespace
}  // namespace hf::game
