#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "FinishesInTime.h"
#include "TempPath.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Screenshot.h"
#include "platform/render/TrailRenderer.h"

namespace hf {
namespace {

class RenderTest : public ::testing::Test {
  protected:
    // Tests that need a window's behaviour switch headless off; the next test starts headless.
    void TearDown() override { Application::SetHeadless(true); }
    // The test framework builds a new fixture for each test, and with it a new engine. The exact
    // renderer counts and lists below depend on starting without objects from an earlier test.
    Engine engine;
};

TEST_F(RenderTest, WorldToScreenAndBackRoundTrip) {
    GameObject* g = GameObject::Create("Cam");
    g->transform.SetPosition({1, 2, -10});
    g->transform.SetEulerAngles({10, 20, 0});
    auto* cam = g->AddComponent<Camera>();
    // The cases cover the ways a projection can differ: the screen's size, a render texture with
    // its own 3:2 shape, and no perspective.
    struct Case {
        RenderTexturePtr target;
        bool ortho;
    } cases[] = {
        {nullptr, false}, {std::make_shared<RenderTexture>(300, 200), false}, {nullptr, true}};
    const Vec3 points[] = {{0, 0, 0}, {3, -1, 5}, {-2, 4, 20}};
    for (const Case& c : cases) {
        cam->targetTexture = c.target;
        cam->orthographic = c.ortho;
        for (const Vec3& p : points) {
            // The z of the screen point carries the depth. Without it the way back could find a
            // line of sight but not the point on it.
            const Vec3 s = cam->WorldToScreenPoint(p);
            const Vec3 back = cam->ScreenToWorldPoint(s);
            EXPECT_NEAR(glm::length(back - p), 0.0f, 1e-3f) << p.x << "," << p.y << "," << p.z;
        }
    }
}

TEST_F(RenderTest, PointOnTheViewAxisLandsMidScreenAtItsDistance) {
    GameObject* g = GameObject::Create("Cam");
    auto* cam = g->AddComponent<Camera>();
    // The size is set after the camera is made, so the camera must use the current size when
    // asked. The middle of 540 by 960 is (270, 480), and z stays the distance of 7 in world units.
    Screen::SetSize(540, 960);
    const Vec3 s = cam->WorldToScreenPoint({0, 0, 7});
    EXPECT_NEAR(s.x, 270.0f, 1e-3f);
    EXPECT_NEAR(s.y, 480.0f, 1e-3f);
    EXPECT_NEAR(s.z, 7.0f, 1e-4f);
    // Right of the camera is right on screen, up is up (left-handed, +z forward).
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 7}).x, 270.0f);
    EXPECT_GT(cam->WorldToScreenPoint({0, 1, 7}).y, 480.0f);
}

// A renderer counts as moving from its first sighting and for a while after each change of its
// pose, also one that comes from a parent; then as still, which lets its shadow be cached.
TEST_F(RenderTest, ARendererIsStillOnlyAfterItsPoseHeldForAWhile) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child");
    child->transform.SetParent(&parent->transform);
    auto* r = child->AddComponent<MeshRenderer>();
    const std::int64_t hold = MeshRenderer::kStillFrames;
    EXPECT_TRUE(r->MovedLately(100));
    EXPECT_TRUE(r->MovedLately(100 + hold - 1));
    EXPECT_FALSE(r->MovedLately(100 + hold));
    child->transform.SetPosition({1, 0, 0});
    EXPECT_TRUE(r->MovedLately(200));
    EXPECT_FALSE(r->MovedLately(200 + hold));
    parent->transform.SetPosition({0, 2, 0});
    EXPECT_TRUE(r->MovedLately(300)) << "the parent moved it";
    EXPECT_FALSE(r->MovedLately(300 + hold));
}

