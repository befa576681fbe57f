/*
 * Steps an Engine frame by frame and checks when component hooks run, when destroyed objects
 * disappear and when scene loads take effect. Probe components append to one global log, which the
 * fixture clears before each test, and the tests compare that log or look objects up by name.
 * Objects are made through static calls that take no engine, so each test has an Engine alive
 * before it creates them. The last two tests do without the fixture: they build their own Engine
 * and count in static members that must be set by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace hf {
namespace {

// Shared by all probes, so its order shows how hooks of different objects interleave. Tests that
// involve several probes give them distinct ids.
std::vector<std::string> g_calls;

// Records every hook it receives as "<name>.<Hook>".
class Probe : public Component {
  public:
    std::string id = "probe";
    // Counts apart from the log, so it still holds after g_calls is cleared.
    int updates = 0;
    void Awake() override { g_calls.push_back(id + ".Awake"); }
    void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
    void Start() override { g_calls.push_back(id + ".Start"); }
    void Update() override {
        ++updates;
        g_calls.push_back(id + ".Update");
    }
    void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
};

// Only overrides Awake: must never be put on the update list.
class AwakeOnly : public Component {
  public:
    void Awake() override { g_calls.push_back("awakeonly.Awake"); }
};

class LifecycleTest : public ::testing::Test {
  protected:
    // The log outlives each fixture. Clearing it here, after the new engine is built, also drops
    // entries left by the previous test or by the end of its engine.
    void SetUp() override { g_calls.clear(); }
    // Templates are registered through a static call, not on the engine member, so they are
    // cleared by hand to keep them out of the next test.
    void TearDown() override { Templates::Clear(); }
    Engine engine;
};

TEST_F(LifecycleTest, SceneObjectsAllAwakeBeforeAnyStartAndStartBeforeFirstUpdate) {
    SceneManager::Register(50, "Fixture", [](Scene&) {
        auto* a = GameObject::Create("a")->AddComponent<Probe>();
        a->id = "a";  // set after AddComponent: Awake must see it
        auto* b = GameObject::Create("b")->AddComponent<Probe>();
        b->id = "b";
    });
    SceneManager::LoadScene(50);
    // Each object gets Awake and OnEnable together before the next one wakes, in creation order.
    // No Start appears, because that waits for the first frame.
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    g_calls.clear();
    engine.Step(1 / 60.f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectRunsNothingUntilActivated) {
    GameObject* g = nullptr;
    Probe* p = nullptr;
    {
        ConstructionScope scope;
        g = GameObject::Create("template");
        // Switched off before the probe is added, so neither adding it nor the end of the scope
        // may wake it.
        g->SetActive(false);
        p = g->AddComponent<Probe>();
    }
    engine.RunFrames(3);
    EXPECT_TRUE(g_calls.empty());
    g->SetActive(true);
    // Both hooks run inside SetActive itself; no frame has passed since.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"probe.Awake", "probe.OnEnable"}));
    engine.Step(1 / 60.f);
    EXPECT_EQ(p->updates, 1);
}

TEST_F(LifecycleTest, OnEnableAndOnDisableOnEveryActivationAwakeAndStartOnce) {
    GameObject* g = GameObject::Create("g");
    g->AddComponent<Probe>();
    engine.Step(1 / 60.f);
    g->SetActive(false);
    g->SetActive(true);
    g->SetActive(false);
    g->SetActive(true);
    // A second frame after the toggling, so that a Start wrongly repeated on activation would show
    // up in the count.
    engine.Step(1 / 60.f);
    int awakes = 0, starts = 0, enables = 0, disables = 0;
    for (const auto& c : g_calls) {
        awakes += c == "probe.Awake";
        starts += c == "probe.Start";
        enables += c == "probe.OnEnable";
        disables += c == "probe.OnDisable";
    }
    EXPECT_EQ(awakes, 1);
    EXPECT_EQ(starts, 1);
    // One OnEnable from creation and two from switching back on, against two OnDisable calls.
    EXPECT_EQ(enables, 3);
    EXPECT_EQ(disables, 2);
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildrenAndDisabledComponentGetsNoUpdate) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->transform);
    auto* p = child->AddComponent<Probe>();
    engine.Step(1 / 60.f);
    ASSERT_EQ(p->updates, 1);
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // Only the parent's own flag changed. The child keeps its flag, so it comes back by itself
    // when the parent does.
    EXPECT_TRUE(child->activeSelf());
    engine.Step(1 / 60.f);
    EXPECT_EQ(p->updates, 1);
    parent->SetActive(true);
    p->SetEnabled(false);
    engine.Step(1 / 60.f);
    EXPECT_EQ(p->updates, 1);
    // Switching the parent on logged OnEnable, then SetEnabled logged OnDisable. The step after
    // that added nothing, so OnDisable is still the last entry.
    EXPECT_EQ(g_calls.back(), "probe.OnDisable");
    p->SetEnabled(true);
    engine.Step(1 / 60.f);
    EXPECT_EQ(p->updates, 2);
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameWithChildren) {
    class Destroyer : public Component {
      public:
        GameObject* victim = nullptr;
        bool stillThere = false;
        void Update() override {
            if (!victim) return;
            GameObject::Destroy(victim);
            // Looked up right after Destroy in the same Update, which shows the victim can still
            // be found until the frame ends.
            stillThere = GameObject::Find("victim") != nullptr;
            // The pointer dangles once the frame is over, so it is dropped to keep a later Update
            // from using it.
            victim = nullptr;
        }
    };
    GameObject* victim = GameObject::Create("victim");
    GameObject::Create("kid", &victim->transform)->AddComponent<Probe>()->id = "kid";
    auto* d = GameObject::Create("d")->AddComponent<Destroyer>();
    d->victim = victim;
    const std::size_t before = engine.objectCount();
    engine.Step(1 / 60.f);
    EXPECT_TRUE(d->stillThere);
    EXPECT_EQ(GameObject::Find("victim"), nullptr);
    // The victim and its kid are gone, which takes the count from 3 to 1.
    EXPECT_EQ(engine.objectCount(), before - 2);
    EXPECT_EQ(g_calls.back(), "kid.OnDestroy");
}

TEST_F(LifecycleTest, OnlyOverriddenHooksAreCalled) {
    GameObject::Create("x")->AddComponent<AwakeOnly>();
    engine.RunFrames(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"awakeonly.Awake"}));
}

TEST_F(LifecycleTest, InstantiateWakesAfterTheWholeTemplateIsBuilt) {
    Templates::Register("fixture.enemy", [] {
        GameObject* root = GameObject::Create("enemy");
        auto* p = root->AddComponent<Probe>();
        // Set after AddComponent. Had the probe woken at once, the log would say probe.Awake
        // instead of configured.Awake.
        p->id = "configured";
        GameObject::Create("gun", &root->transform)->AddComponent<Probe>()->id = "gun";
        return root;
    });
    GameObject* e = Instantiate("fixture.enemy", Vec3{1, 2, 3}, math::Identity());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->transform.position(), (Vec3{1, 2, 3}));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"configured.Awake", "configured.OnEnable",
                                                 "gun.Awake", "gun.OnEnable"}));
    // An unregistered name gives null, so callers have to check the result.
    EXPECT_EQ(Instantiate("fixture.missing"), nullptr);
}

TEST_F(LifecycleTest, AsyncLoadIsDoneNoEarlierThanNextFrameAndSurvivorsStay) {
    SceneManager::Register(51, "First", [](Scene&) { GameObject::Create("old"); });
    SceneManager::Register(52, "Second", [](Scene&) { GameObject::Create("new"); });
    SceneManager::LoadScene(51);
    GameObject* keeper = GameObject::Create("keeper");
    // The keeper carries the loader, which must survive the load of scene 52 for the handle and
    // the later checks.
    SceneManager::DontDestroyOnLoad(keeper);

    // Asked for during a frame's Update: that frame ends with the old scene still there.
    class AsyncLoader : public Component {
      public:
        AsyncOperationHandle op;
        void Update() override {
            // The loader outlives the load, so without this test of the handle it would ask for
            // the scene again in every frame.
            if (!op) op = SceneManager::LoadSceneAsync(52);
        }
    };
    auto* loader = keeper->AddComponent<AsyncLoader>();
    engine.Step(1 / 60.f);
    AsyncOperationHandle op = loader->op;
    ASSERT_TRUE(op);
    // The frame that made the request is over, yet the load is still pending; the next Step
    // completes it.
    EXPECT_FALSE(op->isDone());
    EXPECT_NE(GameObject::Find("old"), nullptr);
    engine.Step(1 / 60.f);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(GameObject::Find("old"), nullptr);
    EXPECT_NE(GameObject::Find("new"), nullptr);
    EXPECT_EQ(GameObject::Find("keeper"), keeper);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 52);
}

TEST_F(LifecycleTest, SyncLoadDuringFrameHappensAtItsEnd) {
    SceneManager::Register(53, "A", [](Scene&) { GameObject::Create("inA"); });
    class Loader : public Component {
      public:
        bool done = false;
        void Update() override {
            if (done) return;
            // The loader survives the scene change, so without this flag it would load the scene
            // again on each later frame.
            done = true;
            SceneManager::LoadScene(53);
        }
    };
    GameObject::Create("loader")->AddComponent<Loader>();
    SceneManager::DontDestroyOnLoad(GameObject::Find("loader"));
    engine.Step(1 / 60.f);
    // One Step is enough here, whereas the asynchronous load above needs a second.
    EXPECT_NE(GameObject::Find("inA"), nullptr);
    EXPECT_NE(GameObject::Find("loader"), nullptr);
}

TEST_F(LifecycleTest, FindByPathAndSetParentKeepsWorldPose) {
    GameObject* canvas = GameObject::Create("Canvas");
    GameObject* panel = GameObject::Create("Panel", &canvas->transform);
    GameObject* button = GameObject::Create("Button", &panel->transform);
    EXPECT_EQ(GameObject::Find("Canvas/Panel/Button"), button);
    panel->SetActive(false);
    // The button's own flag is still on; an inactive parent along the path is enough to hide it
    // from Find.
    EXPECT_EQ(GameObject::Find("Canvas/Panel/Button"), nullptr);
    EXPECT_EQ(GameObject::FindIncludingInactive("Canvas/Panel/Button"), button);

    GameObject* a = GameObject::Create("A");
    a->transform.SetPosition({10, 0, 0});
    a->transform.SetLocalScale({2, 2, 2});
    GameObject* b = GameObject::Create("B");
    b->transform.SetPosition({12, 4, 0});
    // True keeps the world pose, so the local one is recomputed under A: x is (12 - 10) / 2 = 1.
    b->transform.SetParent(&a->transform, true);
    EXPECT_NEAR(b->transform.position().x, 12, 1e-5);
    EXPECT_NEAR(b->transform.position().y, 4, 1e-5);
    EXPECT_NEAR(b->transform.localPosition().x, 1, 1e-5);
    // False keeps the local pose instead, so with no parent the local x of 1 becomes the world x.
    b->transform.SetParent(nullptr, false);
    EXPECT_NEAR(b->transform.position().x, 1, 1e-5);
    EXPECT_EQ(GameObject::Find("B"), b);
}

TEST_F(LifecycleTest, QuitRaisesOnQuitOnce) {
    int raised = 0;
    engine.onQuit.Add([&raised] { ++raised; });
    engine.RequestQuit(3);
    // The first request wins: this one neither raises onQuit again nor replaces exit code 3 with
    // 0.
    engine.RequestQuit(0);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(engine.exitCode(), 3);
    EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
}  // namespace hf

namespace hf {
namespace {

// The singleton pattern: a second manager destroys its own object in Awake. When that happens
// while a scene is built outside a frame, the rest of the scene's wake-up must not touch the freed
// object (its second component is still waiting for Awake).
class SelfDestroyer : public Component {
  public:
    static inline int awakes = 0;
    void Awake() override {
        // The count rises before the comparison, so the first object sees 1 and stays while the
        // second sees 2 and goes.
        if (++awakes > 1) GameObject::Destroy(gameObject);
    }
};
class Bystander : public Component {
  public:
    static inline int awakes = 0;
    void Awake() override { ++awakes; }
};

TEST(LifecycleDestroy, DestroyInAwakeDuringAnOutOfFrameSceneLoadWaitsForTheBuildToEnd) {
    Engine engine;
    // Static counts carry over between tests, so both start from zero here to make "first" the
    // survivor.
    SelfDestroyer::awakes = 0;
    Bystander::awakes = 0;
    SceneManager::Register(60, "Twice", [](Scene&) {
        for (const char* name : {"first", "second"}) {
            GameObject* g = GameObject::Create(name);
            g->AddComponent<SelfDestroyer>();
            g->AddComponent<Bystander>();
        }
    });
    SceneManager::LoadScene(60);
    EXPECT_EQ(SelfDestroyer::awakes, 2);
    EXPECT_NE(GameObject::Find("first"), nullptr);
    EXPECT_EQ(GameObject::Find("second"), nullptr);  // gone once the build finished
    engine.RunFrames(1);
    EXPECT_NE(GameObject::Find("first"), nullptr);
}

TEST(LifecycleDestroy, DestroyInAwakeOfAComponentAddedOutsideAFrameIsSafe) {
    Engine engine;
    SelfDestroyer::awakes = 1;  // the next one is a duplicate
    GameObject* g = GameObject::Create("duplicate");
    // Awake runs within this call and the object is gone when it returns, without any frame, so
    // neither g nor the returned component may be used afterwards.
    g->AddComponent<SelfDestroyer>();  // destroys its object in Awake, outside any frame
    EXPECT_EQ(GameObject::Find("duplicate"), nullptr);
    EXPECT_EQ(engine.objectCount(), 0u);
}

}  // namespace
}  // namespace hf
