/*
 * Assembles the away panel's objects in code and stores in the component each part that AwayCanvas
 * later shows, fills or listens to. The canvas holds the dimmed background, the glow, the main
 * panel and the coin holder. Initialize is not called here and has to follow, since it reads the
 * button set by Build.
 */
#include "content/sprites/SpriteArt.h"
#include "lifecycle/screens/AwayCanvas.h"
#include "lifecycle/screens/ScreenWidgets.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/effects/CoinBurst.h"

namespace hf::game {
namespace {

using namespace screens;

// Above the result screen (its revive offer waits underneath), below the transitions.
constexpr int kAwayOrder = 45;
constexpr Color kDim{0, 0, 0, 0.7f};
constexpr Color kInk{0.33f, 0.2f, 0.09f, 1};
constexpr Color kGlow{1, 0.85f, 0.3f, 0.35f};

}  // namespace

AwayCanvas* AwayCanvas::Build(GameObject* parent) {
    ConstructionScope scope;
    ui::Canvas* canvas =
        MakeCanvas("AwayCanvas", parent ? &parent->transform : nullptr, kAwayOrder);
    GameObject* root = canvas->gameObject;
    auto* self = root->AddComponent<AwayCanvas>();
    self->canvas = canvas;
    Transform* at = &root->transform;

    MakeFullScreenImage("background", at, kDim);
    // The glow is a sibling of awayUI, not its child, so the panel's opening animation is not
    // applied to it and DoAwayMoney switches it on separately.
    ui::Image* glow = MakePanel("awayAssetHolder", at, {0, 330}, {760, 760}, kSpriteCircle, kGlow);
    glow->raycastTarget = false;
    self->awayAssetHolder = glow->gameObject;

    ui::Image* body = MakePanel("awayUI", at, {0, -40}, {920, 980}, kSpritePanel);
    body->SetType(ui::ImageType::Sliced);
    self->awayUI = body->rectTransform();
    Transform* b = &body->gameObject->transform;
    MakeLabel("title", b, {0, 390}, {820, 100}, 72, "WELCOME BACK!")->SetColor(kInk);
    // Starts empty, like both amounts, because DoAwayMoney writes the text at each opening.
    ui::Text* time = MakeLabel("awayTimeText", b, {0, 270}, {820, 120}, 38, "");
    time->SetWrap(true);
    time->SetColor(kInk);
    self->awayTimeText = time;
    ui::Image* goldBg = MakePanel("awayGoldBG", b, {0, 120}, {700, 140}, kSpritePanelDark);
    goldBg->SetType(ui::ImageType::Sliced);
    self->awayGoldText =
        MakeLabel("awayGoldText", &goldBg->gameObject->transform, {0, 0}, {680, 120}, 64, "");
    self->awayGoldText->SetBold(true);

    self->awayDoubleButton =
        MakeButton("awayDoubleButton", b, {0, -90}, {640, 170}, kSpriteRewardButton, "");
    // The button's own caption is raised by 30 to leave room for the amount, which sits 32 below
    // the centre.
    ui::Text* doubleLabel = ButtonLabel(self->awayDoubleButton);
    doubleLabel->rectTransform()->SetAnchoredPosition({0, 30});
    doubleLabel->SetFontSize(40);
    doubleLabel->SetText("TAKE x10");
    self->awayDoubleText =
        MakeLabel("awayDoubleText", &self->awayDoubleButton->gameObject->transform, {0, -32},
                  {600, 80}, 56, "");
    self->awayDoubleText->SetBold(true);
    self->awayOkButton =
        MakeButton("awayOkButton", b, {0, -320}, {420, 140}, kSpriteButtonGreen, "TAKE");

    GameObject* coins = GameObject::Create("coinHolder", at);
    self->coinHolder = ui::RectTransform::Of(coins);
    self->coinHolder->StretchToParent();
    // This is a builder, not a finished coin: DoAwayCoinAnimation instantiates it for each coin it
    // lacks.
    self->coinPrefab = [] { return MakeBurstCoin(72); };
    // Only the canvas is disabled, which is the state IsOpen reports and DoAwayMoney reverses.
    canvas->SetEnabled(false);
    return self;
}

}  // namespace hf::game
