#pragma once
// One character card of the upgrade screen. The card drives its character's upgrade rule: every
// count it sets is applied to the wallet at once, so the player's multipliers always follow the
// real count, while a locked card only previews its first level in the texts.
#include <cstdint>
#include <string>

#include "economy/BaseUpgradeClass.h"
#include "economy/PurchaseCardWidgets.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/routine/Routine.h"

namespace hf {
class GameObject;
class Animator;
class Transform;
}  // namespace hf
namespace hf::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace hf::ui

namespace hf::game {

class Player;

class CharacterUI : public Component, public PurchaseCardWidgets {
  public:
    // Widgets of its own, wired by the card's builder (the buy and upgrade ones are shared).
    ui::Image* bGIMG = nullptr;
    ui::Image* upgradeIMG = nullptr;
    GameObject* useIMG = nullptr;
    ui::Button* selectCharacterButton = nullptr;
    GameObject* descGO = nullptr;
    ui::Text* upgradeText = nullptr;
    ui::Text* upgradeDescText = nullptr;
    ui::Text* upgradeAbilityDescText = nullptr;
    ui::Text* levelText = nullptr;
    ui::Image* equipIMG = nullptr;
    int characterUnlockedSprite = -1;
    int characterEquippedSprite = -1;
    int characterLockedSprite = -1;
    std::string levelStr = "Lvl ";
    std::string levelMaxStr = "MAX";
    ui::RectTransform* characterRectTransform = nullptr;
    std::int32_t upgradeIndex = 0;
    // The character's runtime rule, owned by the game manager's list; the card never frees it.
    BaseUpgradeClass* upgradeClass = nullptr;
    bool unlocked = false;

    void PopulateData(BaseUpgradeClass* rule, bool isUnlocked, std::int32_t upgradedIndex);
    void UpdateUpgrade(std::int32_t upgradeCount);
    void UpdateAbilityText();
    void UnlockCharacterUpgrade();
    void LoadUnlockUpgrade();
    void UnlockAsFirstUpgrade();
    void SetButtonStates();
    void UpdateButtonIntertable();
    void SetHighlight();
    void ResetHighlight();
    std::int32_t GetUpgradeIndex() const { return upgradeIndex; }
    bool GetUnlocked() const { return unlocked; }
    BaseUpgradeClass* GetUpgradeClass() const { return upgradeClass; }
    void FlashBG();
    // Flashes the card and pays `price` gems; false when the player has too few.
    bool PayGems(Player& player, std::int32_t price);
    void RefreshShineAnimation();
    void ToggleUpgradeParticle(bool state);

    // The card's buttons. Each refuses (one informational line, nothing changed) what the card's
    // state or the wallet does not allow.
    void SelectCharacter();
    void UnlockCharacter();
    void UpgradeCharacter();

    // The gem price of unlocking; -1 when the rule has no price list at all.
    std::int32_t UnlockPrice() const;
    // Where the next purchase's price stands in the rule's list, and whether the list is used up.
    std::int32_t NextPriceSlot() const;
    bool AtHighestLevel() const;
    // The gem price of the next upgrade; -1 when locked or at the highest level.
    std::int32_t NextUpgradePrice() const;
    // The character's name, or "character N" for a card without a rule.
    std::string Name() const;

    void Instance_onGemChanged(std::int32_t gemAmt);
    void OnDestroy() override;

    // A card object under `parent` with its widgets named after the fields above ("buyButton",
    // "upgradeButton/upgradePriceText", ...); the upgrade screen's card template.
    static CharacterUI* Build(Transform* parent);

  private:
    void ApplyInteractability(std::int32_t gemAmt);
    void SetButtonAffordable(ui::Button* button, bool affordable);
    // The card's background, with its labels in the colour that reads on it.
    void SetBackground(int sprite);
    void RecordCount();
    std::string PassiveValueText(std::int32_t n);

    Subscription gemSubscription_;
    // The card's own buttons; assigned again when the card is filled again, never doubled.
    Subscription selectClick_;
    Subscription buyClick_;
    Subscription upgradeClick_;
};

}  // namespace hf::game
