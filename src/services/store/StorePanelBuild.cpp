/*
 * Builds the gold store's object tree in code: StoreItem::Build makes one card and
 * StorePanel::Build makes the screen around the cards. Each creates a root object, adds its
 * component there, then stores pointers to the child widgets in that component's fields. The panel
 * makes no cards or coins here; it keeps a builder for each in storeItemPrefab and coinPrefab. It
 * is handed back with its storeUI child switched off.
 */
#include "content/sprites/SpriteArt.h"
#include "lifecycle/screens/ScreenWidgets.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "services/effects/CoinBurst.h"
#include "services/store/StorePanel.h"

namespace hf::game {
namespace {

using namespace screens;

constexpr Color kDim{0, 0, 0, 0.75f};
constexpr Color kInk{0.33f, 0.2f, 0.09f, 1};
// In the upgrade screen's units (540 across).
constexpr Vec2 kCardSize{420, 118};

}  // namespace

// The whole card is the button, with its own background as the target graphic. The root has no
// parent yet, so the caller has to place it under the list.
GameObject* StoreItem::Build() {
    ConstructionScope scope;
    GameObject* root = GameObject::Create("storeItem");
    ui::RectTransform::Of(root)->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, kCardSize);
    auto* back = root->AddComponent<ui::Image>();
    back->SetSprite(kSpritePanelDark);
    back->SetType(ui::ImageType::Sliced);
    auto* button = root->AddComponent<ui::Button>();
    button->SetTargetGraphic(back);
    // The list takes its height from its children's preferred sizes, so the card must state its
    // size here as well as in its rectangle.
    auto* layout = root->AddComponent<ui::LayoutElement>();
    layout->preferredWidth = kCardSize.x;
    layout->preferredHeight = kCardSize.y;
    auto* self = root->AddComponent<StoreItem>();
    // The tier sprites are found by adding 0 to 3 to the first id, so the four ids must stay
    // consecutive.
    for (int t = 0; t < 4; ++t) self->goldTierSprites.push_back(kSpriteGoldTier0 + t);
    Transform* at = &root->transform;
    ui::Image* picture = MakePanel("storeItemIMG", at, {-144, 0}, {98, 98}, kSpriteGoldTier0);
    // With touches off, a tap on the picture reaches the card behind it; the price plate below is
    // treated the same way.
    picture->raycastTarget = false;
    self->storeItemIMG = picture;
    self->storeItemQuantityText =
        MakeLabel("storeItemQuantityText", at, {10, 15}, {205, 46}, 31, "");
    self->storeItemQuantityText->SetBold(true);
    MakeLabel("goldLabel", at, {10, -23}, {205, 26}, 17, "GOLD")->SetColor({1, 0.85f, 0.35f, 1});
    ui::Image* price = MakePanel("priceBG", at, {148, 0}, {108, 57}, kSpriteButtonGreen);
    price->raycastTarget = false;
    self->storeItemPriceText =
        MakeLabel("storeItemPriceText", &price->gameObject->transform, {0, 0}, {104, 52}, 24, "");
    self->storeItemPriceText->SetBold(true);
    return root;
}

StorePanel* StorePanel::Build(Transform* parent) {
    ConstructionScope scope;
    GameObject* root = GameObject::Create("storePanel", parent);
    ui::RectTransform::Of(root)->StretchToParent();
    auto* self = root->AddComponent<StorePanel>();
    ui::Image* dim = MakeFullScreenImage("storeUI", &root->transform, kDim);
    self->storeUI = dim->gameObject;
    Transform* at = &dim->gameObject->transform;

    ui::Image* body = MakePanel("storeBody", at, {0, -15}, {480, 760}, kSpritePanel);
    body->SetType(ui::ImageType::Sliced);
    Transform* b = &body->gameObject->transform;
    MakeLabel("title", b, {0, 330}, {360, 60}, 42, "STORE")->SetColor(kInk);
    self->closeStoreButton =
        MakeButton("closeStoreButton", b, {200, 330}, {56, 56}, kSpriteButtonRed, "X");
    ui::Image* counters = MakePanel("counters", b, {0, 262}, {430, 58}, kSpritePanelDark);
    counters->SetType(ui::ImageType::Sliced);
    Transform* c = &counters->gameObject->transform;
    self->storeGemText = MakeLabel("storeGemText", c, {-108, 0}, {205, 48}, 25, "");
    self->storeCoinText = MakeLabel("storeCoinText", c, {108, 0}, {205, 48}, 25, "");

    GameObject* view = GameObject::Create("storeScrollRect", b);
    auto* viewRect = ui::RectTransform::Of(view);
    // The view runs from 202 above the body's centre to 358 below it (-78 plus and minus 280).
    viewRect->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -78}, {440, 560});
    self->storeScrollRect = view->AddComponent<ui::ScrollRect>();
    GameObject* viewport = GameObject::Create("viewport", &view->transform);
    auto* viewportRect = ui::RectTransform::Of(viewport);
    viewportRect->StretchToParent();
    viewport->AddComponent<ui::RectMask2D>();
    self->storeScrollRect->viewport = viewportRect;
    GameObject* list = GameObject::Create("coinContainerRect", &viewport->transform);
    self->coinContainerRect = ui::RectTransform::Of(list);
    // Anchored along the top edge of the viewport: the width follows the viewport, while the
    // height starts at zero, is set by the fitter and grows downwards from the pivot.
    self->coinContainerRect->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    auto* layout = list->AddComponent<ui::VerticalLayoutGroup>();
    layout->spacing = 14;
    layout->padding = {5, 5, 5, 5};
    layout->childAlignment = ui::TextAnchor::UpperCenter;
    layout->childForceExpandHeight = false;
    layout->childForceExpandWidth = false;
    auto* fitter = list->AddComponent<ui::ContentSizeFitter>();
    fitter->verticalFit = ui::FitMode::PreferredSize;
    self->storeScrollRect->content = self->coinContainerRect;
    // Four cards need 4 x 118 + 3 x 14 + 2 x 5 = 524 units, less than the view's 560, so the list
    // fits without scrolling. A fifth card would make it 656 and overflow.
    self->storeScrollRect->SetEnabled(false);
    self->storeItemPrefab = [] { return StoreItem::Build(); };

    ui::Image* notice = MakePanel("getMoreGemIMG", at, {0, -290}, {390, 78}, kSpriteButtonRed);
    notice->raycastTarget = false;
    self->getMoreGemIMG = notice;
    self->getMoreGemText = MakeLabel("getMoreGemText", at, {0, -290}, {380, 68}, 24,
                                     "Not enough gems! Prestige for more <sprite=0>");
    self->getMoreGemText->SetWrap(true);
    // The notice's image and text are siblings, not parent and child, so each has to be hidden on
    // its own.
    notice->gameObject->SetActive(false);
    self->getMoreGemText->gameObject->SetActive(false);

    GameObject* coins = GameObject::Create("coinHolder", at);
    self->coinHolder = ui::RectTransform::Of(coins);
    self->coinHolder->StretchToParent();
    self->coinPrefab = [] { return MakeBurstCoin(36); };
    dim->gameObject->SetActive(false);
    return self;
}

}  // namespace hf::game
