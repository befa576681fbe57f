/*
 * Creates the level HUD as a tree of objects and hands the level manager pointers to the parts
 * that change during play. Three small helpers place a rectangle, make a label and make a flat
 * image; labels and images made through them ignore pointer input. The parts are built from the
 * top of the screen down: level name, stage markers, health bar, then the finger hint, which
 * starts hidden. Texts and fill that depend on the running level are left unset here.
 */
#include "level/LevelHudBuilder.h"

#include "level/HoldHintPulse.h"

#include "level/LevelIndicatorUI.h"
#include "level/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/tutorials/TutorialCanvas.h"

namespace hf::game {

namespace {
constexpr int kHeartSprite = 2;

// One point serves as both anchors and as the pivot, so position is the distance between that
// point of the parent and the same point of the rectangle. The level name at {0.5, 1} with y -170
// and height 60 thus covers 170 to 230 below the top edge, and the marker row at -230 begins right
// under it.
ui::RectTransform* Rect(GameObject* o, Vec2 anchor, Vec2 position, Vec2 size) {
    ui::RectTransform* r = ui::RectTransform::Of(o);
    r->Set(anchor, anchor, anchor, position, size);
    return r;
}

ui::Text* Label(const char* name, Transform* parent, Vec2 anchor, Vec2 position, Vec2 size,
                float fontSize) {
    GameObject* o = GameObject::Create(name, parent);
    Rect(o, anchor, position, size);
    ui::Text* text = o->AddComponent<ui::Text>();
    text->SetFontSize(fontSize);
    text->SetAlignment(ui::TextAnchor::MiddleCenter);
    text->raycastTarget = false;
    return text;
}

// Images would otherwise catch presses meant for what lies behind the HUD.
ui::Image* Plain(GameObject* o, const Color& color) {
    ui::Image* image = o->AddComponent<ui::Image>();
    image->SetColor(color);
    image->raycastTarget = false;
    return image;
}
}  // namespace

GameObject* BuildLevelHud(LevelManager& level, GameObject* parent) {
    ConstructionScope scope;
    GameObject* root = GameObject::Create("LevelHud", parent ? &parent->transform : nullptr);
    ui::RectTransform::Of(root)->StretchToParent();
    ui::Canvas* canvas = root->AddComponent<ui::Canvas>();
    canvas->sortingOrder = 2;
    Transform* t = &root->transform;

    level.currentLevelText = Label("currentLevelText", t, {0.5f, 1}, {0, -170}, {700, 60}, 44);
    // A heading over the bright sky of the maps: bold, so it reads as the title it is.
    level.currentLevelText->SetBold(true);

    GameObject* holder = GameObject::Create("levelIndicatorHolder", t);
    level.levelIndicatorHolder = Rect(holder, {0.5f, 1}, {0, -230}, {300, 40});
    auto* row = holder->AddComponent<ui::HorizontalLayoutGroup>();
    // The row neither sizes nor stretches its markers; they keep their own width with 12 between
    // them, so three markers need 24 on top of their widths.
    row->spacing = 12;
    row->childControlWidth = false;
    row->childControlHeight = false;
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = false;
    row->childAlignment = ui::TextAnchor::MiddleCenter;
    level.indicatorLayoutGroup = row;
    auto* fitter = holder->AddComponent<ui::ContentSizeFitter>();
    // The holder's width follows its markers, so the 300 given above is only a starting value. The
    // height stays 40.
    fitter->horizontalFit = ui::FitMode::PreferredSize;
    level.indicatorFitter = fitter;
    // Markers of an earlier build must not stay in the list, or index 0 would not be the marker
    // built here.
    level.indicatorUI.clear();
    level.indicatorUI.push_back(LevelIndicatorUI::Build(&holder->transform));

    GameObject* bar = GameObject::Create("playerHealthBar", t);
    Rect(bar, {0.5f, 0}, {0, 260}, {520, 34});
    Plain(bar, Color(0, 0, 0, 0.5f));
    GameObject* fill = GameObject::Create("playerHealthFill", &bar->transform);
    ui::RectTransform::Of(fill)->StretchToParent();
    ui::Image* fillImage = Plain(fill, Color(0.85f, 0.15f, 0.15f, 1));
    // A filled image is cut off horizontally by its fill amount while its rectangle keeps the full
    // size of the bar.
    fillImage->SetType(ui::ImageType::Filled);
    fillImage->SetFillMethod(ui::FillMethod::Horizontal);
    level.playerHealthFill = fillImage;

    GameObject* heart = GameObject::Create("playerHeartIMG", &bar->transform);
    // The heart starts 30 left of the bar and is 56 wide, so it overlaps the bar's left end by 26.
    level.playerHeartIMG = Rect(heart, {0, 0.5f}, {-30, 0}, {56, 56});
    Plain(heart, Color::White())->SetSprite(kHeartSprite);

    level.playerHealthText =
        Label("playerHealthText", &bar->transform, {0.5f, 0.5f}, {0, 0}, {520, 34}, 28);
    // Thin white strokes on the red fill blur into it on a small phone; bold ones read.
    level.playerHealthText->SetBold(true);

    // The hint is a finger pressing in a loop over a short label.
    GameObject* finger = GameObject::Create("holdToShootFingerAnim", t);
    Rect(finger, {0.5f, 0}, {0, 560}, {600, 260});
    GameObject* hand = MakePulsingFinger(&finger->transform, "finger", 190);
    ui::RectTransform::Of(hand)->SetAnchoredPosition({0, 120});
    ui::Text* hint = Label("label", &finger->transform, {0.5f, 0}, {0, 0}, {600, 70}, 40);
    hint->SetBold(true);
    hint->SetText("HOLD TO SHOOT");
    finger->AddComponent<HoldHintPulse>();
    // Showing the hint takes no more than activating this object: the pulse on it starts when
    // enabled and ends when disabled.
    finger->SetActive(false);
    level.holdToShootFingerAnim = finger;
    return root;
}

}  // namespace hf::game
