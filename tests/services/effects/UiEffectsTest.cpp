// The small interface animations: poppers, shines, bounces, spins and flying coins.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "services/effects/BounceAnimation.h"
#include "services/effects/ButtonPopper.h"
#include "services/effects/CoinAnimation.h"
#include "services/effects/ObjectRotater.h"
#include "services/effects/ShineAnimation.h"

namespace hf::game {
namespace {

class UiEffectsTest : public ::testing::Test {
  protected:
    // Both anchors are the same point, so the object keeps the given size and does not stretch
    // with its parent; it sits centred on that point.
    GameObject* UiObject(const char* name, Transform* parent, Vec2 anchor, Vec2 size) {
        GameObject* o = GameObject::Create(name, parent);
        ui::RectTransform::Of(o)->Set(anchor, anchor, {0.5f, 0.5f}, {0, 0}, size);
        return o;
    }
    Engine engine;
    PointerEventData pointer;
};

TEST_F(UiEffectsTest, APopperGivesWayWhilePressedPopsOnClickAndHoldsStillUnderOutsideForce) {
    GameObject* button = GameObject::Create("button");
    auto* popper = button->AddComponent<ButtonPopper>();
    // One frame lets the component start up before it receives pointer events.
    engine.RunFrames(1);
    popper->OnPointerDown(pointer);
    engine.RunFor(0.2);
    EXPECT_EQ(popper->currentState(), popper->pressAnimName);
    EXPECT_LT(button->transform.localScale().x, 0.95f);
    // The order of a real release: up, then click. The click has the last word, so the popper is
    // popping and not merely back at rest.
    popper->OnPointerUp(pointer);
    popper->OnPointerClick(pointer);
    EXPECT_EQ(popper->currentState(), popper->popAnimName);
    engine.RunFor(0.1);
    EXPECT_GT(button->transform.localScale().x, 1.0f);
    // A press during the pop does not interrupt it; the pop ends at rest.
    popper->OnPointerDown(pointer);
    EXPECT_EQ(popper->currentState(), popper->popAnimName);
    engine.RunFor(0.4);
    EXPECT_EQ(popper->currentState(), popper->defaultAnimName);
    EXPECT_NEAR(button->transform.localScale().x, 1.0f, 1e-3f);

    popper->outsideForce = true;  // the card cannot afford it
    // With outside force on, neither the press nor the click may leave the default state, and the
    // scale must still be at rest 0.3 s later.
    popper->OnPointerDown(pointer);
    popper->OnPointerClick(pointer);
    EXPECT_EQ(popper->currentState(), popper->defaultAnimName);
    engine.RunFor(0.3);
    EXPECT_NEAR(button->transform.localScale().x, 1.0f, 1e-3f);
}

TEST_F(UiEffectsTest, AShineSweepsAfterItsPauseAgainAndAgainAndGoesBackWhenHidden) {
    GameObject* canvas = GameObject::Create("canvas");
    canvas->AddComponent<ui::Canvas>();
    GameObject* area = UiObject("area", &canvas->transform, {0.5f, 0.5f}, {300, 80});
    // Hidden while it is put together, so that the shine first starts when all its fields are set.
    area->SetActive(false);
    // The strip hangs at the left edge of the 300 wide area and the end mark at the right edge, so
    // one sweep covers 300.
    GameObject* strip = UiObject("strip", &area->transform, {0, 0.5f}, {30, 80});
    GameObject* end = UiObject("end", &area->transform, {1, 0.5f}, {1, 1});
    auto* shine = area->AddComponent<ShineAnimation>();
    shine->shineOBJ = ui::RectTransform::Of(strip);
    shine->endPos = ui::RectTransform::Of(end);
    shine->interval = 0.5f;
    shine->speed = 0.5f;
    area->SetActive(true);
    engine.RunFor(0.4);
    EXPECT_FLOAT_EQ(shine->shineOBJ->anchoredPosition().x, 0) << "waits its pause first";
    // Now at 0.75 s: the pause of 0.5 s is over and the sweep of 0.5 s is half done. The bounds of
    // 50 and 300 are wide so that they hold for an eased movement too.
    engine.RunFor(0.35);
    const float midway = shine->shineOBJ->anchoredPosition().x;
    EXPECT_GT(midway, 50);
    EXPECT_LT(midway, 300);
    engine.RunFor(0.3);  // the next loop starts again from the left
    EXPECT_LT(shine->shineOBJ->anchoredPosition().x, midway);
    // Now at 1.55 s, past the second pause, so the area is hidden with a sweep under way and the
    // return to 0 is a real reset.
    engine.RunFor(0.5);
    area->SetActive(false);
    EXPECT_FLOAT_EQ(shine->shineOBJ->anchoredPosition().x, 0);
    // A sequence left active would go on moving the strip while the area is hidden.
    EXPECT_FALSE(shine->seq.IsActive());
}

TEST_F(UiEffectsTest, ABounceSwapsTheStillAndTheBouncingVersionAndGrowsInItsLoop) {
    GameObject* still = GameObject::Create("still");
    GameObject* moving = GameObject::Create("moving");
    auto* bounce = GameObject::Create("bounce")->AddComponent<BounceAnimation>();
    bounce->notAnimatingGO = still;
    bounce->animatingGO = moving;
    engine.RunFrames(1);
    bounce->StartAnimation();
    EXPECT_TRUE(moving->activeSelf());
    EXPECT_FALSE(still->activeSelf());
    engine.RunFor(1.5);  // the pause, then halfway up
    EXPECT_GT(moving->transform.localScale().x, 1.05f);
    // At 2.2 s the scale is back under the mark it had passed at 1.5 s, so the loop shrinks as
    // well as grows.
    engine.RunFor(0.7);
    EXPECT_LT(moving->transform.localScale().x, 1.05f);
    bounce->StopAnimation();
    EXPECT_FALSE(moving->activeSelf());
    EXPECT_TRUE(still->activeSelf());
}

TEST_F(UiEffectsTest, ARotaterKeepsTurningPastAFullTurn) {
    GameObject* wheel = GameObject::Create("wheel");
    // The fields are set while the object is hidden, so the first showing already turns with them.
    wheel->SetActive(false);
    auto* rotater = wheel->AddComponent<ObjectRotater>();
    rotater->rotateTargetVal = {0, 0, 90};
    rotater->rotateSpeed = 180;
    wheel->SetActive(true);
    // 180 degrees a second for 0.25 s makes 45 degrees. A frame of 1/60 s turns the wheel by 3
    // degrees, which moves the sine by about 0.04, so the tolerance allows for one frame.
    engine.RunFor(0.25);
    // Turning a unit vector avoids comparing angles, which wrap around after a full turn.
    const Vec3 forward = wheel->transform.localRotation() * Vec3(1, 0, 0);
    EXPECT_NEAR(forward.y, std::sin(glm::radians(45.0f)), 0.05f);
    engine.RunFor(2.25);  // 450 degrees in all: a full turn and a quarter
    // 450 less a full turn of 360 leaves 90 degrees, which takes the x axis onto the y axis.
    const Vec3 later = wheel->transform.localRotation() * Vec3(1, 0, 0);
    EXPECT_NEAR(later.x, 0, 0.05f);
    EXPECT_NEAR(later.y, 1, 0.05f);
}

TEST_F(UiEffectsTest, CoinsSplitFlyToTheCounterHideAndThenTheActionRuns) {
    GameObject* canvas = GameObject::Create("canvas");
    canvas->AddComponent<ui::Canvas>();
    auto* coins = canvas->AddComponent<CoinAnimation>();
    GameObject* counter = UiObject("counter", &canvas->transform, {1, 1}, {50, 50});
    coins->destination = ui::RectTransform::Of(counter);
    for (int i = 0; i < 3; ++i) {
        GameObject* c = UiObject("coin", &canvas->transform, {0.5f, 0.5f}, {40, 40});
        c->SetActive(false);
        coins->coinRectList.push_back(ui::RectTransform::Of(c));
        // The split points lie at x = -60, 0 and 60, all at height 80.
        coins->transformList.push_back({static_cast<float>(i) * 60 - 60, 80});
    }
    int arrived = 0;
    // The action counts its calls, so the later checks catch one that runs early or more than
    // once.
    coins->DoFastAnimation([&] { ++arrived; });
    engine.RunFor(0.25);
    for (auto* c : coins->coinRectList) EXPECT_TRUE(c->gameObject->activeSelf());
    // Near the end of the 0.3 s split the third coin, bound for x = 60, must be well on its way to
    // the right.
    EXPECT_GT(coins->coinRectList[2]->transform->localPosition().x, 20);
    engine.RunFor(0.6);  // 0.85 s: on the way
    EXPECT_EQ(arrived, 0);
    engine.RunFor(0.3);  // 0.3 s split + 0.7 s flight have passed
    EXPECT_EQ(arrived, 1);
    for (auto* c : coins->coinRectList) {
        EXPECT_FALSE(c->gameObject->activeSelf());
        EXPECT_EQ(c->transform->localPosition(), Vec3(0)) << "back in the chest for next time";
    }
}

}  // namespace
}  // namespace hf::game
