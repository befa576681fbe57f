#pragma once
// One weapon card of the upgrade screen: it sells and upgrades a weapon and shows its price and
// damage. The damage shown is the wallet's formula (`WeaponDamageAt`); combat reads the wallet's
// `weaponStats`, never a card.
#include <cstdint>
#include <vector>

#include "economy/GameData.h"
#include "economy/PurchaseCardWidgets.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/routine/Routine.h"

namespace hf {
class GameObject;
class Animator;
}  // namespace hf
namespace hf::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace hf::ui

namespace hf::game {

class WeaponUI : public Component, public PurchaseCardWidgets {
  public:
    std::int32_t weaponIndex = 0;
    std::int32_t upgradeCount = 0;
    Color noMoneyNotUnlockedTextColor{1, 1, 1, 0.5f};
    Color haveMoneyNotUnlockedTextColor{1, 1, 1, 0.5f};
    Color unlockedWeaponTextColor = Color::White();
    WeaponData weaponData;
    float currentUpgradeGoldAmt = 0;
    float currentDamageAmt = 0;
    bool unlocked = false;

    // Widgets of its own, wired by the card's builder (the buy and upgrade ones are shared).
    ui::Image* weaponIMG = nullptr;
    ui::Text* weaponText = nullptr;
    ui::Text* damageText = nullptr;
    ui::Image* weaponBackground = nullptr;
    ui::Button* equipButton = nullptr;
    ui::Image* equippedIMG = nullptr;
    int weaponUnlockedSprite = -1;
    int weaponEquippedSprite = -1;
    int weaponLockedSprite = -1;
    ui::RectTransform* weaponUIRectTransform = nullptr;

    void PopulateData(const WeaponData& data, bool isUnlocked, std::int32_t count,
                      std::int32_t index);
    void UnlockWeapon();
    void SetWeaponUnlocked(bool state);
    void SetEquipped(bool reset);
    void SetUnequipped();
    void UpdateUpgradeWeapon(std::int32_t count);
    void UpdateUpgradeWeapon();
    void ResetWeapon();
    bool GetUnlocked() const { return unlocked; }
    const WeaponData& GetWeaponData() const { return weaponData; }
    float DamageCalculation(std::int32_t count);
    float UpgradeCalculation(std::int32_t count);
    void UpdateDamage();
    void UpdateUpgradePrice();
    void FlashBG();
    void RefreshShineAnimation();
    void ToggleUpgradeParticle(bool state);

    // The card's buttons.
    void BuyWeapon();
    void UpgradeWeapon();
    void EquipWeapon();

    // The discounted unlock price, unrounded (the wallet rounds it up when spending).
    float UnlockPrice() const;

    void Instance_onGoldChanged(float goldAmt);
    void Instance_onWeaponDiscountAdded();
    void Instance_onWeaponDamageMultiplierIncrease();

    void OnDestroy() override;

    // A card object under `parent` with its widgets named after the fields above ("buyButton",
    // "buyButton/buyPriceText", ...); the upgrade screen's card template.
    static WeaponUI* Build(Transform* parent);

  private:
    void RefreshBuyLabel();
    void SetButtonAffordable(ui::Button* button, bool affordable);
    // An owned card's background, with its labels in the colour that reads on it.
    void SetOwnedBackground(int sprite);

    std::vector<Subscription> subscriptions_;  // to the wallet's gold, discount and damage
    // The card's own buttons; assigned again when the card is filled again, never doubled.
    Subscription buyClick_;
    Subscription upgradeClick_;
    Subscription equipClick_;
};

}  // namespace hf::game
