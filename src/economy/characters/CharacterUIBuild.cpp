/*
 * Builds the widget tree of one character card in code and stores the widgets in the card's public
 * fields, so the card's own methods can work on them later. The background image sits on the root
 * together with the CharacterUI component, and the other widgets hang below that root. The select
 * button on the left holds the portrait and the USE badge, while the buy and upgrade buttons on
 * the right each hold their price label. No upgrade rule or click handler is attached here, so a
 * built card still has to be filled through PopulateData.
 */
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

}  // namespace

CharacterUI* CharacterUI::Build(Transform* parent) {
    ConstructionScope scope;
    ui::Image* back =
        cards::Root("characterUI", parent, {kCardWidth, kCardHeight}, kSpritePanelDark);
    GameObject* root = back->gameObject;
    auto* card = root->AddComponent<CharacterUI>();
    Transform* t = &root->transform;

    // An unlocked character sits on the light card like an owned gun; its labels take dark ink.
    card->characterUnlockedSprite = kSpritePanel;
    card->characterEquippedSprite = kSpriteButtonBlue;
    card->characterLockedSprite = kSpritePanelDark;
    card->bGIMG = back;
    card->characterRectTransform = ui::RectTransform::Of(root);

    // The whole icon is the select button: tapping a face picks that character.
    card->selectCharacterButton =
        cards::Button("selectCharacterButton", t, {0, 0.5f}, {75, 0}, {130, 170}, kSpritePanel);
    Transform* select = &card->selectCharacterButton->gameObject->transform;
    card->upgradeIMG =
        Child("upgradeIMG", select, {0.5f, 0.5f}, {0, 10}, {110, 110})->AddComponent<ui::Image>();
    // The portrait covers most of the button, so it is left out of hit testing and a tap reaches
    // the button underneath.
    card->upgradeIMG->raycastTarget = false;
    GameObject* use = Child("useIMG", select, {0.5f, 0}, {0, 22}, {120, 34});
    auto* useBack = use->AddComponent<ui::Image>();
    useBack->SetSprite(kSpriteButtonGreen);
    useBack->SetType(ui::ImageType::Sliced);
    useBack->raycastTarget = false;
    Label("useText", &use->transform, {0.5f, 0.5f}, {0, 0}, {120, 34}, 20,
          ui::TextAnchor::MiddleCenter)
        ->SetText("USE");
    // Switching off the badge object hides its label too, since the text is a child of it.
    use->SetActive(false);
    card->useIMG = use;

    // The texts keep clear of the level label and the price button on the card's right.
    card->upgradeText =
        Label("upgradeText", t, {0.5f, 1}, {-18, -24}, {190, 36}, 28, ui::TextAnchor::MiddleLeft);
    card->levelText =
        Label("levelText", t, {1, 1}, {-90, -24}, {150, 36}, 24, ui::TextAnchor::MiddleCenter);
    card->upgradeDescText = Label("upgradeDescText", t, {0.5f, 0.5f}, {-18, 16}, {190, 56}, 20,
                                  ui::TextAnchor::UpperLeft);
    // The ability text sits in a holder of its own, so one SetActive on descGO shows or hides it.
    // It starts hidden.
    card->descGO = Child("descGO", t, {0.5f, 0}, {-18, 36}, {190, 56});
    card->upgradeAbilityDescText =
        Label("upgradeAbilityDescText", &card->descGO->transform, {0.5f, 0.5f}, {0, 0}, {190, 56},
              18, ui::TextAnchor::UpperLeft);
    card->descGO->SetActive(false);

    // The buy and upgrade buttons share one place and size, 90 units in from the right edge (500 -
    // 90 = 410 across the card). Neither is switched off here, so the card's state has to decide
    // which one shows.
    card->buyButton =
        cards::PriceButton("buyButton", t, {1, 0.5f}, {-90, -30}, {150, 64}, kSpriteButtonGreen);
    card->buyPriceText = Label("buyPriceText", &card->buyButton->gameObject->transform,
                               {0.5f, 0.5f}, {0, 0}, {140, 56}, 24, ui::TextAnchor::MiddleCenter);
    card->upgradeButton = cards::PriceButton("upgradeButton", t, {1, 0.5f}, {-90, -30}, {150, 64},
                                             kSpriteButtonOrange);
    card->upgradePriceText =
        Label("upgradePriceText", &card->upgradeButton->gameObject->transform, {0.5f, 0.5f}, {0, 0},
              {140, 56}, 24, ui::TextAnchor::MiddleCenter);
    card->buyShineController = cards::Shine("buyShineController", card->buyButton);
    card->upgradeShineController = cards::Shine("upgradeShineController", card->upgradeButton);
    // The button poppers are UI effects that come with their own component; until then the
    // buttons are their own poppers without a press animation.
    card->buyButtonPopper = card->buyButton->gameObject;
    card->upgradeButtonPopper = card->upgradeButton->gameObject;

    card->equipIMG = Child("equipIMG", t, {0, 1}, {24, -24}, {40, 40})->AddComponent<ui::Image>();
    card->equipIMG->SetSprite(kSpriteCircle);
    card->equipIMG->SetColor(Color::Green());
    card->equipIMG->raycastTarget = false;
    card->equipIMG->gameObject->SetActive(false);

    card->unlockParticle = cards::Burst("unlockParticle", t, kSpriteGem, Color::White());
    card->upgradeParticle =
        cards::Burst("upgradeParticle", t, kSpriteCircle, Color{1.0f, 0.86f, 0.3f, 1});

    // Added after the other children, so in sibling order the flash lies over the widgets built
    // before it.
    card->flashIMG = cards::Overlay("flashIMG", t, card->alpha);
    return card;
}

}  // namespace hf::game
