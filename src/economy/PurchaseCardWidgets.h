#pragma once
// The widgets of a card that sells something once and then upgrades it (a weapon, a character),
// wired by the card's builder. Both cards run the same buy and upgrade buttons with their price
// labels, the flash, the unlock and upgrade bursts, the shines and the button poppers; keeping
// the fields in one place keeps the two builders and the shared card steps (`cards::`) in step.
#include "platform/core/Color.h"
#include "platform/routine/Routine.h"

namespace hf {
class Animator;
class GameObject;
}  // namespace hf
namespace hf::ui {
class Button;
class Image;
class Text;
}  // namespace hf::ui

namespace hf::game {

struct PurchaseCardWidgets {
    ui::Image* flashIMG = nullptr;
    ui::Button* upgradeButton = nullptr;
    ui::Text* upgradePriceText = nullptr;
    ui::Button* buyButton = nullptr;
    ui::Text* buyPriceText = nullptr;
    GameObject* unlockParticle = nullptr;
    GameObject* upgradeParticle = nullptr;
    GameObject* buyShineController = nullptr;
    GameObject* upgradeShineController = nullptr;
    GameObject* buyButtonPopper = nullptr;
    GameObject* upgradeButtonPopper = nullptr;
    Animator* buyButtonPopperAnimator = nullptr;
    Animator* upgradeButtonPopperAnimator = nullptr;
    // The end colour of the flash effect.
    Color alpha{1, 1, 1, 0};
    // The running toggle of the upgrade burst and the running shine.
    RoutineHandle upgradeParticleRoutine;
    RoutineHandle shineRoutine;
};

}  // namespace hf::game
