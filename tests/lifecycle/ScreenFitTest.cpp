#include <gtest/gtest.h>

#include <memory>

#include "lifecycle/GameManager.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace hf::game {
namespace {

TEST(NotchFactor, IsOneUpToTheReferenceAndRaisedByOneAbove) {
    struct Case {
        float height, reference, k;
    };
    // Above the reference the factor is 2 - (height - reference) / reference, so it falls as the
    // screen grows: 3000 against 2000 gives 2 - 0.5 = 1.5. At exactly the reference it is still 1.
    const Case cases[] = {
        {2000, 2340, 1.0f}, {2340, 2340, 1.0f}, {2532, 2340, 2.0f - 192.0f / 2340.0f},
        {3000, 2000, 1.5f}, {4000, 2000, 1.0f},  // raw k is 0, raised to 1
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(NotchFactor(c.height, c.reference), c.k) << c.height << " " << c.reference;
    }
}

// One screen size with the layout expected from it; the starting layout is the same for each case
// and is set in the test body.
struct ScreenCase {
    int width, height;
    const char* ratioLog;
    float match;       // the scalers' match after start-up
    Vec2 notched;      // anchored position of the notched rectangle
    float notchedTop;  // offsetMax.y of the notched top rectangle
    Vec2 fat;          // anchored position of the wide-screen rectangle
};

class ScreenFit : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenFit, TakesTheSlimWideOrNeutralPath) {
    const ScreenCase& c = GetParam();
    Engine engine;
    Log::ClearCapture();
    Screen::SetSize(c.width, c.height);

    GameManager* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    // Lower than the slim case's height of 2340, so that the notch factor differs from 1 and its
    // use can be seen.
    gm->slimResoRef = Vec2(1080, 2000);
    auto* scaler = GameObject::Create("Canvas")->AddComponent<ui::CanvasScaler>();
    scaler->matchWidthOrHeight = 0.5f;
    ui::RectTransform* notched = ui::RectTransform::Of(GameObject::Create("Top"));
    notched->SetAnchoredPosition(Vec2(0, -50));
    ui::RectTransform* top = ui::RectTransform::Of(GameObject::Create("TopBar"));
    top->SetAnchors(Vec2(0, 0), Vec2(1, 1));
    // Only the y part may move for the notch; the -7 in x is there to show that the side offset is
    // kept.
    top->SetOffsetMax(Vec2(-7, -30));
    ui::RectTransform* fat = ui::RectTransform::Of(GameObject::Create("Side"));
    fat->SetAnchoredPosition(Vec2(10, 10));
    auto texture = std::make_shared<RenderTexture>(16, 16);
    Camera* cam = GameObject::Create("SquadCam")->AddComponent<Camera>();

    gm->canvasScalers = {scaler};
    // The offset is multiplied by the notch factor before it is added: on the slim screen -50 -
    // 100 * 1.83 = -233.
    gm->notchedUI = {UIOffset{notched, Vec2(0, -100)}};
    gm->notchedRect = {top};
    // This offset is added unscaled and only on the wide screen: 10 + 40 = 50.
    gm->fatUI = {UIOffset{fat, Vec2(40, 0)}};
    // Textures and cameras pair up by position. The texture starts at 16 x 16 and must end at the
    // screen size, as its camera's target.
    gm->renderTextures = {texture};
    gm->renderTextureCams = {cam};
    // No frame runs in this test, so the ratio is set by hand before the handling that reads it.
    gm->currentAspectRatio = static_cast<float>(c.width) / static_cast<float>(c.height);
    gm->HandleAspectRatio();

    EXPECT_TRUE(Log::Contains(std::to_string(c.width) + ":" + std::to_string(c.height)));
    EXPECT_TRUE(Log::Contains(std::string("Aspect Ratio: ") + c.ratioLog));
    EXPECT_EQ(gm->loggedScreenSize, Vec2(c.width, c.height));
    EXPECT_EQ(texture->width(), c.width);
    EXPECT_EQ(texture->height(), c.height);
    EXPECT_EQ(cam->targetTexture, texture);
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, c.match);
    EXPECT_NEAR(notched->anchoredPosition().x, c.notched.x, 1e-3);
    EXPECT_NEAR(notched->anchoredPosition().y, c.notched.y, 1e-3);
    EXPECT_NEAR(top->offsetMax().y, c.notchedTop, 1e-3);
    EXPECT_NEAR(top->offsetMax().x, -7, 1e-3);
    EXPECT_NEAR(fat->anchoredPosition().x, c.fat.x, 1e-3);
    EXPECT_NEAR(fat->anchoredPosition().y, c.fat.y, 1e-3);
}

