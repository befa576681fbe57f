#include <gtest/gtest.h>

#include <algorithm>

#include "platform/backend/GlRenderer.h"
#include "platform/backend/Window.h"
#include "platform/backend/XServer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteSheet.h"

namespace hf::backend {
namespace {

class GlRendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_GT(testing::XServer::pid_, 0) << "could not start Xvfb";
        std::string error;
        WindowOptions o;
        o.vsync = false;
        window = Window::Open(o, error);
        ASSERT_TRUE(window) << error;
        renderer = GlRenderer::Create(*window, error);
        ASSERT_TRUE(renderer) << error;
        // Flat light: every surface shows its material's own colour.
        SceneLook& look = RenderWorld::Get().look;
        look.skyAmbient = look.groundAmbient = Color::White();
        look.sun = Color::Black();
        look.fogDensity = 0;
        GameObject* camObject = GameObject::Create("Main Camera");
        camObject->tag = "MainCamera";
        camObject->transform.SetPosition({0, 0, -6});
        camera = camObject->AddComponent<Camera>();
        camera->backgroundColor = Color::Black();
    }
    MeshRenderer* AddBox(Vec3 at, Color color) {
        GameObject* box = GameObject::Create("box");
        box->transform.SetPosition(at);
        auto* r = box->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::make_shared<Material>("Standard", color));
        return r;
    }
    std::array<int, 3> At(int x, int y) {
        std::vector<std::uint8_t> px;
        int w = 0, h = 0;
        window->ReadPixels(px, w, h);
        const std::uint8_t* p = &px[(static_cast<std::size_t>(h - 1 - y) * w + x) * 4];
        return {p[0], p[1], p[2]};
    }
    Engine engine;
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
    Camera* camera = nullptr;
};

TEST_F(GlRendererTest, DrawsTheRenderWorldThroughTheCameraWithTheMaterialsColour) {
    AddBox({0, 0, 0}, Color::Red());
    AddBox({1.5f, 0, 0}, Color::Green())->gameObject->SetActive(false);
    engine.RunFrames(1);
    const auto centre = At(270, 480);
    EXPECT_GT(centre[0], 200);
    EXPECT_LT(centre[1], 40);
    // The inactive green box is not drawn: right of the red one stays background.
    const auto right = At(270 + 140, 480);
    EXPECT_LT(right[1], 40);
    EXPECT_GT(renderer->lastDrawCalls(), 0);
}

TEST_F(GlRendererTest, BlendMovesTheColourTowardsTheFlash) {
    MeshRenderer* r = AddBox({0, 0, 0}, Color::Blue());
    r->material().SetFloat("_Blend", 1.0f);  // full hit flash: white
    engine.RunFrames(1);
    const auto centre = At(270, 480);
    EXPECT_GT(centre[0], 200);
    EXPECT_GT(centre[1], 200);
    EXPECT_GT(centre[2], 200);
}

TEST_F(GlRendererTest, LayersOutsideTheCullingMaskAreSkipped) {
    MeshRenderer* r = AddBox({0, 0, 0}, Color::Red());
    r->gameObject->layer = 5;
    camera->cullingMask = ~(1u << 5);
    engine.RunFrames(1);
    EXPECT_LT(At(270, 480)[0], 40);
}

// The sun's shadow of a box on a wall behind it: drawn from the cached map while the box stands
// still, it follows the box when it moves and goes when the box does.
TEST_F(GlRendererTest, AShadowFollowsItsCasterThroughTheStillCastersCache) {
    SceneLook& look = RenderWorld::Get().look;
    look.skyAmbient = look.groundAmbient = Color::Black();
    look.sun = Color::White();
    look.sunDirection = glm::normalize(Vec3(0.5f, 0, 1));
    camera->clearFlags = CameraClearFlags::SolidColor;
    MeshRenderer* wall = AddBox({0, 0, 3}, Color::White());
    wall->transform->SetLocalScale({12, 12, 0.2f});
    MeshRenderer* caster = AddBox({0, 0, 1}, Color::White());
    // On the wall's face: where the box's shadow falls, and a spot the sun reaches.
    auto brightness = [&](Vec3 onWall) {
        const Vec3 s = camera->WorldToScreenPoint(onWall);
        std::vector<std::uint8_t> px;
        int w = 0, h = 0;
        window->ReadPixels(px, w, h);
        const int x = std::clamp(static_cast<int>(s.x), 0, w - 1);
        // Screen y grows upwards; the rows read back come top first.
        const int y = std::clamp(h - 1 - static_cast<int>(s.y), 0, h - 1);
        return static_cast<int>(px[(static_cast<std::size_t>(y) * w + x) * 4]);
    };
    const Vec3 shade{1.1f, 0, 2.85f}, sunny{-2.0f, 0, 2.85f}, raised{1.1f, 3.0f, 2.85f};
    const int frames = static_cast<int>(MeshRenderer::kStillFrames) + 5;
    engine.RunFrames(frames);  // both still by now: the shadow comes from the cache
    EXPECT_GT(brightness(sunny), 150);
    EXPECT_LT(brightness(shade), 60);
    EXPECT_GT(brightness(raised), 150);
    caster->transform->SetPosition({0, 3.0f, 1});
    engine.RunFrames(1);
    EXPECT_LT(brightness(raised), 60) << "moved";
    EXPECT_GT(brightness(shade), 150) << "moved";
    engine.RunFrames(frames);
    EXPECT_LT(brightness(raised), 60) << "still again";
    EXPECT_GT(brightness(shade), 150) << "still again";
    caster->gameObject->SetActive(false);
    engine.RunFrames(1);
    EXPECT_GT(brightness(raised), 150) << "gone";
    RenderWorld::Get().look = SceneLook{};
}

