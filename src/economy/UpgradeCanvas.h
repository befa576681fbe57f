#pragma once
// The upgrade screen between levels: the weapon and character cards under two tabs, the bottom
// panel of permanent upgrades, the wallet labels and the finish button that starts the next
// level. It owns the weapon cards, and with them the lookup of the equipped weapon's damage that
// every shot of the player's side goes through.
#include <cstddef>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "economy/GameData.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneSingleton.h"
#include "platform/routine/Routine.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace hf::ui {
class Button;
class Canvas;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace hf::ui

namespace hf::game {

class BaseUpgradeClass;
class BottomUpgrade;
class CharacterUI;
class PrestigeUI;
class SettingsPanel;
class StorePanel;
class UpgradeTabController;
class WeaponUI;

class UpgradeCanvas : public SceneSingleton<UpgradeCanvas> {
  public:
    ui::Canvas* canvas = nullptr;
    // Make one weapon card, one character card under the given parent.
    TemplateBuilder weaponUIPrefab;
    TemplateBuilder characterUIPrefab;
    ui::RectTransform* upgradeScrollRectContent = nullptr;
    ui::RectTransform* characterScrollRectContent = nullptr;
    ui::Button* finishButton = nullptr;
    ui::ScrollRect* weaponUpgradeScrollRect = nullptr;
    ui::ScrollRect* characterUpgradeScrollRect = nullptr;
    UpgradeTabController* upgradeTabController = nullptr;
    ui::Text* goldText = nullptr;
    ui::Text* gemText = nullptr;
    ui::Button* gemButton = nullptr;
    ui::Button* coinButton = nullptr;
    BottomUpgrade* bottomUpgrade = nullptr;
    PrestigeUI* prestige = nullptr;
    StorePanel* storePanel = nullptr;
    SettingsPanel* settingsPanel = nullptr;
    ui::RectTransform* container = nullptr;
    ui::Button* settingsButton = nullptr;
    std::vector<WeaponUI*> listOfWeaponUI;
    ui::RectTransform* choosenGunRect = nullptr;
    ui::RectTransform* choosenCharRect = nullptr;
    CharacterUI* selectedUI = nullptr;
    std::vector<CharacterUI*> listOfCharacterUI;
    ui::RectTransform* finishButtonRectTransform = nullptr;
    ui::RectTransform* bottomUpgradeRectTransform = nullptr;
    float uiInAnimationSpeed = 0.5f;
    float uiOutAnimationSpeed = 0.5f;
    Ease uiInAnimationEase = Ease::OutBack;
    Ease uiOutAnimationEase = Ease::InBack;

    void Awake() override;
    void OnDestroy() override;

    // Start-up wiring, once: the game lifecycle's broadcasts, the wallet's events, the tabs and
    // the bottom panel, and the moving parts parked off screen.
    void Initialize();

    // Slides the screen in. `prestige`: called from the prestige confirmation, the tab stays.
    void ShowUpgrades(bool prestige);
    void CloseUpgrades();

    // The card at the equipped weapon index; nullptr only before the cards exist.
    WeaponUI* GetEquippedWeaponUI() const;
    // The nearest owned card below the equipped one, else card 0; squad members shoot with it.
    WeaponUI* GetPreviousWeaponUI() const;
    const std::vector<WeaponUI*>& GetListOfWeaponUI() const { return listOfWeaponUI; }
    const std::vector<CharacterUI*>& GetListOfCharacterUI() const { return listOfCharacterUI; }
    // Restart the shine of every weapon card, of every character card.
    void OnWeaponUIOpen();
    void OnCharacterUIOpen();
    // Moves the highlight of the selected character to `newSelectedUI`.
    void SetHighlightCharacterUI(CharacterUI* newSelectedUI);

    void Instance_onLoadEssentialEvent();
    void Instance_onGameStartEvent();
    void Instance_onGoldChanged(float gold);
    void Instance_onGemChanged(std::int32_t gem);

    // One card per weapon, in list order; only card 0 is owned. Without a save record card 0 is
    // also equipped. A second call (a second load broadcast) changes nothing.
    void BuildWeaponCards(const std::vector<WeaponData>& weapons, bool hasSave);
    // Owned weapons, levels and the equipped weapon from the wallet (restored from the save just
    // before). Entries that do not fit the cards are dropped or clamped first.
    void RestoreWeaponCards(bool hasSave);
    // One locked card per character rule, in list order; a second call changes nothing.
    void BuildCharacterCards(const std::vector<BaseUpgradeClass*>& rules);
    // Unlocks and counts from the wallet (which re-applies every rule to it) and the highlight
    // of the selected character; without a save, character 0 is unlocked for free.
    void RestoreCharacterCards(bool hasSave);

    // Layout. The card lists end above the finish button, which rests above the bottom panel.
    static constexpr float kFinishHeight = 80;
    static constexpr float kFinishBottom = 225;
    static constexpr float kListBottom = kFinishBottom + kFinishHeight + 15;
    // From this width (in the screen's units) the screen is laid out in two columns: the top
    // part and the card lists on the left, the bottom panel and the finish button on the right.
    // On a desktop window the lists then show three cards instead of one and a half.
    static constexpr float kTwoColumnWidth = 1000;
    // Puts the parts in one column or two for the screen's current width.
    void FitColumns();

    // True while the screen is up, and while the characters tab is the open one.
    bool IsShown() const;
    // Tutorial 2 (upgrade a weapon) on the first showing, then tutorial 3 (buy the second weapon)
    // once it can be afforded.
    void StartWeaponTutorials();
    // The screen's lessons wait for the rate prompt, which opens with the claim of some wins, to
    // close: one pop-up at a time.
    Routine WeaponTutorialsAfterRatePrompt();
    bool IsCharacterTabShowing() const;
    // The "upgrade" section of the state dump.
    void DumpTo(nlohmann::ordered_json& section) const;

    // The screen object "UpgradeCanvas" with its parts named after the fields above:
    // "UpgradeCanvas/finishButton", "UpgradeCanvas/container/upgradeTabController/gunsTabButton",
    // "UpgradeCanvas/weaponUpgradeScrollRect/viewport/upgradeScrollRectContent/weaponUI_N/...",
    // "UpgradeCanvas/characterUpgradeScrollRect/viewport/characterScrollRectContent/
    // characterUI_N/...", "UpgradeCanvas/bottomUpgrade/gunTab/goldBonusDropButton", ...
    static UpgradeCanvas* Build(GameObject* parent = nullptr);

  private:
    void ParkMovingParts();
    void FinishWon();
    void FinishOther();
    // What both finish actions do before the screen is gone; `won` picks the ending.
    void LeaveUpgrades(bool won);
    void EndWon();
    void EndOther();
    void WriteWalletLabels();

    // To the game's load and start and to the wallet's gold and gems.
    std::vector<Subscription> subscriptions_;
    bool initialized_ = false;
    Tween containerTween_;
    Tween finishTween_;
    Tween bottomTween_;
    RoutineHandle tutorialWait_;
    bool twoColumns_ = false;
};

}  // namespace hf::game