// The pose a renderer keeps for drawing follows every move, its own or a parent's, and its normal
// matrix turns normals the way the inverse transpose does (up to length), mirrored parts too.
TEST_F(RenderTest, ARenderersDrawPoseFollowsItsTransform) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child");
    child->transform.SetParent(&parent->transform);
    auto* r = child->AddComponent<MeshRenderer>();
    struct Case {
        const char* what;
        Vec3 parentAt, childAt, childEuler, childScale;
    } cases[] = {
        {"at rest", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {"moved by its parent", {0, 2, 5}, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {"turned and stretched", {0, 2, 5}, {1, 0, 0}, {20, 35, 10}, {3, 0.5f, 1.5f}},
        {"mirrored", {0, 2, 5}, {1, 0, 0}, {20, 35, 10}, {-2, 1, 0.5f}},
    };
    const Vec3 normals[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.6f, -0.8f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        parent->transform.SetPosition(c.parentAt);
        child->transform.SetLocalPosition(c.childAt);
        child->transform.SetLocalEulerAngles(c.childEuler);
        child->transform.SetLocalScale(c.childScale);
        const MeshRenderer::DrawPose& pose = r->Pose();
        const glm::mat4 want = child->transform.localToWorldMatrix();
        for (int col = 0; col < 4; ++col) {
            EXPECT_NEAR(glm::length(pose.model[col] - want[col]), 0.0f, 1e-5f) << col;
        }
        const glm::mat3 inverseTranspose = glm::transpose(glm::inverse(glm::mat3(want)));
        for (const Vec3& n : normals) {
            const Vec3 got = glm::normalize(pose.normal * n);
            EXPECT_NEAR(glm::length(got - glm::normalize(inverseTranspose * n)), 0.0f, 1e-4f);
        }
        const float longest = std::max(
            {std::fabs(c.childScale.x), std::fabs(c.childScale.y), std::fabs(c.childScale.z)});
        EXPECT_NEAR(pose.scale, longest, 1e-4f);
    }
}

// A material's drawn properties are read once and kept, so every setter must show in them.
TEST_F(RenderTest, DrawnMaterialPropertiesFollowEveryChange) {
    Material m("Standard", Color::Red());
    EXPECT_EQ(m.drawProperties().color, Color::Red());
    EXPECT_EQ(m.drawProperties().flash, Color::White()) << "no flash colour yet";
    EXPECT_FLOAT_EQ(m.drawProperties().patternScale, 1.0f);
    m.SetColorMain(Color::Blue());
    m.SetFloat("_Blend", 0.4f);
    m.SetColor("_FlashColor", Color::Green());
    EXPECT_EQ(m.drawProperties().color, Color::Blue());
    EXPECT_FLOAT_EQ(m.drawProperties().blend, 0.4f);
    EXPECT_EQ(m.drawProperties().flash, Color::Green());
    m.SetPattern(SurfacePattern::Planks, Color::Black(), 2.5f);
    EXPECT_EQ(m.drawProperties().pattern, static_cast<int>(SurfacePattern::Planks));
    EXPECT_FLOAT_EQ(m.drawProperties().patternScale, 2.5f);
    EXPECT_EQ(m.drawProperties().patternColor, Color::Black());
    const auto copy = m.Clone();
    copy->SetFloat("_Blend", 1.0f);
    EXPECT_FLOAT_EQ(copy->drawProperties().blend, 1.0f);
    EXPECT_FLOAT_EQ(m.drawProperties().blend, 0.4f) << "the copy's change stays its own";
}

TEST_F(RenderTest, InstanceMaterialLeavesTheSharedOneAlone) {
    auto shared = std::make_shared<Material>("Flash", Color::White());
    shared->SetFloat("_Blend", 0.0f);
    auto* a = GameObject::Create("a")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("b")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // Asking for the material gives this renderer a copy of its own. The second call must return
    // the same copy, or the red set by the first would be lost; the two checks on a below would
    // show that.
    a->material().SetColor("_Color", Color::Red());
    a->material().SetFloat("_Blend", 0.7f);
    EXPECT_EQ(a->drawnMaterial()->GetColor("_Color"), Color::Red());
    EXPECT_FLOAT_EQ(a->drawnMaterial()->GetFloat("_Blend"), 0.7f);
    EXPECT_EQ(b->drawnMaterial()->GetColor("_Color"), Color::White());
    EXPECT_FLOAT_EQ(shared->GetFloat("_Blend"), 0.0f);
    EXPECT_TRUE(shared->HasProperty("_Blend"));
    EXPECT_FALSE(shared->HasProperty("_Missing"));
    // Editing the shared material reaches every renderer still using it.
    shared->SetColor("_Color", Color::Blue());
    EXPECT_EQ(b->drawnMaterial()->GetColor("_Color"), Color::Blue());
    // Once it has its own copy, a renderer no longer follows edits to the shared material.
    EXPECT_EQ(a->drawnMaterial()->GetColor("_Color"), Color::Red());
    // The null renderer keeps active renderers only.
    EXPECT_EQ(RenderWorld::Get().renderers().size(), 2u);
    b->gameObject->SetActive(false);
    EXPECT_EQ(RenderWorld::Get().renderers().size(), 1u);
}

// Draw order is enabling order: a renderer shown again goes last, the others keep their places,
// however many come and go between two reads of the list and across frames.
TEST_F(RenderTest, RenderersComeAndGoInEnablingOrder) {
    std::vector<MeshRenderer*> r;
    for (int i = 0; i < 5; ++i) {
        r.push_back(GameObject::Create("r")->AddComponent<MeshRenderer>());
    }
    using List = std::vector<MeshRenderer*>;
    r[1]->gameObject->SetActive(false);
    r[3]->SetEnabled(false);
    // Switching off the object and disabling the component must both take a renderer out of the
    // list.
    EXPECT_EQ(RenderWorld::Get().renderers(), (List{r[0], r[2], r[4]}));
    r[1]->gameObject->SetActive(true);
    r[0]->gameObject->SetActive(false);
    engine.RunFrames(1);
    r[3]->SetEnabled(true);
    r[0]->gameObject->SetActive(true);
    r[2]->gameObject->SetActive(false);
    // Step by step: r1 returns behind r4, r0 leaves, r3 and then r0 join the end, and r2 leaves.
    // That gives r4, r1, r3, r0.
    EXPECT_EQ(RenderWorld::Get().renderers(), (List{r[4], r[1], r[3], r[0]}));
    // Nobody reads the list during these 200 rounds, and frames run only at rounds 0, 50, 100 and
    // 150, so many changes pile up for one renderer. It must end up in the list once, at the end.
    for (int i = 0; i < 200; ++i) {
        r[4]->gameObject->SetActive(false);
        r[4]->gameObject->SetActive(true);
        if (i % 50 == 0) engine.RunFrames(1);
    }
    engine.RunFrames(1);
    EXPECT_EQ(RenderWorld::Get().renderers(), (List{r[1], r[3], r[0], r[4]}));
    GameObject::Destroy(r[1]->gameObject);
    // A frame runs before the list is read again so that the destruction has taken effect.
    engine.RunFrames(1);
    EXPECT_EQ(RenderWorld::Get().renderers(), (List{r[3], r[0], r[4]}));
}

// Particle systems and trails leave their lists wherever they stand, also after the lists were
// closed up around earlier leavers and while the systems are being ticked: the rest keep their
// order, a system after one that finishes mid-tick is still ticked that frame, and listing
// twice lists once.
TEST_F(RenderTest, EffectListsFollowEffectsThatComeAndGo) {
    Application::SetHeadless(false);  // trails are listed only where a window draws them
    auto system = [](const char* name, bool loop) {
        auto* ps = GameObject::Create(name)->AddComponent<ParticleSystem>();
        ps->loop = loop;
        ps->duration = loop ? 5.0f : 0.1f;  // a looping one does not wrap during the test
        ps->startLifetime = 0.05f;
        ps->stopAction = ParticleStopAction::Disable;
        return ps;
    };
    ParticleSystem* shortOne = system("short", false);
    std::vector<ParticleSystem*> p;
    for (int i = 0; i < 4; ++i) p.push_back(system("looping", true));
    using Systems = std::vector<ParticleSystem*>;
    RenderWorld& world = RenderWorld::Get();
    EXPECT_EQ(world.particleSystems(), (Systems{shortOne, p[0], p[1], p[2], p[3]}));
    // The short one finishes and hides itself in the middle of a tick.
    float before = p[0]->time();
    bool finished = false;
    for (int frame = 0; frame < 60 && !finished; ++frame) {
        before = p[0]->time();
        engine.RunFrames(1);
        finished = !shortOne->gameObject->activeSelf();
    }
    ASSERT_TRUE(finished);
    EXPECT_GT(p[0]->time(), before);
    EXPECT_EQ(world.particleSystems(), (Systems{p[0], p[1], p[2], p[3]}));
    p[1]->gameObject->SetActive(false);
    EXPECT_EQ(world.particleSystems(), (Systems{p[0], p[2], p[3]}));
    p[3]->gameObject->SetActive(false);  // its place moved up when the list closed
    EXPECT_EQ(world.particleSystems(), (Systems{p[0], p[2]}));
    p[1]->gameObject->SetActive(true);
    world.Add(p[1]);
    EXPECT_EQ(world.particleSystems(), (Systems{p[0], p[2], p[1]}));

    std::vector<TrailRenderer*> t;
    for (int i = 0; i < 4; ++i) {
        t.push_back(GameObject::Create("trail")->AddComponent<TrailRenderer>());
    }
    using Trails = std::vector<TrailRenderer*>;
    t[0]->gameObject->SetActive(false);
    engine.RunFrames(1);
    t[2]->gameObject->SetActive(false);
    t[3]->gameObject->SetActive(false);
    t[0]->gameObject->SetActive(true);
    world.Add(t[0]);
    EXPECT_EQ(world.trails(), (Trails{t[1], t[0]}));
}

TEST_F(RenderTest, ParticleSystemReportsStopOnceAndAppliesItsStopAction) {
    // The first system ends by itself, its last particle dying by about 0.5 + 0.3 = 0.8 s. The
    // second loops and would go on until Stop is called. Each must report its end once, and
    // Disable alone switches the object off.
    struct Case {
        bool loop;
        bool callStop;
        ParticleStopAction action;
    } cases[] = {{false, false, ParticleStopAction::Disable},
                 {true, true, ParticleStopAction::Callback}};
    for (const Case& c : cases) {
        GameObject* g = GameObject::Create("fx");
        auto* ps = g->AddComponent<ParticleSystem>();
        ps->duration = 0.5f;
        ps->startLifetime = 0.3f;
        ps->loop = c.loop;
        ps->stopAction = c.action;
        int stops = 0;
        ps->stopped.Add([&stops](ParticleSystem&) { ++stops; });
        engine.RunFor(0.3);
        EXPECT_TRUE(ps->isPlaying());
        EXPECT_GT(ps->particleCount(), 0);
        if (c.callStop) ps->Stop();
        engine.RunFor(2.0);
        EXPECT_EQ(stops, 1);
        EXPECT_FALSE(ps->isPlaying());
        EXPECT_EQ(ps->particleCount(), 0);
        EXPECT_EQ(g->activeSelf(), c.action != ParticleStopAction::Disable);
    }
}

// Headless a system only counts its particles; a window moves them too. Both must report the
// same count and finish on the same frame, whatever the emission, caps and frame times.
TEST_F(RenderTest, CountedParticlesLiveAndFinishExactlyAsMovedOnes) {
    struct Case {
        const char* name;
        int burst;
        float rate;
        float duration;
        float lifetime;
        bool loop;
        int cap;
        float delay;
    } cases[] = {
        {"burst", 12, 0, 0.05f, 0.3f, false, 100, 0},
        {"burst and rate", 5, 40, 0.4f, 0.25f, false, 100, 0},
        {"capped rate", 0, 200, 0.6f, 0.5f, false, 16, 0},
        {"delayed loop stopped later", 3, 25, 0.2f, 0.15f, true, 64, 0.1f},
        {"lifetime under a frame", 4, 90, 0.3f, 0.005f, false, 100, 0},
    };
    // Uneven frames, a paused world (no scaled time) and a long hitch among them.
    const float frames[] = {1 / 60.f, 1 / 60.f, 0.0f, 1 / 30.f, 0.013f, 1 / 60.f, 0.2f, 1 / 60.f};
    // Returns one number per frame and tells through `moving` whether the system simulated motion
    // while it had live particles.
    auto run = [&](const Case& c, bool headless, bool& moving) {
        Application::SetHeadless(headless);
        GameObject* g = GameObject::Create(c.name);
        auto* ps = g->AddComponent<ParticleSystem>();
        ps->burstCount = c.burst;
        ps->rateOverTime = c.rate;
        ps->duration = c.duration;
        ps->startLifetime = c.lifetime;
        ps->loop = c.loop;
        ps->maxParticles = c.cap;
        ps->startDelay = c.delay;
        // Stopping, clearing and playing again makes the run start from the beginning with the
        // settings just made, so both modes begin alike.
        ps->Stop();
        ps->Clear();
        ps->Play();
        std::vector<int> seen;
        for (int i = 0; i < 120; ++i) {
            // A looping system does not finish by itself, so it is stopped after about 2.6 s of
            // the 4.7 s that the 120 frames add up to.
            if (c.loop && i == 70) ps->Stop();
            engine.Step(frames[static_cast<std::size_t>(i) % std::size(frames)]);
            // Packs the state and the count into one number: 3 means playing with three particles,
            // -4 stopped with three still alive, and -1 stopped with none. A difference in either
            // therefore shows when the lists are compared.
            seen.push_back(ps->isPlaying() ? ps->particleCount() : -1 - ps->particleCount());
            if (ps->particleCount() > 0) moving = ps->simulatesMotion();
        }
        GameObject::Destroy(g);
        return seen;
    };
    for (const Case& c : cases) {
        // Both flags start at the opposite of what is expected, so a run in which no live particle
        // was seen fails instead of passing unnoticed.
        bool counted = true, moved = false;
        const std::vector<int> headless = run(c, true, counted);
        const std::vector<int> windowed = run(c, false, moved);
        EXPECT_EQ(headless, windowed) << c.name;
        EXPECT_FALSE(counted) << c.name;
        EXPECT_TRUE(moved) << c.name;
        EXPECT_EQ(windowed.back(), -1) << c.name << ": finished";
    }
}

TEST_F(RenderTest, ABlastSpreadsEveryWayAndASlowMachineGetsFewerParticles) {
    // Directions exist only where a window draws the particles.
    Application::SetHeadless(false);
    struct Case {
        float cone;
        float effectAmount;
        int expected;   // particles from a burst of 20
        int backwards;  // some leave against the emitter's forward axis (-1: too few to tell)
    } cases[] = {{180, 1.0f, 20, 1}, {25, 1.0f, 20, 0}, {180, 0.5f, 10, 1}, {180, 0.01f, 1, -1}};
    for (const Case& c : cases) {
        RenderWorld::Get().quality.effectAmount = c.effectAmount;
        GameObject* g = GameObject::Create("blast");
        auto* ps = g->AddComponent<ParticleSystem>();
        ps->loop = false;
        ps->rateOverTime = 0;
        ps->burstCount = 20;
        ps->maxParticles = 64;
        // A lifetime much longer than the single frame run below means that no particle can have
        // died before the count.
        ps->startLifetime = 5;
        ps->coneAngle = c.cone;
        engine.RunFrames(1);
        ASSERT_EQ(ps->particleCount(), c.expected) << c.cone << " " << c.effectAmount;
        bool backwards = false;
        for (int i = 0; i < ps->particleCount(); ++i) {
            backwards = backwards || ps->particles()[i].velocity.z < 0;
        }
        if (c.backwards >= 0) {
            EXPECT_EQ(backwards, c.backwards == 1) << c.cone;
        }
        GameObject::Destroy(g);
    }
    // The quality belongs to the render world and not to the particle system, so destroying the
    // emitters does not undo it.
    RenderWorld::Get().quality = RenderQuality{};
}

TEST_F(RenderTest, DragSlowsParticlesAndTheLowSettingTurnsShadowsOff) {
    Application::SetHeadless(false);
    GameObject* g = GameObject::Create("smoke");
    auto* ps = g->AddComponent<ParticleSystem>();
    ps->loop = false;
    ps->rateOverTime = 0;
    ps->burstCount = 1;
    ps->coneAngle = 0;
    ps->startSpeed = 4;
    ps->startLifetime = 5;
    ps->drag = 2;
    engine.RunFor(0.5);
    ASSERT_EQ(ps->particleCount(), 1);
    const float speed = glm::length(ps->particles()[0].velocity);
    EXPECT_LT(speed, 2.0f);
    EXPECT_GT(speed, 0.0f);
    const RenderQuality low = RenderQuality::Low();
    EXPECT_FALSE(low.shadows);
    EXPECT_FALSE(low.heavyEffects);
    EXPECT_LT(low.effectAmount, 1.0f);
    EXPECT_LT(low.sceneScale, RenderQuality{}.sceneScale);
    EXPECT_TRUE(RenderQuality{}.shadows);
}

TEST_F(RenderTest, ScreenshotWritesAPngAndRefusesBadInput) {
    const auto dir = hf::test::TempPath("hf_render_test_shot");
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "shot.png").string();
    std::vector<std::uint8_t> px(4 * 3 * 2, 200);
    std::string error;
    ASSERT_TRUE(Screenshot::WritePng(path, 3, 2, px.data(), &error)) << error;
    std::ifstream in(path, std::ios::binary);
    char sig[8] = {};
    in.read(sig, 8);
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
    EXPECT_FALSE(Screenshot::WritePng(path, 0, 2, px.data(), &error));
    EXPECT_FALSE(Screenshot::WritePng(path, 3, 2, nullptr, &error));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    // A FIFO named as the screenshot, or where its temporary used to go, is left alone and
    // never waited on.
    const std::string fifo = (dir / "fifo.png").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((path + ".tmp").c_str(), 0600), 0);
    std::vector<std::uint8_t> shot = px;
    const auto run = test::ExitWithin(10, [&] {
        std::string e;
        const bool refused = !Screenshot::WritePng(fifo, 3, 2, shot.data(), &e) &&
                             e.find("not a regular file (a FIFO)") != std::string::npos;
        const bool written = Screenshot::WritePng(path, 3, 2, shot.data(), &e);
        return refused && written ? 0 : 1;
    });
    ASSERT_TRUE(run.has_value()) << "blocked on a FIFO";
    EXPECT_EQ(*run, 0);
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hf
