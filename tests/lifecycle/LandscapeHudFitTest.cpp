#include <gtest/gtest.h>

#include "level/LevelHudBuilder.h"
#include "level/LevelManager.h"
#include "lifecycle/GameManager.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace hf::game {
namespace {

// On a landscape window the view closes in on the soldier and his boots come down to about a
// tenth of the window's height above its bottom (the three maps' firefights at 1920x1080): the
// bar and its heart sit below that, and above the strip the alert cue draws along the edge.
TEST(LandscapeHudFit, TheSoldiersBarSitsBelowHisBootsAndInsideTheWindow) {
    Engine engine;
    Screen::SetSize(1920, 1080);
    auto* level = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    BuildLevelHud(*level);
    GameManager* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    gm->FindScreenFitTargets();
    gm->currentAspectRatio = 1920.0f / 1080.0f;
    gm->HandleAspectRatio();
    ui::UiSystem::Get().Refresh();

    GameObject* barObject = GameObject::Find("LevelHud/playerHealthBar");
    GameObject* heartObject = GameObject::Find("LevelHud/playerHealthBar/playerHeartIMG");
    ASSERT_NE(barObject, nullptr);
    ASSERT_NE(heartObject, nullptr);
    const ui::RectTransform* bar = ui::RectTransform::Of(barObject);
    const ui::RectTransform* heart = ui::RectTransform::Of(heartObject);
    const float bootsAbove = 0.1f * 1080;
    const float edgeStrip = 0.02f * 1080;
    for (const ui::RectTransform* r : {bar, heart}) {
        SCOPED_TRACE(r->gameObject->name);
        const ui::Rect shown = r->screenRect();
        EXPECT_LT(shown.yMax(), bootsAbove);
        EXPECT_GT(shown.yMin(), edgeStrip);
    }
    Screen::SetSize(540, 960);
}

}  // namespace
}  // namespace hf::game
