/*
 * Puts together the object tree of one weapon card and stores its widgets in the card's fields, so
 * that the card's other methods can change them without searching by name. The root image and the
 * component come first, then picture and labels, buttons, equipped mark, effects and the flash
 * overlay. Build fills in no weapon data and subscribes to nothing. PopulateData takes the
 * weapon's data separately.
 */
#include <string>

#include "content/sprites/SpriteArt.h"
#include "economy/CardWidgets.h"
#include "economy/Util.h"
#include "economy/weapons/WeaponUI.h"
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
constexpr float kCardHeight = 180;

// The anchor is the middle of the card's right edge, so a negative x moves the button inwards and
// y counts from mid-height.
ui::Button* MakeButton(const char* name, Transform* parent, Vec2 position, int sprite) {
    return cards::Button(name, parent, {1, 0.5f}, position, {150, 64}, sprite);
}
ui::Button* MakePriceButton(const char* name, Transform* parent, Vec2 position, int sprite) {
    return cards::PriceButton(name, parent, {1, 0.5f}, position, {150, 64}, sprite);
}

}  // namespace

WeaponUI* WeaponUI::Build(Transform* parent) {
    ConstructionScope scope;
    ui::Image* back = cards::Root("weaponUI", parent, {kCardWidth, kCardHeight}, kSpritePanelDark);
    GameObject* root = back->gameObject;
    auto* card = root->AddComponent<WeaponUI>();
    Transform* t = &root->transform;

    // The root was created with the same dark panel as weaponLockedSprite, so a card that has not
    // been filled yet already looks locked.
    card->weaponUnlockedSprite = kSpritePanel;
    card->weaponEquippedSprite = kSpriteButtonBlue;
    card->weaponLockedSprite = kSpritePanelDark;
    card->weaponBackground = back;
    card->weaponUIRectTransform = ui::RectTransform::Of(root);

    card->weaponIMG =
        Child("weaponIMG", t, {0, 0.5f}, {90, 10}, {150, 75})->AddComponent<ui::Image>();
    // The picture is decoration and must not take pointer input.
    card->weaponIMG->raycastTarget = false;
    card->weaponText =
        Label("weaponText", t, {0.5f, 1}, {-20, -28}, {260, 40}, 28, ui::TextAnchor::MiddleLeft);
    card->damageText =
        Label("damageText", t, {0.5f, 0}, {-20, 32}, {260, 40}, 26, ui::TextAnchor::MiddleLeft);

    card->buyButton = MakePriceButton("buyButton", t, {-90, 36}, kSpriteButtonGreen);
    card->buyPriceText = Label("buyPriceText", &card->buyButton->gameObject->transform,
                               {0.5f, 0.5f}, {0, 0}, {140, 56}, 24, ui::TextAnchor::MiddleCenter);
    // Buy and upgrade share one spot, {-90, 36}, and Build hides neither. Whoever fills the card
    // has to show one at a time.
    card->upgradeButton = MakePriceButton("upgradeButton", t, {-90, 36}, kSpriteButtonOrange);
    card->upgradePriceText =
        Label("upgradePriceText", &card->upgradeButton->gameObject->transform, {0.5f, 0.5f}, {0, 0},
              {140, 56}, 24, ui::TextAnchor::MiddleCenter);
    // With centres at 36 and -40 and a height of 64, a gap of 12 stays between this button and the
    // one above it.
    card->equipButton = MakeButton("equipButton", t, {-90, -40}, kSpriteButtonBlue);
    // No field keeps this label, since its text is set once, here.
    Label("equipText", &card->equipButton->gameObject->transform, {0.5f, 0.5f}, {0, 0}, {140, 56},
          24, ui::TextAnchor::MiddleCenter)
        ->SetText("EQUIP");

    card->equippedIMG =
        Child("equippedIMG", t, {0, 1}, {40, -30}, {48, 48})->AddComponent<ui::Image>();
    card->equippedIMG->SetSprite(kSpriteCircle);
    card->equippedIMG->SetColor(Color::Green());
    card->equippedIMG->raycastTarget = false;

    // Each shine is given its button, so the buttons have to exist by now.
    card->buyShineController = cards::Shine("buyShineController", card->buyButton);
    card->upgradeShineController = cards::Shine("upgradeShineController", card->upgradeButton);
    // The button poppers are UI effects that come with their own component; until then the
    // buttons are their own poppers without a press animation.
    card->buyButtonPopper = card->buyButton->gameObject;
    // Popper and button are one object here, so switching a popper off also switches its button
    // off.
    card->upgradeButtonPopper = card->upgradeButton->gameObject;

    card->unlockParticle = cards::Burst("unlockParticle", t, kSpriteGold, Color::White());
    card->upgradeParticle =
        cards::Burst("upgradeParticle", t, kSpriteCircle, Color{1.0f, 0.86f, 0.3f, 1});

    card->flashIMG = cards::Overlay("flashIMG", t, card->alpha);
    return card;
}

}  // namespace hf::game
