#pragma once
// The bottom panel of the upgrade screen: the permanent upgrades. More gold per level and more
// offline income are bought with gold at geometrically growing prices (prestige resets them);
// more maximum health is bought with gems along the health rule's price list (prestige keeps it).
#include <cstdint>
#include <vector>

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
class Text;
}  // namespace hf::ui

namespace hf::game {

class BottomUpgrade : public Component {
  public:
    // Price growth per purchase of the two gold-priced upgrades.
    static constexpr float PRICE_GROWTH = 1.7f;

    GameObject* gunTab = nullptr;
    GameObject* squadTab = nullptr;
    ui::Button* goldBonusDropButton = nullptr;
    ui::Text* goldBonusDropDesc = nullptr;
    ui::Text* goldBonusDropButtonDesc = nullptr;
    ui::Button* offlineIncomeBonusButton = nullptr;
    ui::Text* offlineIncomeBonusDesc = nullptr;
    ui::Text* offlineIncomeBonusButtonDesc = nullptr;
    ui::Button* hpBonusButton = nullptr;
    ui::Text* hpBonusDesc = nullptr;
    ui::Text* hpBonusButtonDesc = nullptr;
    ui::Text* hpContainer = nullptr;
    ui::Image* flashHPIMG = nullptr;
    ui::Image* flashAwayIMG = nullptr;
    ui::Image* flashIncomeIMG = nullptr;
    GameObject* upgradeHPParticle = nullptr;
    GameObject* upgradeIncomeParticle = nullptr;
    GameObject* upgradeOfflineParticle = nullptr;
    GameObject* awayGoldShineController = nullptr;
    GameObject* bonusGoldShineController = nullptr;
    GameObject* hpShineController = nullptr;
    GameObject* awayGoldButtonPopper = nullptr;
    GameObject* bonusGoldButtonPopper = nullptr;
    GameObject* hpButtonPopper = nullptr;
    Animator* awayGoldButtonPopperAnimator = nullptr;
    Animator* bonusGoldButtonPopperAnimator = nullptr;
    Animator* hpButtonPopperAnimator = nullptr;
    float currentGoldUpgradeCost = 0;
    float currentOfflineUpgradeCost = 0;
    std::int32_t currentHPUpgradeCost = 0;
    float upgradeParticleTime = 0.0025f;
    Color alpha{1, 1, 1, 0};
    bool firstTime = true;
    RoutineHandle hpParticleRoutine;
    RoutineHandle incomeParticleRoutine;
    RoutineHandle offlineParticleRoutine;
    RoutineHandle shineRoutine;
    RoutineHandle firstShowRoutine;

    // Once, by the upgrade screen: the wallet's gold and gem events and the game start.
    void Initilize();
    void CalculatePrices();
    void UpdateButton();
    void OnPlayerPrestige();
    void SwitchToGuns();
    void SwitchToSquad();
    void FlashHPBG();
    void FlashOfflineBG();
    void FlashGoldDropBG();
    void ToggleHPUpgradeParticle(bool state);
    void ToggleIncomeUpgradeParticle(bool state);
    void ToggleOfflineUpgradeParticle(bool state);
    void RefreshShineAnimation();

    // The three buttons. Each refuses (one informational line, nothing changed) what the wallet
    // or the health rule does not allow.
    void BuyGoldDropUpgrade();
    void BuyOfflineIncomeUpgrade();
    void BuyHPUpgrade();

    // The gold price of purchase `count` + 1 from `baseCost`.
    static float PriceAt(float baseCost, std::int32_t count);

    void Instance_onGoldChanged(float goldAmt);
    void Instance_onGemChanged(std::int32_t gemAmt);
    void Instance_onGameStartEvent();
    void OnDestroy() override;

    // The panel "bottomUpgrade" under `parent` with its two pages ("gunTab", "squadTab") and the
    // buttons named after the fields above.
    static BottomUpgrade* Build(Transform* parent);

  private:
    bool HpMaxedOut() const;
    void Flash(ui::Image* image);
    void ToggleParticle(RoutineHandle& handle, GameObject* particle, bool state);

    bool initialized_ = false;
    std::vector<Subscription> subscriptions_;  // to the wallet's gold and gems, the game's start
    Subscription goldBonusDropClick_;
    Subscription offlineIncomeBonusClick_;
    Subscription hpBonusClick_;
};

}  // namespace hf::game
