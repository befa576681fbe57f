#include <gtest/gtest.h>

#include <vector>

#include "combat/feedback/DamageText.h"
#include "combat/feedback/FeedbackCanvases.h"
#include "combat/feedback/IngameFloatUICanvas.h"
#include "lifecycle/GameManager.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace hf::game {
namespace {

// The font size a label is drawn at on screen, 0 when it is not drawn.
float DrawnSize(const ui::Text* label) {
    ui::UiSystem::Get().Refresh();
    for (const ui::UiCanvasBatch* batch : ui::UiSystem::Get().drawList().batches) {
        for (const ui::UiGlyphRun& run : batch->runs) {
            if (run.source == label) return run.fontSize;
        }
    }
    return 0;
}

struct Drawn {
    float number;  // an enemy's damage number, settled at its size
    float hud;     // a label of the level's HUD
};

// Starts a game's screen fit at width x height with the feedback overlay and a HUD label, shows
// one damage number and measures both as drawn.
Drawn MeasureAt(int width, int height) {
    Engine engine;
    Random::InitState(7);
    Screen::SetSize(width, height);
    GameObject* camObject = GameObject::Create("Main Camera");
    camObject->tag = "MainCamera";
    camObject->AddComponent<Camera>();
    BuildFeedbackCanvases();
    IngameFloatUICanvas* floating = IngameFloatUICanvas::instance;
    EXPECT_NE(floating, nullptr);
    if (!floating) return {};

    GameObject* hud = GameObject::Create("LevelHud");
    ui::RectTransform::Of(hud)->StretchToParent();
    hud->AddComponent<ui::Canvas>();
    GameObject* nameObject = GameObject::Create("currentLevelText", &hud->transform);
    ui::RectTransform::Of(nameObject)->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -60}, {600, 90});
    auto* name = nameObject->AddComponent<ui::Text>();
    name->SetFontSize(60);
    name->SetText("LEVEL 3");

    GameManager* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    gm->FindScreenFitTargets();
    gm->currentAspectRatio = static_cast<float>(width) / static_cast<float>(height);
    gm->HandleAspectRatio();

    floating->SpawnDamageText(12, {0, 0, 10}, false);
    engine.RunFor(floating->fontScaleTime + 0.1);
    const Drawn d{DrawnSize(floating->damageTextList.back()->damageText), DrawnSize(name)};
    Templates::Clear();
    return d;
}

// Damage numbers take about the same share of the screen on a small phone, a tall one and a
// tablet (a slim phone matches its canvases by width, so the HUD there is a little smaller too),
// and keep their size against the HUD beside them on a landscape window as well.
TEST(FloatingNumbersFit, NumbersGrowWithTheScreenLikeTheHud) {
    const Drawn small = MeasureAt(540, 960);
    ASSERT_GT(small.number, 0);
    ASSERT_GT(small.hud, 0);
    const float smallShare = small.number / 960.0f;
    const float smallToHud = small.number / small.hud;
    struct Case {
        int width, height;
        bool sameShare;  // landscape draws the in-play HUD larger on purpose
    };
    const Case cases[] = {{1080, 2340, true}, {1536, 2048, true}, {1920, 1080, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const Drawn d = MeasureAt(c.width, c.height);
        ASSERT_GT(d.number, 0);
        ASSERT_GT(d.hud, 0);
        if (c.sameShare) {
            EXPECT_NEAR(d.number / static_cast<float>(c.height), smallShare, smallShare * 0.25f);
        }
        EXPECT_NEAR(d.number / d.hud, smallToHud, smallToHud * 0.03f);
    }
}

}  // namespace
}  // namespace hf::game
