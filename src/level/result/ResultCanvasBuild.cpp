// The result screen's objects, built in code with the game's sprites.
#include "content/sprites/SpriteArt.h"
#include "level/result/ResultCanvas.h"
#include "level/result/ResultScreenOpener.h"
#include "lifecycle/screens/ScreenWidgets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace hf::game {
namespace {
// Over the level's HUD and the wallet labels, under the rate prompt and the transitions.
constexpr int kResultOrder = 20;
// Black at 70 percent opacity, so the level stays faintly visible behind the result and the
// reminder.
constexpr Color kDim{0, 0, 0, 0.7f};
constexpr Color kChestColor{0.62f, 0.38f, 0.16f, 1};
// Shared by both reward circles; the low alpha lets the chest show through where they overlap.
constexpr Color kGlow{1, 0.85f, 0.25f, 0.45f};
// Text straight on the light panels.
constexpr Color kInk{0.33f, 0.2f, 0.09f, 1};
// One height for the chest and both glows keeps them centred on each other; change it here and not
// at a single call.
constexpr float kChestY = 520;
}  // namespace

ResultCanvas* ResultCanvas::Build(GameObject* parent) {
    using namespace screens;
    ConstructionScope scope;
    ui::Canvas* canvas =
        MakeCanvas("ResultCanvas", parent ? &parent->transform : nullptr, kResultOrder);
    GameObject* root = canvas->gameObject;
    Transform* at = &root->transform;
    auto* self = root->AddComponent<ResultCanvas>();
    // The opener gets its screen here because its handlers ignore every outcome while that pointer
    // is null.
    root->AddComponent<ResultScreenOpener>()->screen = self;

    // A sibling of the panels and not their parent, since the win panel is activated about two
    // seconds before this backdrop.
    self->resultUIBg = MakeFullScreenImage("resultUIBg", at, kDim)->gameObject;

    // The chest and glows hang from the canvas root, so hiding winResultUI does not hide them.
    // That is why HideChestAndEffects exists.
    self->chestGO =
        MakePanel("chestGO", at, {0, kChestY}, {360, 280}, kSpritePanel, kChestColor)->gameObject;
    // Parented to the chest, so it appears and disappears with it and needs no pointer of its own.
    MakePanel("lid", &self->chestGO->transform, {0, 40}, {160, 160}, kSpriteGold);
    self->rewardChestParticle =
        MakePanel("rewardChestParticle", at, {0, kChestY}, {560, 560}, kSpriteCircle, kGlow)
            ->gameObject;
    self->doubleRewardParticle =
        MakePanel("doubleRewardParticle", at, {0, kChestY}, {820, 820}, kSpriteCircle, kGlow)
            ->gameObject;
    // The larger glow reaches down to 520 - 410 = 110, over the win panel's top edge at -180 + 380
    // = 200. With raycasts off, neither circle catches presses meant for what it covers.
    for (GameObject* glow : {self->rewardChestParticle, self->doubleRewardParticle}) {
        glow->GetComponent<ui::Image>()->raycastTarget = false;
    }

    ui::Image* win = MakePanel("winResultUI", at, {0, -180}, {900, 760}, kSpritePanel);
    self->winResultUI = win->rectTransform();
    Transform* w = &win->gameObject->transform;
    // The title keeps clear of the panel's frame; the gold amount moves down to make room.
    MakeLabel("title", w, {0, 272}, {800, 100}, 78, "VICTORY!")->SetColor(kInk);
    // The rows are spaced by hand: this box spans 58 to 198, the double button -130 to 30 and the
    // claim button -320 to -200. A taller row needs its neighbours moved.
    ui::Image* goldBg =
        MakePanel("winResultAccumulatedGoldBG", w, {0, 128}, {700, 140}, kSpritePanelDark);
    self->winResultAccumulatedGoldBG = goldBg->gameObject;
    // A child of the gold box, so the number stays hidden until WinSequence shows the box.
    self->winResultAccumulatedGoldAmountText =
        MakeLabel("winResultAccumulatedGoldAmountText", &goldBg->gameObject->transform, {0, 0},
                  {680, 120}, 64, "");
    self->doubleAccumulatedGoldButton =
        MakeButton("doubleAccumulatedGoldButton", w, {0, -50}, {640, 160}, kSpriteRewardButton, "");
    // Both captions sit under the button, so showing or hiding the button takes them along.
    Transform* d = self->doubleAccumulatedGoldButton->transform;
    MakeLabel("doubleLabel", d, {0, 35}, {600, 60}, 44, "DOUBLE");
    self->resultDoubleGoldAmountText =
        MakeLabel("resultDoubleGoldAmountText", d, {0, -30}, {600, 70}, 52, "");
    self->winClaimAccumulatedGoldButton = MakeButton("winClaimAccumulatedGoldButton", w, {0, -260},
                                                     {420, 120}, kSpriteButtonGreen, "CLAIM");

    ui::Image* lose = MakePanel("loseResultUI", at, {0, 0}, {900, 700}, kSpritePanel);
    self->loseResultUI = lose->rectTransform();
    Transform* l = &lose->gameObject->transform;
    MakeLabel("title", l, {0, 240}, {800, 110}, 84, "DEFEATED")->SetColor(kInk);
    self->loseResultAccumulatedGoldAmountText =
        MakeLabel("loseResultAccumulatedGoldAmountText", l, {0, 40}, {700, 120}, 64, "");
    self->loseResultAccumulatedGoldAmountText->SetColor(kInk);
    self->loseClaimAccumulatedGoldButton = MakeButton(
        "loseClaimAccumulatedGoldButton", l, {0, -200}, {420, 120}, kSpriteButtonGreen, "CLAIM");

    // The resting place is the same {0, 0} that the slide-in ends at; a change here must be
    // matched in ReviveOfferRoutine.
    ui::Image* revive = MakePanel("reviveUI", at, {0, 0}, {900, 940}, kSpritePanel);
    self->reviveUI = revive->rectTransform();
    Transform* r = &revive->gameObject->transform;
    MakeLabel("title", r, {0, 360}, {800, 110}, 80, "REVIVE?")->SetColor(kInk);
    self->reviveTimer =
        MakePanel("reviveTimer", r, {0, 110}, {360, 360}, kSpriteCircle, {0.95f, 0.3f, 0.25f, 1});
    // The countdown shows itself through SetFillAmount, so the image must be of the filled type
    // for the ring to drain.
    self->reviveTimer->SetType(ui::ImageType::Filled);
    self->reviveTimer->SetFillMethod(ui::FillMethod::Radial360);
    self->reviveTimer->SetFillOrigin(2);
    self->reviveTimer->raycastTarget = false;
    // A separate image on top of the ring, so it stays whole while the ring empties.
    MakePanel("heart", &self->reviveTimer->gameObject->transform, {0, 0}, {160, 160}, kSpriteHeart)
        ->raycastTarget = false;
    self->confirmReviveButton =
        MakeButton("confirmReviveButton", r, {0, -190}, {600, 150}, kSpriteReviveButton, "REVIVE");
    self->rejectReviveButton =
        MakeButton("rejectReviveButton", r, {0, -360}, {420, 100}, kSpriteButtonRed, "NO THANKS");

    // The reminder panel is a child of this backdrop, so hiding the backdrop is enough to hide
    // both, and IsPrestigeReminderShown needs to look only here.
    ui::Image* reminderBg = MakeFullScreenImage("encouragePrestigePanelBG", at, kDim);
    self->encouragePrestigePanelBG = reminderBg->rectTransform();
    Transform* rb = &reminderBg->gameObject->transform;
    ui::Image* reminder = MakePanel("encouragePrestigePanel", rb, {0, 0}, {900, 620}, kSpritePanel);
    self->encouragePrestigePanel = reminder->rectTransform();
    Transform* rp = &reminder->gameObject->transform;
    MakeLabel("title", rp, {0, 220}, {800, 100}, 70, "STUCK?")->SetColor(kInk);
    ui::Text* hint = MakeLabel("text", rp, {0, 40}, {780, 220}, 46,
                               "Upgrade your squad between levels to hit harder and earn more.");
    hint->SetWrap(true);
    hint->SetColor(kInk);
    // PrestigeReminderCheck attaches this button's action just before the reminder opens.
    self->closeEncouragePrestigePanel = MakeButton("closeEncouragePrestigePanel", rp, {0, -210},
                                                   {360, 110}, kSpriteButtonBlue, "OK");

    // Only the outermost objects are switched off. The gold box and the win buttons stay active
    // inside their hidden panel until ToggleResultUI hides them for a win.
    for (GameObject* hidden :
         {self->resultUIBg, self->chestGO, self->rewardChestParticle, self->doubleRewardParticle,
          self->winResultUI->gameObject, self->loseResultUI->gameObject, self->reviveUI->gameObject,
          reminderBg->gameObject}) {
        hidden->SetActive(false);
    }
    return self;
}

}  // namespace hf::game