// 1080x2340 is slim and taller than the 2000 reference: k = 2 - 340/2000 = 1.83.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenFit,
    ::testing::Values(ScreenCase{1080, 2340, "0.46153846", 0, {0, -50 - 183}, 100, {10, 10}},
                      ScreenCase{1080, 1920, "0.5625", 0.5f, {0, -50}, -30, {10, 10}},
                      ScreenCase{1536, 2048, "0.75", 1, {0, -50}, -30, {50, 10}}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so an x joins the
        // two numbers.
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });

// A desktop window is wider than tall: every screen matches the height as on a tablet, but what
// the player reads while playing (the level's name, markers and health, the wallet) matches less
// of it and is drawn larger; on a tablet both match the height.
TEST(ScreenFitLandscape, InPlayCanvasesAreDrawnLargerThanTheScreensOnALandscapeWindow) {
    struct Case {
        int width, height;
        float screens, inPlay;
    };
    for (const Case c :
         {Case{1920, 1080, 1, GameManager::kLandscapeInPlayMatch}, Case{1536, 2048, 1, 1}}) {
        Engine engine;
        Screen::SetSize(c.width, c.height);
        GameManager* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        auto* menu = GameObject::Create("Menu")->AddComponent<ui::CanvasScaler>();
        auto* hud = GameObject::Create("Hud")->AddComponent<ui::CanvasScaler>();
        menu->matchWidthOrHeight = hud->matchWidthOrHeight = 0.5f;
        gm->canvasScalers = {menu, hud};
        gm->inPlayScalers = {hud};
        gm->currentAspectRatio = static_cast<float>(c.width) / static_cast<float>(c.height);
        gm->HandleAspectRatio();
        EXPECT_FLOAT_EQ(menu->matchWidthOrHeight, c.screens) << c.width;
        EXPECT_FLOAT_EQ(hud->matchWidthOrHeight, c.inPlay) << c.width;
        EXPECT_GE(hud->ComputeScale(c.width, c.height), menu->ComputeScale(c.width, c.height));
    }
    Screen::SetSize(540, 960);
}

}  // namespace
}  // namespace hf::game

namespace hf::game {
namespace {

// A window resized after start-up: the handling runs again from the authored layout, so going
// slim twice shifts once, and going neutral puts everything back.
TEST(ScreenFitResize, ReappliesFromTheAuthoredLayoutInsteadOfStacking) {
    Engine engine;
    Screen::SetSize(1080, 2340);
    GameManager* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    gm->slimResoRef = Vec2(1080, 2000);
    auto* scaler = GameObject::Create("Canvas")->AddComponent<ui::CanvasScaler>();
    scaler->matchWidthOrHeight = 0.5f;
    ui::RectTransform* notched = ui::RectTransform::Of(GameObject::Create("Top"));
    notched->SetAnchoredPosition(Vec2(0, -50));
    gm->canvasScalers = {scaler};
    gm->notchedUI = {UIOffset{notched, Vec2(0, -100)}};
    // The match of 0.5 and the position of -50 were set before this first frame, which makes them
    // the authored layout that later resizes return to.
    engine.RunFrames(1);  // start-up
    const float k = NotchFactor(2340, 2000);
    EXPECT_NEAR(notched->anchoredPosition().y, -50 - 100 * k, 1e-3);
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 0);

    // The checks follow with no frame in between, so the handling has to run inside SetSize.
    Screen::SetSize(1080, 1920);  // neutral: the authored layout
    EXPECT_NEAR(notched->anchoredPosition().y, -50, 1e-3);
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 0.5f);
    EXPECT_NEAR(gm->currentAspectRatio, 1080.0f / 1920.0f, 1e-6);

    Screen::SetSize(1080, 2340);
    // The factor is now 2 - 341/2000 = 1.8295, which puts the rectangle at about -232.95. Adding
    // the second shift to the first would give about -416.
    Screen::SetSize(1080, 2341);  // slim again, twice
    EXPECT_NEAR(notched->anchoredPosition().y, -50 - 100 * NotchFactor(2341, 2000), 1e-3);
    Screen::SetSize(540, 960);
}

}  // namespace
}  // namespace hf::game
