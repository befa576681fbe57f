// The order of one frame across the engine's real modules: a pointer press reaches the UI in the
// input phase, physics calls back inside the fixed step, then Update, routines, tweens,
// LateUpdate, animation events, the render phases, and destruction at the end of the frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/AnimationEvent.h"
#include "platform/anim/Animator.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/routine/Routine.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"

namespace hf {
namespace {

std::vector<std::string> g_log;

// Everything a component hears, in the order it hears it.
class Witness : public Component {
  public:
    bool destroyInUpdate = false;
    void Start() override {
        g_log.push_back("Start");
        StartRoutine(this, EveryFrame());
    }
    void FixedUpdate() override { g_log.push_back("FixedUpdate"); }
    void Update() override {
        g_log.push_back("Update");
        if (destroyInUpdate) GameObject::Destroy(gameObject);
    }
    void LateUpdate() override { g_log.push_back("LateUpdate"); }
    void OnCollisionEnter(const Collision&) override { g_log.push_back("OnCollisionEnter"); }
    void OnAnimationEvent(const AnimationEvent& e) override {
        g_log.push_back("animation event " + std::string(e.name));
    }
    void OnPointerDown(PointerEventData&) override { g_log.push_back("OnPointerDown"); }
    void OnDestroy() override { g_log.push_back("OnDestroy " + gameObject->name); }

  private:
    Routine EveryFrame() {
        for (;;) {
            co_await NextFrame();
            g_log.push_back("routine");
        }
    }
};

// Marks where an engine phase ran.
class PhaseMark : public EngineSystem {
  public:
    explicit PhaseMark(std::string name) : name_(std::move(name)) {}
    void Tick(FramePhase) override { g_log.push_back(name_); }

  private:
    std::string name_;
};

const char* kController = R"({
  "parameters": [],
  "clips": [ {"name": "Pulse", "length": 1, "loop": true,
              "events": [ {"time": 0.01, "name": "Beat"}, {"time": 0.05, "name": "Beat2"} ]} ],
  "layers": [ {"name": "Base", "states": [ {"name": "Pulse", "clip": "Pulse"} ], "anyState": [] } ]
})";

class FrameOrderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_log.clear();
        Screen::SetSize(540, 960);
        Input::Reset();
        engine.AddSystem(FramePhase::PreRender, &preRender);
        engine.AddSystem(FramePhase::Render, &render);
        engine.AddSystem(FramePhase::EndOfFrame, &endOfFrame);
    }
    void TearDown() override {
        engine.RemoveSystem(&preRender);
        engine.RemoveSystem(&render);
        engine.RemoveSystem(&endOfFrame);
        Input::Reset();
    }

    // One object that hears all of it: a UI target under the pointer, a ball resting in a floor,
    // an animator with events early in its clip.
    void Build() {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<ui::Canvas>();
        GameObject* button = GameObject::Create("target", &canvas->transform);
        ui::RectTransform::Of(button)->SetSizeDelta({540, 960});
        button->AddComponent<ui::Image>();
        button->AddComponent<Witness>();

        GameObject* floor = GameObject::Create("floor");
        floor->transform.SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->size = {10, 1, 10};
        ball = GameObject::Create("ball");
        ball->transform.SetPosition({0, 0.45f, 0});  // already touching the floor
        ball->AddComponent<SphereCollider>()->radius = 0.5f;
        ball->AddComponent<Rigidbody>();
        ball->AddComponent<Witness>();
        std::vector<std::string> errors;
        auto* animator = ball->AddComponent<Animator>();
        animator->SetController(AnimatorController::Parse(kController, "pulse.json", errors));
        for (const std::string& e : errors) ADD_FAILURE() << e;

        value = 0;
        tween::To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 10.0f)
            .OnUpdate([] { g_log.push_back("tween"); });
    }

    // A frame of exactly one fixed step.
    void Frame() { engine.Step(Time::fixedDeltaTime()); }

    Engine engine;
    PhaseMark preRender{"PreRender"};
    PhaseMark render{"Render"};
    PhaseMark endOfFrame{"EndOfFrame"};
    GameObject* ball = nullptr;
    float value = 0;
};

TEST_F(FrameOrderTest, OneFrameRunsThePhasesInTheEngineOrder) {
    Build();
    Frame();  // starts everything; the routine waits for the next frame
    g_log.clear();

    Input::QueuePointer(PointerEventType::Down, {270, 480});
    GameObject* doomed = GameObject::Create("doomed");
    Witness* last = doomed->AddComponent<Witness>();
    Frame();  // the doomed witness starts here
    g_log.clear();
    last->destroyInUpdate = true;  // queued in Update: it goes at the end of the frame
    Frame();

    // The ball's and the UI target's hooks run per object in creation order; the doomed object
    // still takes its part in the frame it is destroyed in.
    const std::vector<std::string> expected = {
        "FixedUpdate",
        "FixedUpdate",
        "FixedUpdate",  // target, ball, doomed
        "Update",
        "Update",
        "Update",  //
        "routine",
        "routine",
        "routine",  //
        "tween",    //
        "LateUpdate",
        "LateUpdate",
        "LateUpdate",             //
        "animation event Beat2",  //
        "PreRender",
        "Render",
        "EndOfFrame",
        "OnDestroy doomed",
    };
    EXPECT_EQ(g_log, expected);
}

TEST_F(FrameOrderTest, InputComesFirstAndPhysicsCallsBackInsideTheFixedStep) {
    Build();
    Input::QueuePointer(PointerEventType::Down, {270, 480});
    Frame();
    auto at = [](const std::string& entry) {
        for (std::size_t i = 0; i < g_log.size(); ++i) {
            if (g_log[i] == entry) return static_cast<int>(i);
        }
        ADD_FAILURE() << "missing: " << entry;
        return -1;
    };
    auto last = [](const std::string& entry) {
        for (std::size_t i = g_log.size(); i-- > 0;) {
            if (g_log[i] == entry) return static_cast<int>(i);
        }
        return -1;
    };
    // Start comes before the first fixed step; the press reaches the UI before any of it.
    EXPECT_EQ(at("OnPointerDown"), 0) << testing::PrintToString(g_log);
    EXPECT_LT(at("OnPointerDown"), at("Start"));
    EXPECT_LT(last("Start"), at("FixedUpdate"));
    // The collision is reported in the step that found it, after every FixedUpdate of that step
    // and before the first Update.
    EXPECT_LT(last("FixedUpdate"), at("OnCollisionEnter"));
    EXPECT_LT(at("OnCollisionEnter"), at("Update"));
    EXPECT_LT(last("Update"), at("tween"));
    EXPECT_LT(at("tween"), at("LateUpdate"));
    EXPECT_LT(last("LateUpdate"), at("animation event Beat"));
    EXPECT_LT(at("animation event Beat"), at("PreRender"));
    EXPECT_LT(at("PreRender"), at("Render"));
    EXPECT_LT(at("Render"), at("EndOfFrame"));
    EXPECT_EQ(g_log.back(), "EndOfFrame");
}

}  // namespace
}  // namespace hf
