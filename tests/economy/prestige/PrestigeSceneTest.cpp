#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "BootedGame.h"
#include "economy/UpgradeCanvas.h"
#include "economy/prestige/PrestigeUI.h"
#include "lifecycle/screens/UIManager.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteSheet.h"

namespace hf::game {
namespace {

// The scene as a player sees it after confirming a prestige from a run past the prestige level.
class PrestigeSceneTest : public testing::BootedGame {
  protected:
    static PrestigeUI* Panel() { return UpgradeCanvas::instance->prestige; }

    void ConfirmPrestige() {
        const Json balance = ReadAsset("balance.json");
        WriteSave(SaveAt(balance["minPrestigeLevel"].get<int>() + 8));
        Boot();
        UpgradeCanvas::instance->ShowUpgrades(false);
        Run(1);
        Click("UpgradeCanvas/weaponUpgradeScrollRect/prestigeUI/bounceAnim/prestigeGemButton");
        Run(0.5);
        Click("UpgradeCanvas/prestigePopUpPanel/prestigePopupUI/confirmPrestigeButton");
    }
    static int SortingOrderOf(ui::Graphic* graphic) {
        return ui::RectTransform::Of(graphic->gameObject)->canvas()->rootCanvas()->sortingOrder;
    }
};

// The move to the first level runs behind a white fade; the player must never see it flash over
// the upgrade screen: whenever it shows, the scene's sky is drawn over it, at least as opaque.
TEST_F(PrestigeSceneTest, TheWhiteFadeToTheFirstLevelIsNeverSeen) {
    ConfirmPrestige();
    ui::Image* white = UIManager::instance->whiteFadeTransitionUI;
    ASSERT_NE(white, nullptr);
    ASSERT_FALSE(Panel()->prestigeSceneFadingUI.empty());
    ui::Image* sky = Panel()->prestigeSceneFadingUI.back();
    int whiteFrames = 0;
    for (int frame = 0; frame < 4 * 60 && !Panel()->IsSceneRunning(); ++frame) {
        Run(kFrame);
        if (!white->gameObject->activeInHierarchy() || white->color().a <= 0.01f) continue;
        ++whiteFrames;
        SCOPED_TRACE(frame);
        ASSERT_TRUE(Panel()->prestigeSceneUI->activeInHierarchy());
        EXPECT_GT(SortingOrderOf(sky), SortingOrderOf(white));
        EXPECT_GE(sky->color().a + 1e-4f, white->color().a);
    }
    EXPECT_GT(whiteFrames, 10) << "the move to the first level ran no white fade";
    EXPECT_TRUE(Panel()->IsSceneRunning());
}

// A dropped gem has weight: it leaves the hatch, falls most of the way down the screen, bounces
// on the field (it rises again before it settles) and then hops onto the heap on the ground.
TEST_F(PrestigeSceneTest, GemsFallBounceOnTheFieldAndGatherOnTheHeap) {
    ConfirmPrestige();
    ASSERT_TRUE(RunUntil([] { return Panel()->gemSpawnIndex >= 1; }, 12));
    ASSERT_FALSE(Panel()->readyToFlyGemPool.empty());
    Transform& gem = Panel()->readyToFlyGemPool.front()->transform;
    ASSERT_NE(Panel()->prestigeGemPile, nullptr);
    const Vec3 pile = Panel()->prestigeGemPile->position();
    const float startY = gem.position().y;

    std::vector<float> fall;
    for (float t = 0; t < PrestigeUI::kGemFallSeconds; t += static_cast<float>(kFrame)) {
        Run(kFrame);
        fall.push_back(gem.position().y);
    }
    const float lowest = *std::min_element(fall.begin(), fall.end());
    const float height = static_cast<float>(Screen::height());
    EXPECT_GT(startY - lowest, 0.3f * height) << "the gem does not fall to the ground";
    float biggestRise = 0;
    for (std::size_t i = 1; i < fall.size(); ++i)
        biggestRise = std::max(biggestRise, fall[i] - fall[i - 1]);
    EXPECT_GT(biggestRise, 1.0f) << "the gem lands without a bounce";

    Run(PrestigeUI::kGemGatherSeconds + 0.1);
    const Vec3 rest = gem.position();
    // The first gem takes the heap's bottom row, on the ground and within the heap's width.
    EXPECT_NEAR(rest.y, pile.y, 1.0f);
    EXPECT_LT(std::abs(rest.x - pile.x), 0.25f * static_cast<float>(Screen::width()));
    EXPECT_LT(rest.y, startY - 0.3f * height);
}

// The sky's picture is a few texels across and stretched over the screen; its sampled rim, half a
// texel wide, must fall outside the screen on every side, or the upgrade screen's wallet lines
// show through it (they did at the sides of a landscape window).
TEST_F(PrestigeSceneTest, TheSkysSoftRimStaysOutsideTheScreenAtEverySize) {
    const struct { int width, height; } sizes[] = {{540, 960}, {1920, 1080}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        Screen::SetSize(size.width, size.height);
        ConfirmPrestige();
        ASSERT_TRUE(RunUntil([] { return Panel()->IsSceneRunning(); }, 5));
        ui::Image* sky = Panel()->prestigeSceneFadingUI.back();
        const ui::SpriteSheet* sheet = ui::SpriteSheet::current();
        ASSERT_NE(sheet, nullptr);
        const ui::SpriteRect* texels = sheet->Get(sky->sprite());
        ASSERT_NE(texels, nullptr);
        const ui::Rect shown = sky->rectTransform()->screenRect();
        const float rimX = shown.width / (2.0f * static_cast<float>(texels->width));
        const float rimY = shown.height / (2.0f * static_cast<float>(texels->height));
        EXPECT_LE(shown.xMin(), -rimX);
        EXPECT_GE(shown.xMax(), static_cast<float>(size.width) + rimX);
        EXPECT_LE(shown.yMin(), -rimY);
        EXPECT_GE(shown.yMax(), static_cast<float>(size.height) + rimY);
        Quit();
    }
    Screen::SetSize(540, 960);
}

}  // namespace
}  // namespace hf::game
