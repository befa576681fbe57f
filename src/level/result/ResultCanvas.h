#pragma once
// The screen shown when a level ends: after a win a chest, a count-up of the level's gold and
// the choice between claiming it and doubling it through the reward gate; after a defeat the
// consolation gold; before the first defeat of a level is final, a revive offer with a short
// countdown. Claiming closes the screen and opens the upgrade screen.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/routine/Routine.h"

namespace hf {
class GameObject;
}  // namespace hf
namespace hf::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace hf::ui

namespace hf::game {

class ResultCanvas : public Component {
  public:
    GameObject* resultUIBg = nullptr;
    GameObject* winResultAccumulatedGoldBG = nullptr;
    ui::RectTransform* winResultUI = nullptr;
    ui::RectTransform* loseResultUI = nullptr;
    ui::Button* closeEncouragePrestigePanel = nullptr;
    ui::RectTransform* encouragePrestigePanel = nullptr;
    ui::RectTransform* encouragePrestigePanelBG = nullptr;
    ui::Text* winResultAccumulatedGoldAmountText = nullptr;
    ui::Text* resultDoubleGoldAmountText = nullptr;
    ui::Text* loseResultAccumulatedGoldAmountText = nullptr;
    ui::Button* winClaimAccumulatedGoldButton = nullptr;
    ui::Button* doubleAccumulatedGoldButton = nullptr;
    ui::Button* loseClaimAccumulatedGoldButton = nullptr;
    GameObject* chestGO = nullptr;
    GameObject* rewardChestParticle = nullptr;
    GameObject* doubleRewardParticle = nullptr;
    ui::RectTransform* reviveUI = nullptr;
    ui::Image* reviveTimer = nullptr;
    ui::Button* confirmReviveButton = nullptr;
    ui::Button* rejectReviveButton = nullptr;
    bool reviving = false;
    bool doubledReward = false;
    RoutineHandle revivingCheckRoutine;

    // Timings of the screen, in seconds of game time.
    static constexpr float kChestDelay = 2.0f;
    static constexpr float kChestParticleDelay = 0.25f;
    static constexpr float kCountUpSeconds = 1.0f;
    static constexpr float kDoubleButtonDelay = 0.15f;
    static constexpr float kClaimButtonDelay = 1.0f;
    static constexpr float kDefeatDelay = 0.75f;
    static constexpr float kReviveOfferDelay = 0.75f;
    static constexpr float kRejectButtonDelay = 1.0f;
    static constexpr float kReviveDrainPerSecond = 0.33f;
    static constexpr float kDoubleCloseDelay = 1.0f;

    // The canvas object "ResultCanvas" with every panel hidden.
    static ResultCanvas* Build(GameObject* parent = nullptr);

    // Wires the two revive buttons.
    void Initialize();

    // true: open on the level flow's outcome (win sequence, or the defeat panel); false: close
    // and go on to the upgrade screen. `delay` seconds first when not 0.
    void ToggleResultUI(bool state, float delay);
    // true: slide the revive offer in and start its countdown; false: slide it out.
    void ToggleReviveUI(bool state);
    // (Re)starts the countdown from the ring's current fill; the away screen calls it when it
    // closes over a running offer.
    void StartRevivingCountdown();
    Routine DoRevivingCheckRoutine();

    // The buttons' actions.
    void WinClaim();
    void DefeatClaim();
    void DoubleReward();
    void ConfirmRevive();
    void RejectRevive();

    // Which parts are shown, for the state dump.
    bool IsOpen() const;
    bool IsReviveShown() const;
    bool IsPrestigeReminderShown() const;

  private:
    void Claim();
    void RefuseRevive();
    void SetAmountTexts(float gold);
    void HideChestAndEffects();
    void PrestigeReminderCheck();
    Routine OpenRoutine(float delay, bool won);
    Routine WinSequence();
    Routine CloseRoutine(float delay);
    Routine ReviveOfferRoutine();
    void ClosePanels();
    float ReviveSlideHeight() const;

    // The player has answered the current revive offer (confirmed, rejected, or it ran out): a
    // slide-in that ends after the answer must not start the countdown again.
    bool reviveAnswered_ = false;

    RoutineHandle resultRoutine_;
    RoutineHandle reviveOfferRoutine_;
    Subscription winClaimClick_;
    Subscription doubleRewardClick_;
    Subscription defeatClaimClick_;
    Subscription confirmReviveClick_;
    Subscription rejectReviveClick_;
    Subscription closePrestigeReminderClick_;
};

}  // namespace hf::game
