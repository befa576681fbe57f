/*
 * Builds the whole upgrade screen as a tree of objects under one canvas and hands back its
 * UpgradeCanvas component with the fields filled in. The order of the steps matters twice: later
 * siblings cover earlier ones, and the tab controller, prestige panel and settings panel are given
 * objects made before them. MakeCardList makes the two scroll views, whose parts then go to the
 * tab controller so that it can switch and scroll them. No cards are made here; the canvas only
 * receives two callables that make one card each.
 */
#include <string>

#include "content/sprites/SpriteArt.h"
#include "economy/UpgradeCanvas.h"
#include "economy/Util.h"
#include "economy/bottom/BottomUpgrade.h"
#include "economy/characters/CharacterUI.h"
#include "economy/prestige/PrestigeUI.h"
#include "economy/upgrade/UpgradeTabController.h"
#include "economy/weapons/WeaponUI.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "services/settings/SettingsPanel.h"
#include "services/store/StorePanel.h"

namespace hf::game {
namespace {

// MakeCardList starts its view 260 below the top, which leaves a gap of 10 under the container;
// the two numbers have to change together.
constexpr float kContainerHeight = 250;
// The finish button rests between the bottom panel and the card lists, at the same distance
// from the bottom edge on every screen: anchored to a share of the height it rose into the list
// on tall phones and covered a price. The slides move its anchored position, so the lift is in
// the pivot.
constexpr float kFinishHeight = UpgradeCanvas::kFinishHeight;
constexpr float kFinishBottom = UpgradeCanvas::kFinishBottom;
constexpr float kListBottom = UpgradeCanvas::kListBottom;
// Room kept free at the top of the guns view: its cards start 260 + 108 = 368 below the top of the
// canvas, those of the squad list at 260.
constexpr float kPrestigePanelSpace = 108;

// A vertical card list "NAME/viewport/CONTENT" between the top container and the bottom panel.
ui::ScrollRect* MakeCardList(const char* name, const char* contentName, Transform* parent,
                             ui::RectTransform*& content) {
    // The view first fills its parent and is then cut back by 20 at each side, kListBottom below
    // and 260 above. `content` is an output: it points at the object the cards go into, which the
    // returned scroll view moves inside the viewport.
    GameObject* view = GameObject::Create(name, parent);
    auto* viewRect = ui::RectTransform::Of(view);
    viewRect->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    viewRect->SetOffsetMin({20, kListBottom});
    viewRect->SetOffsetMax({-20, -260});
    auto* scroll = view->AddComponent<ui::ScrollRect>();

    GameObject* viewport = GameObject::Create("viewport", &view->transform);
    auto* viewportRect = ui::RectTransform::Of(viewport);
    viewportRect->StretchToParent();
    // The mask cuts off cards that scroll out of the viewport; without it they would draw over the
    // container and the bottom panel.
    viewport->AddComponent<ui::RectMask2D>();
    scroll->viewport = viewportRect;

    GameObject* list = GameObject::Create(contentName, &viewport->transform);
    content = ui::RectTransform::Of(list);
    // Anchors and pivot lie on the top edge, so the list grows downwards and an anchored position
    // of {0, 0} means scrolled to the top. SetAllScrollRectToTop in the tab controller relies on
    // that.
    content->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    auto* layout = list->AddComponent<ui::VerticalLayoutGroup>();
    layout->spacing = 16;
    layout->padding = {10, 10, 10, 10};
    layout->childAlignment = ui::TextAnchor::UpperCenter;
    layout->childForceExpandHeight = false;
    // The fitter takes the list's height from its cards, spacing and padding: three cards of
    // height 100 make 10 + 3 * 100 + 2 * 16 + 10 = 352.
    auto* fitter = list->AddComponent<ui::ContentSizeFitter>();
    fitter->verticalFit = ui::FitMode::PreferredSize;
    scroll->content = content;
    return scroll;
}

// `y` counts from the parent's top edge, negative going down, and names the label's centre line:
// at -45 a label 50 high covers -20 to -70.
ui::Text* WalletLabel(const char* name, Transform* parent, float y) {
    GameObject* go = GameObject::Create(name, parent);
    ui::RectTransform::Of(go)->Set({0, 1}, {0, 1}, {0, 0.5f}, {30, y}, {300, 50});
    auto* text = go->AddComponent<ui::Text>();
    text->SetFontSize(36);
    text->SetAlignment(ui::TextAnchor::MiddleLeft);
    text->raycastTarget = false;
    return text;
}

// `position` is the button's centre, counted from the parent's top right corner. At x = -50 the
// 64-unit square keeps 50 - 32 = 18 free at the edge.
ui::Button* SmallButton(const char* name, Transform* parent, Vec2 position, int sprite) {
    GameObject* go = GameObject::Create(name, parent);
    ui::RectTransform::Of(go)->Set({1, 1}, {1, 1}, {0.5f, 0.5f}, position, {64, 64});
    auto* image = go->AddComponent<ui::Image>();
    image->SetSprite(sprite);
    auto* button = go->AddComponent<ui::Button>();
    button->SetTargetGraphic(image);
    return button;
}

}  // namespace

UpgradeCanvas* UpgradeCanvas::Build(GameObject* parent) {
    ConstructionScope scope;
    GameObject* root = GameObject::Create("UpgradeCanvas", parent ? &parent->transform : nullptr);
    ui::RectTransform::Of(root)->StretchToParent();
    auto* self = root->AddComponent<UpgradeCanvas>();
    self->canvas = root->AddComponent<ui::Canvas>();
    self->canvas->sortingOrder = 10;
    // Hidden until the screen slides in.
    self->canvas->SetEnabled(false);
    Transform* t = &root->transform;

    // The field dims behind the screen, and a touch between its panels does not reach the play
    // area below.
    GameObject* backdrop = GameObject::Create("backdrop", t);
    // As the first child it lies under everything built after it.
    ui::RectTransform::Of(backdrop)->StretchToParent();
    backdrop->AddComponent<ui::Image>()->SetColor({0.03f, 0.05f, 0.08f, 0.72f});

    self->weaponUpgradeScrollRect = MakeCardList(
        "weaponUpgradeScrollRect", "upgradeScrollRectContent", t, self->upgradeScrollRectContent);
    self->characterUpgradeScrollRect =
        MakeCardList("characterUpgradeScrollRect", "characterScrollRectContent", t,
                     self->characterScrollRectContent);
    // Guns is the tab shown first, so the squad list starts switched off; the tab controller's
    // Initialize sets the same state again.
    self->characterUpgradeScrollRect->gameObject->SetActive(false);

    GameObject* top = GameObject::Create("container", t);
    self->container = ui::RectTransform::Of(top);
    self->container->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kContainerHeight});
    auto* back = top->AddComponent<ui::Image>();
    back->SetSprite(kSpritePanelDark);
    back->SetType(ui::ImageType::Sliced);
    self->goldText = WalletLabel("goldText", &top->transform, -45);
    self->gemText = WalletLabel("gemText", &top->transform, -100);
    self->coinButton = SmallButton("coinButton", &top->transform, {-130, -45}, kSpriteGold);
    self->gemButton = SmallButton("gemButton", &top->transform, {-130, -100}, kSpriteGem);
    self->settingsButton = SmallButton("settingsButton", &top->transform, {-50, -45}, kSpriteGear);

    // The controller's Build makes only its buttons and badge. The lists live outside its object,
    // so their references are filled in here, before Initialize needs them.
    UpgradeTabController* tabs = UpgradeTabController::Build(&top->transform);
    tabs->gunsTabGO = self->weaponUpgradeScrollRect->gameObject;
    tabs->gunScrollRect = self->weaponUpgradeScrollRect;
    tabs->gunsContentScrollRectTransform = self->upgradeScrollRectContent;
    tabs->characterTabGO = self->characterUpgradeScrollRect->gameObject;
    tabs->characterScrollRect = self->characterUpgradeScrollRect;
    tabs->charaterContentScrollRectTransform = self->characterScrollRectContent;
    self->upgradeTabController = tabs;

    self->bottomUpgrade = BottomUpgrade::Build(t);

    GameObject* finish = GameObject::Create("finishButton", t);
    // The negative pivot puts the pivot point below the button, so its bottom edge rests
    // kFinishBottom above the anchor while the anchored position stays {0, 0}. With a height of
    // 100 and a bottom of 250 the pivot would be -2.5, and the edge lies 2.5 * 100 = 250 up.
    ui::RectTransform::Of(finish)->Set({0.5f, 0}, {0.5f, 0}, {0.5f, -kFinishBottom / kFinishHeight},
                                       {0, 0}, {300, kFinishHeight});
    auto* finishImage = finish->AddComponent<ui::Image>();
    finishImage->SetSprite(kSpriteButtonGreen);
    finishImage->SetType(ui::ImageType::Sliced);
    self->finishButton = finish->AddComponent<ui::Button>();
    self->finishButton->SetTargetGraphic(finishImage);
    // The tab controller switches this button off when it starts tutorial five, so it needs a look
    // for that state.
    Util::SetDisabledSprite(self->finishButton, kSpriteButtonDisabled);
    GameObject* label = GameObject::Create("label", &finish->transform);
    ui::RectTransform::Of(label)->StretchToParent();
    auto* text = label->AddComponent<ui::Text>();
    text->SetFontSize(36);
    text->SetAlignment(ui::TextAnchor::MiddleCenter);
    text->raycastTarget = false;
    text->SetText("CONTINUE");

    // The prestige panel heads the guns tab; the card list starts below it.
    self->prestige = PrestigeUI::Build(&self->weaponUpgradeScrollRect->gameObject->transform, t);
    // The panel hangs on the view object and not on the content, so it does not scroll with the
    // cards and disappears with the tab. Only the viewport's top edge moves down to make room.
    if (ui::RectTransform* viewport = self->weaponUpgradeScrollRect->viewport) {
        viewport->SetOffsetMax({0, -kPrestigePanelSpace});
    }
    // The pop-ups come last so they cover the rest of the screen.
    self->storePanel = StorePanel::Build(t);
    // Takes the gear button made above, so it has to be built after the container.
    self->settingsPanel = SettingsPanel::Build(t, self->settingsButton);

    // Each call makes a new card without a parent; the caller has to put it into a list's content
    // and fill it.
    self->weaponUIPrefab = [] { return WeaponUI::Build(nullptr)->gameObject; };
    self->characterUIPrefab = [] { return CharacterUI::Build(nullptr)->gameObject; };
    return self;
}

}  // namespace hf::game
