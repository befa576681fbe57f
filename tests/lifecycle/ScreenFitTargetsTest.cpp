// The screen fitting of start-up acting on the game's own canvases: the first scene registers its
// canvas scalers, notched, wide and native-sized elements, and the slim, neutral and wide screens
// come out laid out differently.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/GameContent.h"
#include "content/GameScenes.h"
#include "economy/GameData.h"
#include "lifecycle/GameManager.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace hf::game {
namespace {

struct Fitted {
    float upgradeScale = 0;  // pixels per unit of the upgrade screen
    float hudScale = 0;
    float squadScale = 0;
    float levelTextY = 0;  // screen pixels from the bottom to the level name's centre
    float healthBarY = 0;
    std::size_t scalers = 0, notched = 0, fat = 0, native = 0;
};

Fitted LaunchAt(int width, int height) {
    Screen::SetSize(width, height);
    // The game scene registers its feedback templates process-wide; dropped after the engine.
    struct TemplatesCleared {
        ~TemplatesCleared() { Templates::Clear(); }
    } templatesCleared;
    Engine engine;
    GameContent content;
    GameData data;
    SceneManager::Register(1, "Game", [&](Scene&) { BuildGameScene(content, data); });
    SceneManager::LoadScene(1);
    engine.Step(1.0f / 60.0f);
    engine.Step(1.0f / 60.0f);
    Fitted f;
    GameManager* game = GameManager::instance;
    if (!game) return f;
    f.scalers = game->canvasScalers.size();
    f.notched = game->notchedUI.size();
    f.fat = game->fatUI.size();
    f.native = game->imageToNativeSized.size();
    auto scaleOf = [](const char* path) {
        GameObject* o = GameObject::FindIncludingInactive(path);
        auto* c = o ? o->GetComponent<ui::Canvas>() : nullptr;
        return c ? c->scaleFactor() : 0.0f;
    };
    auto centreY = [](const char* path) {
        GameObject* o = GameObject::FindIncludingInactive(path);
        auto* r = o ? o->GetComponent<ui::RectTransform>() : nullptr;
        return r ? r->screenRect().center().y : -1.0f;
    };
    f.upgradeScale = scaleOf("UpgradeCanvas");
    f.hudScale = scaleOf("LevelHud");
    f.squadScale = scaleOf("SquadButtons");
    f.levelTextY = centreY("LevelHud/currentLevelText");
    f.healthBarY = centreY("LevelHud/playerHealthBar");
    return f;
}

TEST(ScreenFitTargets, TheFirstSceneRegistersItsCanvasesAndEachScreenPathLaysThemOutItsWay) {
    const Fitted slim = LaunchAt(1080, 2340);
    const Fitted neutral = LaunchAt(1080, 1920);
    const Fitted wide = LaunchAt(1536, 2048);
    const Fitted small = LaunchAt(540, 960);

    EXPECT_GE(neutral.scalers, 4u);
    EXPECT_GE(neutral.notched, 4u);
    EXPECT_GE(neutral.fat, 2u);
    EXPECT_GE(neutral.native, 2u);

    // Neutral: the canvases meet their layout half by width, half by height; the upgrade screen
    // is laid out for 540 × 960 and the HUD for 1080 × 1920.
    EXPECT_FLOAT_EQ(neutral.upgradeScale, 2);
    EXPECT_FLOAT_EQ(neutral.hudScale, 1);
    EXPECT_FLOAT_EQ(small.upgradeScale, 1);
    EXPECT_FLOAT_EQ(small.hudScale, 0.5f);
    // Slim: matched by width, so a tall phone does not blow the screens up past its width.
    EXPECT_FLOAT_EQ(slim.upgradeScale, 2);
    EXPECT_FLOAT_EQ(slim.hudScale, 1);
    // Wide: matched by height, so a tablet's screens stay within its height.
    EXPECT_NEAR(wide.upgradeScale, 2048.0f / 960.0f, 1e-4f);
    EXPECT_NEAR(wide.hudScale, 2048.0f / 1920.0f, 1e-4f);
    // The squad's call buttons are laid out for 540 x 960 like the upgrade screen.
    EXPECT_FLOAT_EQ(small.squadScale, 1);
    EXPECT_FLOAT_EQ(slim.squadScale, 2);
    EXPECT_NEAR(wide.squadScale, 2048.0f / 960.0f, 1e-4f);

    // The level name sits below the notch on the slim screen: further from the top than its
    // authored place, which the neutral screen keeps.
    EXPECT_GT((2340 - slim.levelTextY) - (1920 - neutral.levelTextY), 60);
    // The soldier's bar moves up from the bottom edge on the wide screen only.
    EXPECT_GT(wide.healthBarY / wide.hudScale, neutral.healthBarY + 60);
    EXPECT_NEAR(slim.healthBarY, neutral.healthBarY, 1e-3f);
}

}  // namespace
}  // namespace hf::game