// The scene drawn at fewer pixels is scaled up to fill the whole window: a box off to the side
// lands in the same place at every scale, and the background reaches the far corner.
TEST_F(GlRendererTest, AReducedSceneScaleStillFillsTheWindow) {
    camera->backgroundColor = Color::Blue();
    camera->clearFlags = CameraClearFlags::SolidColor;
    AddBox({1.0f, 1.5f, 0}, Color::Red());
    RenderWorld::Get().quality.sceneScale = 1.0f;
    engine.RunFrames(1);
    // Where the box is at full size: the middle of its red pixels.
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    window->ReadPixels(px, w, h);
    long sx = 0, sy = 0, n = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Rows come bottom first.
            const std::uint8_t* c = &px[(static_cast<std::size_t>(h - 1 - y) * w + x) * 4];
            if (c[0] > 200 && c[2] < 60) sx += x, sy += y, ++n;
        }
    }
    ASSERT_GT(n, 100) << "the box is not on screen";
    const int bx = static_cast<int>(sx / n), by = static_cast<int>(sy / n);
    EXPECT_GT(bx, w / 2 + 40);  // off the centre, where a wrong scale-up would move it
    for (const float scale : {0.75f, 0.5f}) {
        SCOPED_TRACE(scale);
        RenderWorld::Get().quality.sceneScale = scale;
        engine.RunFrames(1);
        const auto onBox = At(bx, by);
        EXPECT_GT(onBox[0], 200);
        EXPECT_LT(onBox[2], 60);
        const auto corner = At(w - 2, 1);
        EXPECT_GT(corner[2], 200);
        EXPECT_LT(corner[0], 60);
    }
    RenderWorld::Get().quality = RenderQuality{};
}

// A framed sprite stretched over a wide panel: sliced, its frame keeps its 8 pixels and the
// middle fills the rest; drawn whole, the frame would stretch with the panel.
// A plain panel over the whole window (a loading screen) hides the scene, which is then not
// drawn at all; one a little smaller, or see-through, lets the scene show around or through it.
TEST_F(GlRendererTest, AnOpaquePanelOverTheWholeWindowSkipsTheScene) {
    AddBox({0, 0, 0}, Color::Red());
    engine.RunFrames(1);
    const int sceneAndUi = renderer->lastDrawCalls();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<ui::Canvas>();
    GameObject* panel = GameObject::Create("panel", &canvas->transform);
    ui::RectTransform::Of(panel)->SetSizeDelta({540, 960});
    auto* image = panel->AddComponent<ui::Image>();
    image->SetColor(Color::Blue());
    engine.RunFrames(1);
    EXPECT_GT(At(270, 480)[2], 200);
    EXPECT_LT(At(270, 480)[0], 40);
    EXPECT_LT(renderer->lastDrawCalls(), sceneAndUi) << "the scene was drawn under the panel";
    const int uiOnly = renderer->lastDrawCalls();
    struct Case {
        const char* name;
        Vec2 size;
        float alpha;
        int x, y;  // where the red box shows
    };
    for (const Case& c : {Case{"smaller", {500, 960}, 1.0f, 5, 480},
                          Case{"see-through", {540, 960}, 0.5f, 270, 480}}) {
        SCOPED_TRACE(c.name);
        ui::RectTransform::Of(panel)->SetSizeDelta(c.size);
        image->SetColor(Color::Blue().WithAlpha(c.alpha));
        camera->backgroundColor = Color::Red();
        camera->clearFlags = CameraClearFlags::SolidColor;
        engine.RunFrames(1);
        EXPECT_GT(renderer->lastDrawCalls(), uiOnly);
        EXPECT_GT(At(c.x, c.y)[0], 100);
    }
}

TEST_F(GlRendererTest, ASlicedImageKeepsItsFrameThinOnScreen) {
    ui::SpriteSheet sheet(64, 64);
    const int framed = sheet.Add("framed", 32, 32);
    sheet.FillRect(framed, {0, 0}, {32, 32}, Color::Red());
    sheet.FillRect(framed, {8, 8}, {24, 24}, Color::Green());
    sheet.SetBorder(framed, {8, 8, 8, 8});
    ui::SpriteSheet::SetCurrent(&sheet);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<ui::Canvas>();
    struct Case {
        ui::ImageType type;
        bool greenInside;  // 20 pixels in from the left edge
    };
    for (const Case& c : {Case{ui::ImageType::Sliced, true}, Case{ui::ImageType::Simple, false}}) {
        SCOPED_TRACE(c.type == ui::ImageType::Sliced ? "sliced" : "simple");
        GameObject* panel = GameObject::Create("panel", &canvas->transform);
        ui::RectTransform::Of(panel)->SetSizeDelta({400, 200});
        auto* image = panel->AddComponent<ui::Image>();
        image->SetSprite(framed);
        image->SetType(c.type);
        engine.RunFrames(1);
        // The panel spans x 70..470 and y 380..580 of the 540 × 960 window.
        // Sliced, the frame's 8 pixels are red edge to edge and green follows at once; whole,
        // the frame is stretched to a hundred pixels and still red there.
        const auto inside = At(90, 480);
        EXPECT_EQ(inside[1] > 200, c.greenInside) << inside[0] << "," << inside[1];
        EXPECT_EQ(inside[0] > 200, !c.greenInside) << inside[0] << "," << inside[1];
        if (c.greenInside) {
            EXPECT_GT(At(73, 480)[0], 200) << "the frame at the edge";
        }
        const auto centre = At(270, 480);
        EXPECT_GT(centre[1], 200) << "the middle";
        GameObject::Destroy(panel);
    }
    ui::SpriteSheet::SetCurrent(nullptr);
}

}  // namespace
}  // namespace hf::backend
