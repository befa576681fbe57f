/*
 * Checks how the wallet's events reach the currency labels and how the panel helpers animate a
 * rectangle over time. The canvas tests change gold and gems through the player and read the label
 * text straight after, with no engine step between. The animation tests do the opposite: nothing
 * moves until the engine steps, so they run enough frames for the animation to finish and then
 * check the end state and the callback count. A last test covers the sprite helper for buttons.
 */
#include <gtest/gtest.h>

#include <string>

#include "economy/CurrencyCanvas.h"
#include "economy/CurrencyManager.h"
#include "economy/Player.h"
#include "economy/Util.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace hf::game {
namespace {

// Members are built in the order they are declared, so the engine must stay first: the player and
// the canvas create game objects that need it.
class CurrencyCanvasTest : public ::testing::Test {
  protected:
    Engine engine;
    Player* player = GameObject::Create("Player")->AddComponent<Player>();
    CurrencyCanvas* canvas = CurrencyCanvas::Build();
};

TEST_F(CurrencyCanvasTest, BuiltWithLabelsNamedAfterItsFields) {
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(CurrencyCanvas::instance, canvas);
    ASSERT_NE(canvas->canvas, nullptr);
    EXPECT_EQ(GameObject::Find("CurrencyCanvas/gemText"), canvas->gemText->gameObject);
    EXPECT_EQ(GameObject::Find("CurrencyCanvas/goldText"), canvas->goldText->gameObject);
}

TEST_F(CurrencyCanvasTest, TextsFollowTheWalletEvents) {
    canvas->Initialize();
    canvas->Initialize();  // a second set-up must not double the handlers
    // One handler is the canvas's and one is not: after the canvas is destroyed, the last test of
    // this fixture still counts 1. Doubled handlers would give 3.
    EXPECT_EQ(player->onGoldChanged.HandlerCount(), 2u);
    const struct {
        float gold;
        const char* text;
    } golds[] = {{0, "Gold: 0 <sprite=1>"},
                 {12345, "Gold: 12,345 <sprite=1>"},
                 {1500000, "Gold: 1.50M <sprite=1>"}};
    // Covers three formats: plain digits, a thousands comma, and millions with two decimals, where
    // 1500000 becomes 1.50M.
    for (const auto& g : golds) {
        player->Gold(g.gold);
        EXPECT_EQ(canvas->goldText->text(), g.text);
    }
    player->AddGold(0.5f);  // refused: the label keeps its text
    EXPECT_EQ(canvas->goldText->text(), "Gold: 1.50M <sprite=1>");
    player->AddGem(12);
    EXPECT_EQ(canvas->gemText->text(), "Gem: 12 <sprite=0>");
    player->UseGem(12);
    EXPECT_EQ(canvas->gemText->text(), "Gem: 0 <sprite=0>");
}

TEST_F(CurrencyCanvasTest, DestroyedCanvasUnsubscribes) {
    canvas->Initialize();
    GameObject::Destroy(canvas->gameObject);
    // A frame runs before the checks so that the destruction has taken full effect.
    engine.Step(1.0f / 60);
    EXPECT_EQ(CurrencyCanvas::instance, nullptr);
    player->Gold(5);  // would touch freed labels if still subscribed
    EXPECT_EQ(player->onGoldChanged.HandlerCount(), 1u);
}

class PanelAnimationTest : public ::testing::Test {
  protected:
    Engine engine;
    ui::RectTransform* rect = ui::RectTransform::Of(GameObject::Create("panel"));
    int callbacks = 0;
};

TEST_F(PanelAnimationTest, OpenGrowsFromZeroToFullAndOvershoots) {
    Util::DoOpenPanelAnimation(rect, [this] { ++callbacks; });
    // Checked before the first step: the call itself must set the scale to zero, or the panel
    // would show at full size for a frame.
    EXPECT_EQ(rect->transform->localScale(), Vec3(0));
    float peak = 0;
    // Forty frames at 1/60 s cover about 0.67 s, which has to outlast the animation. The peak is
    // sampled per frame because the overshoot is gone by the end.
    for (int f = 0; f < 40; ++f) {
        engine.Step(1.0f / 60);
        peak = std::max(peak, rect->transform->localScale().x);
    }
    EXPECT_GT(peak, 1.0f);  // out-back overshoots before settling
    EXPECT_EQ(rect->transform->localScale(), Vec3(1));
    EXPECT_EQ(callbacks, 1);
}

TEST_F(PanelAnimationTest, CloseShrinksToZeroThenRestoresFullSize) {
    float lowest = 1;
    bool scaleAtCallback = false;
    Util::DOClosePanelAnimation(rect, [this, &scaleAtCallback] {
        ++callbacks;
        scaleAtCallback = rect->transform->localScale() == Vec3(1);
    });
    for (int f = 0; f < 40; ++f) {
        engine.Step(1.0f / 60);
        // The step that fires the callback has already put the scale back to 1, so no frame need
        // show exactly zero. That is why the limit below is 0.2.
        if (callbacks == 0) lowest = std::min(lowest, rect->transform->localScale().x);
    }
    EXPECT_LT(lowest, 0.2f);
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(scaleAtCallback);
    EXPECT_EQ(rect->transform->localScale(), Vec3(1));
}

TEST_F(PanelAnimationTest, SlidesEndAtTheTarget) {
    Util::DoSlideInPanelAnimation(rect, {0, 300, 0}, [this] { ++callbacks; });
    // Each slide gets 0.6 s; a longer slide would miss its target here. The second starts where
    // the first ended, and the two callbacks add up to 2.
    engine.RunFor(0.6);
    EXPECT_EQ(rect->transform->localPosition(), Vec3(0, 300, 0));
    Util::DoSlideOutPanelAnimation(rect, {-800, 300, 0}, [this] { ++callbacks; });
    engine.RunFor(0.6);
    EXPECT_EQ(rect->transform->localPosition(), Vec3(-800, 300, 0));
    EXPECT_EQ(callbacks, 2);
}

TEST(SetDisabledSprite, OnlyTheDisabledStateGetsASprite) {
    Engine engine;
    auto* button = GameObject::Create("button")->AddComponent<ui::Button>();
    ui::SpriteState s;
    // Set beforehand so that the -1 values below prove a reset: the helper replaces the whole
    // sprite state and does not merge into it.
    s.highlightedSprite = 3;
    s.pressedSprite = 4;
    button->SetSpriteState(s);
    Util::SetDisabledSprite(button, 9);
    EXPECT_EQ(button->spriteState().highlightedSprite, -1);
    EXPECT_EQ(button->spriteState().pressedSprite, -1);
    EXPECT_EQ(button->spriteState().selectedSprite, -1);
    EXPECT_EQ(button->spriteState().disabledSprite, 9);
}

}  // namespace
}  // namespace hf::game
