#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "TempPath.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Screenshot.h"

namespace hf {
namespace {

class RenderTest : public ::testing::Test {
  protected:
    Engine engine;
};

TEST_F(RenderTest, WorldToScreenAndBackRoundTrip) {
    GameObject* g = GameObject::Create("Cam");
    g->transform.SetPosition({1, 2, -10});
    g->transform.SetEulerAngles({10, 20, 0});
    auto* cam = g->AddComponent<Camera>();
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
            const Vec3 s = cam->WorldToScreenPoint(p);
            const Vec3 back = cam->ScreenToWorldPoint(s);
            EXPECT_NEAR(glm::length(back - p), 0.0f, 1e-3f) << p.x << "," << p.y << "," << p.z;
        }
    }
}

TEST_F(RenderTest, PointOnTheViewAxisLandsMidScreenAtItsDistance) {
    GameObject* g = GameObject::Create("Cam");
    auto* cam = g->AddComponent<Camera>();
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

TEST_F(RenderTest, InstanceMaterialLeavesTheSharedOneAlone) {
    auto shared = std::make_shared<Material>("Flash", Color::White());
    shared->SetFloat("_Blend", 0.0f);
    auto* a = GameObject::Create("a")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("b")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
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
    EXPECT_EQ(a->drawnMaterial()->GetColor("_Color"), Color::Red());
    // The null renderer keeps active renderers only.
    EXPECT_EQ(RenderWorld::Get().renderers().size(), 2u);
    b->gameObject->SetActive(false);
    EXPECT_EQ(RenderWorld::Get().renderers().size(), 1u);
}

TEST_F(RenderTest, ParticleSystemReportsStopOnceAndAppliesItsStopAction) {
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

TEST_F(RenderTest, ABlastSpreadsEveryWayAndASlowMachineGetsFewerParticles) {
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
    RenderWorld::Get().quality = RenderQuality{};
}

TEST_F(RenderTest, DragSlowsParticlesAndTheLowSettingTurnsShadowsOff) {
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
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hf
