/*
 * Checks the Animator with two controllers: a small one written inline for event times, speed,
 * curves and triggers, and the humanoid asset for layers, masks and cross-fades. Probe components
 * sit on the same object as the animator and record what it sends them. Tests about event times
 * run the engine in steps of 0.01 s, while tests about a pose or a state mostly call Tick
 * directly, which moves the animator without a frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/anim/AnimationEvent.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Rig.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace hf {
namespace {

// Remembers every event with the game time it arrived at.
class EventProbe : public Component {
  public:
    // Names and times grow together, so the same index in both describes one event.
    std::vector<std::string> names;
    std::vector<double> times;
    void OnAnimationEvent(const AnimationEvent& e) override {
        names.emplace_back(e.name);
        times.push_back(Time::time());
    }
};

// Stands in for a component with an animated property. Alpha starts at -1, outside the curve's
// range of 0 to 1, so a value that was never driven can't pass for a result. Returning false tells
// the caller that the property isn't handled here.
class FloatProbe : public Component {
  public:
    float alpha = -1;
    bool SetAnimatedFloat(std::string_view property, float value) override {
        if (property != "alpha") return false;
        alpha = value;
        return true;
    }
};

// Turns each parse error into a test failure but still returns the result, so all errors are
// reported at once.
AnimatorControllerPtr Parse(const std::string& text) {
    std::vector<std::string> errors;
    auto c = AnimatorController::Parse(text, "test.json", errors);
    for (const auto& e : errors) ADD_FAILURE() << e;
    return c;
}

// The alpha curve rises from 0 to 1 over a clip of 1 s, so its value equals the clip time. "Loop"
// is where the animator starts, and it has no transitions, so GO can't be used there. Only "Wait"
// reacts to GO, and with a duration of 0 it reaches "Target" without a cross-fade.
const char* kLoopController = R"({
  "parameters": [ {"name": "GO", "type": "trigger"}, {"name": "Rate", "type": "float", "default": 1} ],
  "clips": [
    {"name": "Loop", "length": 1, "loop": true, "events": [ {"time": 0.3, "name": "Tick"} ],
     "curves": [ {"path": "", "property": "float", "name": "alpha",
                  "keys": [ {"t": 0, "v": 0}, {"t": 1, "v": 1} ]} ]},
    {"name": "Other", "length": 1, "loop": true}
  ],
  "layers": [ {"name": "Base", "states": [
      {"name": "Loop", "clip": "Loop", "speedParameter": "Rate"},
      {"name": "Wait", "clip": "Other",
       "transitions": [ {"to": "Target", "conditions": [ {"parameter": "GO"} ], "duration": 0} ]},
      {"name": "Target", "clip": "Other"} ],
    "anyState": [] } ]
})";

class AnimatorTest : public ::testing::Test {
  protected:
    Engine engine;
};

TEST_F(AnimatorTest, LoopingEventFiresOncePerLoopAtItsTime) {
    GameObject* g = GameObject::Create("sign");
    auto* probe = g->AddComponent<EventProbe>();
    auto* anim = g->AddComponent<Animator>();
    anim->SetController(Parse(kLoopController));
    engine.RunFor(2.5, 0.01f);
    // The event at 0.3 comes round at 1.3 and 2.3; the next, at 3.3, lies past the 2.5 s run.
    ASSERT_EQ(probe->names.size(), 3u);
    const double expected[] = {0.3, 1.3, 2.3};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(probe->names[static_cast<std::size_t>(i)], "Tick");
        // An event arrives in the frame that passes its time, so it may be one step of 0.01 s
        // late; the rest is room for rounding.
        EXPECT_NEAR(probe->times[static_cast<std::size_t>(i)], expected[i], 0.0101) << i;
    }
}

TEST_F(AnimatorTest, SpeedParameterScalesTheStateAndEventsFollow) {
    GameObject* g = GameObject::Create("sign");
    auto* probe = g->AddComponent<EventProbe>();
    auto* anim = g->AddComponent<Animator>();
    anim->SetController(Parse(kLoopController));
    anim->SetFloat("Rate", 2.0f);
    engine.RunFor(1.0, 0.01f);  // two loops of clip time: events at 0.15 and 0.65 s
    // At the default rate only the event at 0.3 s would have fired.
    EXPECT_EQ(probe->names.size(), 2u);
}

TEST_F(AnimatorTest, ClipDrivesAComponentFloat) {
    GameObject* g = GameObject::Create("sign");
    auto* f = g->AddComponent<FloatProbe>();
    auto* anim = g->AddComponent<Animator>();
    anim->SetController(Parse(kLoopController));
    anim->Tick(0.25f);
    EXPECT_NEAR(f->alpha, 0.25f, 1e-5f);
}

TEST_F(AnimatorTest, PendingTriggerWaitsForItsTransitionAndFiresItOnce) {
    GameObject* g = GameObject::Create("rig");
    auto* anim = g->AddComponent<Animator>();
    anim->SetController(Parse(kLoopController));
    anim->SetTrigger("GO");
    anim->Tick(0.1f);
    // No transition of "Loop" uses the trigger: it stays pending.
    EXPECT_EQ(anim->GetCurrentStateName(0), "Loop");
    // GetBool on a trigger tells whether it is still pending.
    EXPECT_TRUE(anim->GetBool("GO"));
    anim->Play("Wait");
    anim->Tick(0.1f);
    EXPECT_EQ(anim->GetCurrentStateName(0), "Target");
    // Taking the transition used the trigger up.
    EXPECT_FALSE(anim->GetBool("GO"));
    // Going back to Wait must not take the transition again: the trigger was used.
    anim->Play("Wait");
    anim->Tick(0.1f);
    EXPECT_EQ(anim->GetCurrentStateName(0), "Wait");
    anim->ResetTrigger("GO");
    anim->SetTrigger("GO");
    // Set and withdrawn between two ticks, so the next tick finds nothing pending.
    anim->ResetTrigger("GO");
    anim->Tick(0.1f);
    EXPECT_EQ(anim->GetCurrentStateName(0), "Wait");
}

TEST_F(AnimatorTest, DisabledAnimatorStopsFiringEvents) {
    GameObject* g = GameObject::Create("rig");
    auto* probe = g->AddComponent<EventProbe>();
    auto* anim = g->AddComponent<Animator>();
    anim->SetController(Parse(kLoopController));
    anim->SetEnabled(false);
    // Long enough for events at 0.3 and 1.3 s had the animator been enabled.
    engine.RunFor(1.5, 0.01f);
    EXPECT_TRUE(probe->names.empty());
}

class HumanoidTest : public ::testing::Test {
  protected:
    // A fatal failure here skips the test body, so the tests use rig and anim without checking
    // them.
    void SetUp() override {
        root = GameObject::Create("Soldier");
        rig = BuildRig(root, RigDefinition::LoadAsset("humanoid_rig.json"));
        ASSERT_NE(rig, nullptr);
        anim = root->AddComponent<Animator>();
        anim->SetController(AnimatorController::LoadAsset("humanoid_controller.json"));
        ASSERT_TRUE(anim->hasController());
    }
    Engine engine;
    GameObject* root = nullptr;
    Rig* rig = nullptr;
    Animator* anim = nullptr;
};

TEST_F(HumanoidTest, LayerWeightsPickTheWeaponPose) {
    Transform* arm = rig->Bone("UpperArm_R");
    const int pistol = anim->GetLayerIndex("Pistol");
    const int rifle = anim->GetLayerIndex("Rifle");
    // Index 0 is the base layer, so a weapon layer must lie above it.
    ASSERT_GT(pistol, 0);
    ASSERT_GT(rifle, 0);
    // One weapon layer has full weight and the other none; euler is the pose the right upper arm
    // must then take.
    struct Case {
        float pistolWeight, rifleWeight;
        Vec3 euler;
    } cases[] = {{1, 0, {-85, 0, 0}}, {0, 1, {-60, 10, 0}}};
    for (const Case& c : cases) {
        // Both weights are set each time, or the pistol layer would keep its weight from the first
        // pass.
        anim->SetLayerWeight(pistol, c.pistolWeight);
        anim->SetLayerWeight(rifle, c.rifleWeight);
        anim->Tick(0.02f);
        EXPECT_LT(math::Angle(arm->localRotation(), math::Euler(c.euler)), 0.5f)
            << c.pistolWeight << "/" << c.rifleWeight;
    }
    // Legs are outside the weapon layers' mask: they keep the base pose.
    EXPECT_LT(math::Angle(rig->Bone("UpperLeg_L")->localRotation(), math::Identity()), 0.5f);
}

TEST_F(HumanoidTest, TriggersCrossFadeBetweenPosesSoTheyReadAsMotion) {
    Transform* hips = rig->Bone("Hips");
    // Applies the base pose first, so the standing height is what the animator sets and not what
    // the rig was built with.
    anim->Tick(0.02f);
    const float standing = hips->localPosition().y;
    anim->SetTrigger("Cover_Crouch");
    anim->Tick(0.02f);  // the transition starts
    anim->Tick(0.05f);
    EXPECT_TRUE(anim->IsInTransition(0));
    const float midway = hips->localPosition().y;
    // Lower than standing here and lower again at the end: the hips travel down instead of jumping
    // to the crouch.
    EXPECT_LT(midway, standing);
    // Together with the 0.05 s above this outlasts the cross-fade.
    anim->Tick(0.2f);
    EXPECT_FALSE(anim->IsInTransition(0));
    EXPECT_EQ(anim->GetCurrentStateName(0), "Cover_Crouch");
    EXPECT_LT(hips->localPosition().y, midway);
}

TEST_F(HumanoidTest, ShootingLoopRaisesOneBulletEventPerShot) {
    auto* probe = root->AddComponent<EventProbe>();
    anim->SetTrigger("SHOOT");
    engine.RunFor(0.95, 0.01f);  // ~0.9 s in the 0.3 s shooting loop after the cross-fade
    int bullets = 0;
    // Other events from the controller may be recorded too, so only the bullets are counted.
    for (const auto& n : probe->names) bullets += n == "BulletEvent" ? 1 : 0;
    // The count hangs on the length of the run, the cross-fade and the clip's event time; changing
    // one of them may change the 4.
    EXPECT_EQ(bullets, 4);
    EXPECT_EQ(anim->GetCurrentStateName(0), "Shoot");
}

}  // namespace
}  // namespace hf
