#include <string>

#include "content/sprites/SpriteArt.h"
#include "economy/CardWidgets.h"
#include "economy/Util.h"
#include "economy/characters/CharacterUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace hf::game {
namespace {

using cards::Child;
using cards::Label;

constexpr float kCardWidth = 500;
constexpr float kCardHeight = 200;

ui::Button* MakeButton(const char* name, Transform* parent, Vec2 anchor, Vec2 position, Vec2 size,
                       int sprite) {
    GameObject* go = Child(name, parent, anchor, position, size);
    auto* image = go->AddComponent<ui::Image>();
    image->SetSprite(sprite);
    image->SetType(ui::ImageType::Sliced);
    auto* button = go->AddComponent<ui::Button>();
    button->SetTargetGraphic(image);
    Util::SetDisabledSprite(button, kSpriteButtonDisabled);
    return button;
}

GameObject* Shine(const char* name, ui::Button* on) {
    GameObject* go = GameObject::Create(name, &on->gameObject->transform);
    ui::RectTransform::Of(go)->StretchToParent();
    auto* image = go->AddComponent<ui::Image>();
    image->SetSprite(kSpriteWhiteSquare);
    image->SetColor({1, 1, 1, 0.25f});
    image->raycastTarget = false;
    go->SetActive(false);
    return go;
}

}  // namespace

CharacterUI* CharacterUI::Build(Transform* parent) {
    ConstructionScope scope;
    GameObject* root = GameObject::Create("characterUI", parent);
    ui::RectTransform::Of(root)->SetSizeDelta({kCardWidth, kCardHeight});
    auto* layout = root->AddComponent<ui::LayoutElement>();
    layout->preferredHeight = kCardHeight;
    layout->preferredWidth = kCardWidth;
    auto* card = root->AddComponent<CharacterUI>();
    Transform* t = &root->transform;

    card->characterUnlockedSprite = kSpritePanel;
    card->characterEquippedSprite = kSpriteButtonBlue;
    card->characterLockedSprite = kSpritePanelDark;
    card->bGIMG = root->AddComponent<ui::Image>();
    card->bGIMG->SetSprite(kSpritePanelDark);
    card->bGIMG->SetType(ui::ImageType::Sliced);
    card->characterRectTransform = ui::RectTransform::Of(root);

    // The whole icon is the select button: tapping a face picks that character.
    card->selectCharacterButton =
        MakeButton("selectCharacterButton", t, {0, 0.5f}, {75, 0}, {130, 170}, kSpritePanel);
    Transform* select = &card->selectCharacterButton->gameObject->transform;
    card->upgradeIMG =
        Child("upgradeIMG", select, {0.5f, 0.5f}, {0, 10}, {110, 110})->AddComponent<ui::Image>();
    card->upgradeIMG->raycastTarget = false;
    GameObject* use = Child("useIMG", select, {0.5f, 0}, {0, 22}, {120, 34});
    auto* useBack = use->AddComponent<ui::Image>();
    useBack->SetSprite(kSpriteButtonGreen);
    useBack->SetType(ui::ImageType::Sliced);
    useBack->raycastTarget = false;
    Label("useText", &use->transform, {0.5f, 0.5f}, {0, 0}, {120, 34}, 20,
          ui::TextAnchor::MiddleCenter)
        ->SetText("USE");
    use->SetActive(false);
    card->useIMG = use;

    card->upgradeText =
        Label("upgradeText", t, {0.5f, 1}, {-10, -24}, {200, 36}, 28, ui::TextAnchor::MiddleLeft);
    card->levelText =
        Label("levelText", t, {1, 1}, {-90, -24}, {150, 36}, 24, ui::TextAnchor::MiddleCenter);
    card->upgradeDescText = Label("upgradeDescText", t, {0.5f, 0.5f}, {-10, 16}, {200, 56}, 20,
                                  ui::TextAnchor::UpperLeft);
    card->descGO = Child("descGO", t, {0.5f, 0}, {-10, 36}, {200, 56});
    card->upgradeAbilityDescText =
        Label("upgradeAbilityDescText", &card->descGO->transform, {0.5f, 0.5f}, {0, 0}, {200, 56},
              18, ui::TextAnchor::UpperLeft);
    card->descGO->SetActive(false);

    card->buyButton =
        MakeButton("buyButton", t, {1, 0.5f}, {-90, -30}, {150, 64}, kSpriteButtonGreen);
    card->buyPriceText = Label("buyPriceText", &card->buyButton->gameObject->transform,
                               {0.5f, 0.5f}, {0, 0}, {140, 56}, 24, ui::TextAnchor::MiddleCenter);
    card->upgradeButton =
        MakeButton("upgradeButton", t, {1, 0.5f}, {-90, -30}, {150, 64}, kSpriteButtonOrange);
    card->upgradePriceText =
        Label("upgradePriceText", &card->upgradeButton->gameObject->transform, {0.5f, 0.5f}, {0, 0},
              {140, 56}, 24, ui::TextAnchor::MiddleCenter);
    card->buyShineController = Shine("buyShineController", card->buyButton);
    card->upgradeShineController = Shine("upgradeShineController", card->upgradeButton);
    // The button poppers are UI effects that come with their own component; until then the
    // buttons are their own poppers without a press animation.
    card->buyButtonPopper = card->buyButton->gameObject;
    card->upgradeButtonPopper = card->upgradeButton->gameObject;

    card->equipIMG = Child("equipIMG", t, {0, 1}, {24, -24}, {40, 40})->AddComponent<ui::Image>();
    card->equipIMG->SetSprite(kSpriteCircle);
    card->equipIMG->SetColor(Color::Green());
    card->equipIMG->raycastTarget = false;
    card->equipIMG->gameObject->SetActive(false);

    card->unlockParticle = GameObject::Create("unlockParticle", t);
    card->unlockParticle->SetActive(false);
    card->upgradeParticle = GameObject::Create("upgradeParticle", t);
    card->upgradeParticle->SetActive(false);

    GameObject* flash = GameObject::Create("flashIMG", t);
    ui::RectTransform::Of(flash)->StretchToParent();
    card->flashIMG = flash->AddComponent<ui::Image>();
    card->flashIMG->SetSprite(kSpriteWhiteSquare);
    card->flashIMG->SetColor(card->alpha);
    card->flashIMG->raycastTarget = false;
    return card;
}

}  // namespace hf::game
