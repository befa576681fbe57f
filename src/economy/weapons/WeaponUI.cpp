/*
 * Runs one weapon card: its price and damage labels, its locked, owned and equipped looks, and the
 * buy, upgrade and equip presses. PopulateData has to come first; it fills the card and subscribes
 * it to the wallet's events, which later refresh prices, damage and buttons. A purchase charges
 * the wallet, changes the card and then records the result in the player. The card keeps its own
 * `unlocked`, `upgradeCount` and `currentUpgradeGoldAmt`, and that last amount is both shown and
 * charged, so it has to be worked out again whenever the level or the discount changes.
 */
#include "economy/weapons/WeaponUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/sprites/SpriteArt.h"
#include "economy/CardWidgets.h"
#include "economy/Player.h"
#include "economy/UpgradeCanvas.h"
#include "economy/Util.h"
#include "economy/weapons/WeaponStats.h"
#include "lifecycle/Const.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteSheet.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/audio/AudioManager.h"
#include "services/tutorials/TutorialManager.h"

namespace hf::game {
namespace {

constexpr std::string_view kTag = "weapons";
// Off for a moment, then on: a particle effect switched back on plays from its start.
constexpr float kParticleRestart = 0.0025f;

// Without a player the card falls back to no gold and factors of 1, so prices and damage come out
// as the weapon data gives them.
float Gold() {
    return Player::instance ? Player::instance->Gold() : 0.0f;
}
float Discount() {
    return Player::instance ? Player::instance->weaponDiscountMultiplierUpgrade : 1.0f;
}
float DamageMultiplier() {
    return Player::instance ? Player::instance->weaponDamageMultiplierUpgrade : 1.0f;
}
// The price is rounded up first: at 99.2 the card asks for 100, and a balance of 99.5 is refused.
// Buttons, shines and purchases all use this check, so they agree with each other.
bool CanAfford(float gold, float price) {
    return gold >= std::ceil(price);
}

void Show(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
// Takes a component and switches its whole object. A GameObject* still picks the overload above,
// since a plain function wins over a template on an equal match.
template <class T>
void Show(T* component, bool on) {
    if (component) component->gameObject->SetActive(on);
}

// Joined in place, as the cards refresh when gold changes in play.
void SetGoldLabel(ui::Text* label, float amount) {
    if (label) label->SetTextParts({Util::ChangeBigNumberToString(amount), Const::GOLD_SPRITE});
}
void SetDamageLabel(ui::Text* label, float amount) {
    if (label) label->SetTextParts({Const::DMG_SPRITE, Util::FixedText(amount)});
}

}  // namespace

// Worked out at each call and not stored, so a new discount counts at once. The factor is the
// share still to pay: 0.8 turns 500 into 400.
float WeaponUI::UnlockPrice() const {
    return weaponData.unlockPrice * Discount();
}

void WeaponUI::PopulateData(const WeaponData& data, bool isUnlocked, std::int32_t count,
                            std::int32_t index) {
    weaponUIRectTransform = ui::RectTransform::Of(gameObject);
    if (flashIMG) flashIMG->raycastTarget = false;

    // Subscribes once, however often the card is filled; a second set would run each handler
    // twice. With no player yet the list stays empty, and a later call can still subscribe.
    if (subscriptions_.empty() && Player::instance) {
        Player& player = *Player::instance;
        subscriptions_.push_back(
            player.onGoldChanged.Subscribe(this, &WeaponUI::Instance_onGoldChanged));
        subscriptions_.push_back(player.onWeaponDiscountAdded.Subscribe(
            this, &WeaponUI::Instance_onWeaponDiscountAdded));
        subscriptions_.push_back(player.onWeaponDamageMultiplierIncrease.Subscribe(
            this, &WeaponUI::Instance_onWeaponDamageMultiplierIncrease));
    }

    unlocked = isUnlocked;
    weaponData = data;
    SetWeaponUnlocked(isUnlocked);
    weaponIndex = index;
    upgradeCount = count;
    if (weaponIMG) {
        const ui::SpriteSheet* sheet = ui::SpriteSheet::current();
        // A sprite found by name wins; no sheet or no match gives a negative number and leads to
        // the silhouettes. The clamp keeps to those that exist: with 8 of them, index 11 takes the
        // last one, offset 7.
        int sprite = sheet ? sheet->Find(data.weaponSprite) : -1;
        // Weapons without a drawn picture of their own share the silhouettes by index.
        if (sprite < 0) sprite = kSpriteWeapon0 + std::clamp(index, 0, kWeaponIconCount - 1);
        weaponIMG->SetSprite(sprite);
    }
    if (weaponText) weaponText->SetText(data.weaponName);
    Show(equippedIMG, false);

    // Has to come before the button check further down, which reads currentUpgradeGoldAmt.
    UpgradeCalculation(upgradeCount);

    cards::SuppressPress(buyButtonPopper, buyButton && !buyButton->interactable());
    cards::SuppressPress(upgradeButtonPopper, upgradeButton && !upgradeButton->interactable());
    RefreshBuyLabel();
    const float upgradeLabel =
        upgradeCount <= 0 ? data.upgradePrice * Discount() : currentUpgradeGoldAmt;
    SetGoldLabel(upgradePriceText, upgradeLabel);
    SetDamageLabel(damageText, data.damage * DamageMultiplier());

    if (buyButton) buyClick_ = buyButton->onClick.AddListener(this, &WeaponUI::BuyWeapon);
    if (upgradeButton) {
        upgradeClick_ = upgradeButton->onClick.AddListener(this, &WeaponUI::UpgradeWeapon);
    }
    if (equipButton) equipClick_ = equipButton->onClick.AddListener(this, &WeaponUI::EquipWeapon);

    // Only the button this state shows is checked; SetWeaponUnlocked has hidden the other.
    if (unlocked) {
        SetButtonAffordable(upgradeButton, CanAfford(Gold(), currentUpgradeGoldAmt));
    } else {
        SetButtonAffordable(buyButton, CanAfford(Gold(), UnlockPrice()));
    }
    RefreshShineAnimation();
}

// BuyWeapon calls this after paying, so Gold() is already the reduced balance and the upgrade
// button reflects what is left.
void WeaponUI::UnlockWeapon() {
    upgradeCount = 0;
    SetWeaponUnlocked(true);
    SetButtonAffordable(upgradeButton, CanAfford(Gold(), currentUpgradeGoldAmt));
}

// The buy and upgrade widgets swap places, so one pair shows at a time. An unlocked card gets the
// owned look with its equip button on; SetEquipped has to run afterwards to turn it into the
// equipped look.
void WeaponUI::SetWeaponUnlocked(bool state) {
    unlocked = state;
    if (equipButton) equipButton->SetInteractable(state);
    Show(buyButton, !state);
    Show(buyPriceText, !state);
    Show(upgradeButton, state);
    Show(upgradePriceText, state);
    if (state) {
        SetOwnedBackground(weaponUnlockedSprite);
    } else {
        if (weaponBackground) weaponBackground->SetSprite(weaponLockedSprite);
        if (weaponText) weaponText->SetColor(haveMoneyNotUnlockedTextColor);
        // Half of the owned look's full alpha, not of the current one: locking a card twice (a
        // prestige after a reset) must not fade the label further each time.
        if (damageText) damageText->SetColor(damageText->color().WithAlpha(0.5f));
    }
}

void WeaponUI::SetEquipped(bool reset) {
    UpgradeCanvas* screen = UpgradeCanvas::instance;
    // The card that loses the mark is found through equippedWeaponIndex, so this has to happen
    // before the index is overwritten below. `reset` skips the step, and the range check covers an
    // index that has no card. If this card is the current one, it is cleared here and marked again
    // below.
    if (!reset && screen && Player::instance) {
        const std::int32_t current = Player::instance->equippedWeaponIndex;
        if (current >= 0 && static_cast<std::size_t>(current) < screen->listOfWeaponUI.size()) {
            if (WeaponUI* card = screen->listOfWeaponUI[static_cast<std::size_t>(current)]) {
                card->SetUnequipped();
            }
        }
    }
    // The rect is set in PopulateData, so a card that was never filled would leave the canvas
    // without a chosen gun.
    if (screen) screen->choosenGunRect = weaponUIRectTransform;
    if (equipButton) equipButton->SetInteractable(false);
    Show(equippedIMG, true);
    if (Player::instance) Player::instance->EquippedWeaponIndex(weaponIndex);
    SetOwnedBackground(weaponEquippedSprite);
}

void WeaponUI::SetOwnedBackground(int sprite) {
    if (weaponBackground) weaponBackground->SetSprite(sprite);
    // An owned gun's card is light until it is equipped: its labels are dark there, white on
    // the equipped blue.
    const Color ink = cards::TextOn(sprite);
    if (weaponText) weaponText->SetColor(ink == Color::White() ? unlockedWeaponTextColor : ink);
    // Assigning the whole colour also replaces the half alpha that locking gave the damage label.
    if (damageText) damageText->SetColor(ink);
}

// Undoes the look SetEquipped gave the card. The wallet's equipped index is left alone, because
// the card that takes over writes it.
void WeaponUI::SetUnequipped() {
    if (weaponBackground) weaponBackground->SetSprite(weaponUnlockedSprite);
    if (unlocked) SetOwnedBackground(weaponUnlockedSprite);
    if (equipButton) equipButton->SetInteractable(true);
    Show(equippedIMG, false);
}

// Sets a known level without charging gold or writing to the player; UpgradeWeapon is the path
// that does both.
void WeaponUI::UpdateUpgradeWeapon(std::int32_t count) {
    upgradeCount = count;
    UpdateDamage();
    UpdateUpgradePrice();
}

// Raises the level by one on the card alone, again without payment or a record in the player.
void WeaponUI::UpdateUpgradeWeapon() {
    ++upgradeCount;
    UpdateDamage();
    UpdateUpgradePrice();
}

void WeaponUI::ResetWeapon() {
    upgradeCount = 0;
    UpdateDamage();
    SetWeaponUnlocked(false);
    UpdateUpgradePrice();
    // SetWeaponUnlocked gives a locked name the colour for enough money whatever the balance is;
    // this pass corrects it and sets the buy button.
    Instance_onGoldChanged(Gold());
}

float WeaponUI::DamageCalculation(std::int32_t count) {
    // Uses the shared formula, so the card shows the same damage per shot that combat gets for
    // this level and multiplier.
    currentDamageAmt = WeaponDamageAt(weaponData, count, DamageMultiplier());
    return currentDamageAmt;
}

float WeaponUI::UpgradeCalculation(std::int32_t count) {
    const float growth =
        Util::GrowthPow(Const::WEAPON_UPGRADE_MULTIPLIER, static_cast<float>(count));
    const float grown = weaponData.upgradePrice * growth;
    // Rounds once before the discount and once after it, with halves going to the even number. A
    // grown price of 101.5 becomes 102, a factor of 0.75 makes that 76.5, and the result is 76.
    // Leaving out the first rounding would change some prices.
    const float discounted = Util::RoundHalfEven(grown) * Discount();
    currentUpgradeGoldAmt = Util::RoundHalfEven(discounted);
    return currentUpgradeGoldAmt;
}

void WeaponUI::UpdateDamage() {
    DamageCalculation(upgradeCount);
    SetDamageLabel(damageText, currentDamageAmt);
}

void WeaponUI::UpdateUpgradePrice() {
    // The amount comes first, since the label and the button check both read it.
    UpgradeCalculation(upgradeCount);
    SetGoldLabel(upgradePriceText, currentUpgradeGoldAmt);
    SetButtonAffordable(upgradeButton, CanAfford(Gold(), currentUpgradeGoldAmt));
}

void WeaponUI::FlashBG() {
    if (!flashIMG) return;
    // Finishes a flash that is still running, so that two tweens do not pull at the same colour
    // when the button is pressed quickly.
    tween::CompleteTarget(flashIMG);
    flashIMG->SetColor(Color::White());
    ui::DOColor(*flashIMG, alpha, 0.5f);
}

void WeaponUI::RefreshShineAnimation() {
    if (!gameObject->activeInHierarchy()) return;
    // Drops a restart that is still waiting; otherwise several gold changes in a row would leave
    // several routines switching the same shine.
    StopRoutine(shineRoutine);
    shineRoutine = Util::QuickDelayedTask(
        this, [this] { Show(unlocked ? upgradeShineController : buyShineController, false); },
        [this] {
            // Checked after the delay and not when the refresh was asked for, so gold spent in
            // between counts.
            const bool affordable = unlocked ? CanAfford(Gold(), currentUpgradeGoldAmt)
                                             : CanAfford(Gold(), UnlockPrice());
            Show(unlocked ? upgradeShineController : buyShineController, affordable);
        },
        Time::deltaTime());
}

void WeaponUI::ToggleUpgradeParticle(bool state) {
    cards::ToggleParticle(*this, upgradeParticleRoutine, upgradeParticle, state, kParticleRestart);
}

void WeaponUI::BuyWeapon() {
    Player* player = Player::instance;
    if (!player) return;
    if (unlocked) {
        Log::Info(kTag, weaponData.weaponName + " is already owned");
        return;
    }
    // Flashes before the price is checked, so a refused press is answered as well.
    FlashBG();
    const float price = UnlockPrice();
    if (!CanAfford(player->Gold(), price)) {
        // The wallet writes the refusal; the weapon must not be handed out for free.
        player->UseGold(price);
        return;
    }
    player->UseGold(price);
    // Follows the payment: from here on the card counts as owned and a further buy press stops at
    // the check above.
    UnlockWeapon();
    // Keeps weaponOwned free of repeats when the index is already listed.
    if (std::find(player->weaponOwned.begin(), player->weaponOwned.end(), weaponIndex) ==
        player->weaponOwned.end()) {
        player->weaponOwned.push_back(weaponIndex);
    }
    // A bought weapon is equipped at once. This has to follow UnlockWeapon, which sets the plain
    // owned look and would otherwise paint over the equipped one.
    SetEquipped(false);
    Show(unlockParticle, true);
    if (AudioManager::instance) AudioManager::instance->PlayButtonUnlockSFX();
    // A second list decides about analytics: the unlock is reported only when the index is new
    // there, so buying the weapon again while its entry remains sends nothing.
    if (std::find(player->weaponOwnedBefore.begin(), player->weaponOwnedBefore.end(),
                  weaponIndex) == player->weaponOwnedBefore.end()) {
        player->weaponOwnedBefore.push_back(weaponIndex);
        if (AnalyticsManager::instance)
            AnalyticsManager::instance->UnlockGun(weaponData.weaponName);
    }
    if (TutorialManager* t = TutorialManager::instance; t && t->tutFourOngoing) {
        // The object's index is one below the tutorial's number: 3 for tutorial four here, 2 for
        // tutorial three in UpgradeWeapon.
        t->ToggleTutorialObject(3, false);
        t->tutFourOngoing = false;
    }
}

void WeaponUI::UpgradeWeapon() {
    Player* player = Player::instance;
    if (!player) return;
    if (!unlocked) {
        Log::Info(kTag, weaponData.weaponName + " must be bought before it is upgraded");
        return;
    }
    FlashBG();
    if (!CanAfford(player->Gold(), currentUpgradeGoldAmt)) {
        player->UseGold(currentUpgradeGoldAmt);
        return;
    }
    // Pays before the level goes up, because UpdateUpgradePrice replaces currentUpgradeGoldAmt
    // with the next level's price. That update then checks the button against the gold that is
    // left.
    player->UseGold(currentUpgradeGoldAmt);
    ++upgradeCount;
    UpdateDamage();
    UpdateUpgradePrice();
    // Hands the player the new total and not a step of one, so the card's count has to match the
    // player's before the press. The index is cast to an unsigned type and must not be negative.
    player->WeaponUpgradeCount(static_cast<std::size_t>(weaponIndex), upgradeCount);
    ToggleUpgradeParticle(true);
    if (AudioManager::instance) AudioManager::instance->PlayButtonUpgradeSFX();
    if (TutorialManager* t = TutorialManager::instance; t && t->tutThreeOngoing) {
        t->ToggleTutorialObject(2, false);
        t->tutThreeOngoing = false;
    }
}

void WeaponUI::EquipWeapon() {
    // Checked here as well as through the button's state, so a call from elsewhere cannot equip a
    // locked weapon.
    if (!unlocked) {
        Log::Info(kTag, weaponData.weaponName + " must be bought before it is equipped");
        return;
    }
    if (AudioManager::instance) AudioManager::instance->PlayEquipSFX();
    SetEquipped(false);
}

void WeaponUI::RefreshBuyLabel() {
    SetGoldLabel(buyPriceText, UnlockPrice());
}

void WeaponUI::SetButtonAffordable(ui::Button* button, bool affordable) {
    cards::SetAffordable(button, affordable);
}

void WeaponUI::Instance_onGoldChanged(float goldAmt) {
    UpgradeCanvas* screen = UpgradeCanvas::instance;
    // Gold also changes during play, when nobody sees the cards, so the shine restarts only on a
    // visible screen. Buttons and colours below are kept current either way.
    if (screen && screen->canvas && screen->canvas->isVisible()) RefreshShineAnimation();
    if (unlocked) {
        SetButtonAffordable(upgradeButton, CanAfford(goldAmt, currentUpgradeGoldAmt));
    } else {
        const bool affordable = CanAfford(goldAmt, UnlockPrice());
        SetButtonAffordable(buyButton, affordable);
        // Only a locked card shows by its name's colour whether the money is enough; an owned
        // card's colours come from SetOwnedBackground.
        if (weaponText) {
            weaponText->SetColor(affordable ? haveMoneyNotUnlockedTextColor
                                            : noMoneyNotUnlockedTextColor);
        }
    }
}

void WeaponUI::Instance_onWeaponDiscountAdded() {
    // The discount lowers both prices. The unlock price is worked out afresh for its label, while
    // the stored upgrade price has to be calculated again.
    RefreshBuyLabel();
    UpdateUpgradePrice();
}

void WeaponUI::Instance_onWeaponDamageMultiplierIncrease() {
    UpdateDamage();
}

void WeaponUI::OnDestroy() {
    // The handlers are bound to this card, so the wallet's events must not reach it once it is
    // gone.
    subscriptions_.clear();
}

}  // namespace hf::game
