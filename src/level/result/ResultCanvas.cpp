/*
 * Drives the end-of-level screen through routines that show, animate and hide the panels held in
 * its public pointers. ToggleResultUI reads the outcome from LevelManager, where the earned gold
 * also stays until a claim or a doubled reward pays it to Player. The claim and revive handlers
 * first check that their offer is still open and then shut it, so a second press does nothing. The
 * revive offer runs on `reviving` and `reviveAnswered_`: a refusal or an empty timer leads into
 * ToggleResultUI, a granted one into LevelManager::Revive. Initialize must run before the revive
 * buttons respond, while opening the result wires the claim buttons.
 */
#include "level/result/ResultCanvas.h"

#include <string>

#include "combat/enemy/EnemyManager.h"
#include "economy/Player.h"
#include "economy/UpgradeCanvas.h"
#include "economy/Util.h"
#include "economy/upgrade/UpgradeTabController.h"
#include "level/LevelManager.h"
#include "lifecycle/Const.h"
#include "lifecycle/GameManager.h"
#include "lifecycle/screens/UIManager.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/audio/AudioManager.h"
#include "services/reward/AdsManager.h"

namespace hf::game {
namespace {

constexpr std::string_view kTag = "result";

void SetShown(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
void SetShown(Component* component, bool shown) {
    if (component) component->gameObject->SetActive(shown);
}
// Looks at the object's own flag, so an inactive parent does not make this false. A null component
// counts as hidden.
bool Shown(const Component* component) {
    return component && component->gameObject->activeSelf();
}
void SetInteractable(ui::Button* button, bool on) {
    if (button) button->SetInteractable(on);
}
// Clearing first leaves the new handler as the button's sole listener, however often the screen
// opens. The subscription goes into the owner's member because it has to outlast this call.
template <class Method>
void ReplaceListeners(ui::Button* button, ResultCanvas* owner, Method method, Subscription& held) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    held = button->onClick.AddListener(owner, method);
}
// Read from LevelManager at each use and not cached here, so once a claim zeroes it there, later
// reads see 0 as well.
float AccumulatedGold() {
    return LevelManager::instance ? LevelManager::instance->CurrentAccumulatedGold() : 0.0f;
}
void SetAccumulatedGold(float gold) {
    if (LevelManager::instance) LevelManager::instance->SetCurrentAccumulatedGold(gold);
}
// Joined in place: the amounts are written while the result screen animates.
void SetGoldText(ui::Text* label, float gold) {
    if (label) label->SetTextParts({Util::ChangeBigNumberToString(gold), Const::GOLD_SPRITE});
}
AudioManager* Audio() {
    return AudioManager::instance;
}
// The rate prompt opens with the claim of a regular level when its rule says so.
void MaybeOpenRatePrompt() {
    Player* wallet = Player::instance;
    UIManager* ui = UIManager::instance;
    // With endGame above 0 the prompt's rule is not even asked. Without a Player that test is
    // skipped and the rule alone decides.
    if (!ui || (wallet && wallet->endGame > 0)) return;
    if (ui->ShowRateApp(false)) ui->ToggleRateAppUI(true);
}
void ShowUpgradeScreen() {
    if (UpgradeCanvas::instance) UpgradeCanvas::instance->ShowUpgrades(false);
}

}  // namespace

void ResultCanvas::Initialize() {
    if (confirmReviveButton) {
        confirmReviveButton->onClick.RemoveAllListeners();
        confirmReviveClick_ = confirmReviveButton->onClick.AddListener([this] {
            // The sound follows the press whether or not ConfirmRevive accepted it.
            ConfirmRevive();
            if (Audio()) Audio()->PlayButtonTwoSFX();
        });
    }
    if (rejectReviveButton) {
        rejectReviveButton->onClick.RemoveAllListeners();
        rejectReviveClick_ = rejectReviveButton->onClick.AddListener([this] {
            RejectRevive();
            if (Audio()) Audio()->PlayButtonOneSFX();
        });
    }
}

void ResultCanvas::ToggleResultUI(bool state, float delay) {
    // Opening and closing share one handle, so the latest call wins: a close during the win
    // sequence also ends the count-up and the button reveals still to come.
    resultRoutine_.Stop();
    if (!state) {
        resultRoutine_ = StartRoutine(this, CloseRoutine(delay));
        return;
    }
    SetShown(resultUIBg, false);
    SetShown(winResultUI, false);
    SetShown(loseResultUI, false);
    HideChestAndEffects();

    const bool won = LevelManager::instance && LevelManager::instance->LastLevelWon();
    const float gold = AccumulatedGold();
    if (won) {
        SetShown(winResultAccumulatedGoldBG, false);
        SetShown(winClaimAccumulatedGoldButton, false);
        // An earlier claim left both buttons switched off, and their handlers refuse a press in
        // that state, so each winning result has to switch them on again.
        SetInteractable(winClaimAccumulatedGoldButton, true);
        SetInteractable(doubleAccumulatedGoldButton, true);
        ReplaceListeners(winClaimAccumulatedGoldButton, this, &ResultCanvas::WinClaim,
                         winClaimClick_);
        ReplaceListeners(doubleAccumulatedGoldButton, this, &ResultCanvas::DoubleReward,
                         doubleRewardClick_);
        // The offer names its total: 150 gold reads as 300, the same product DoubleReward pays.
        SetGoldText(resultDoubleGoldAmountText, gold * 2);
        SetShown(doubleAccumulatedGoldButton, false);
    } else {
        SetGoldText(loseResultAccumulatedGoldAmountText, gold);
        SetInteractable(loseClaimAccumulatedGoldButton, true);
        ReplaceListeners(loseClaimAccumulatedGoldButton, this, &ResultCanvas::DefeatClaim,
                         defeatClaimClick_);
        SetShown(doubleAccumulatedGoldButton, false);
    }
    resultRoutine_ = StartRoutine(this, OpenRoutine(delay, won));
}

Routine ResultCanvas::OpenRoutine(float delay, bool won) {
    // A delay of 0 means the default: 0.75 seconds before a defeat and nothing extra before a win,
    // since WinSequence brings its own pause. Any other delay replaces the defeat default, but for
    // a win it is added to that pause.
    if (delay != 0) {
        co_await Seconds(delay);
    } else if (!won) {
        co_await Seconds(kDefeatDelay);
    }
    if (won) {
        // The gold box and both buttons inside this panel were hidden by ToggleResultUI, so
        // activating it does not reveal them yet.
        SetShown(winResultUI, true);
        co_await WinSequence();
        co_return;
    }
    SetShown(resultUIBg, true);
    SetShown(loseResultUI, true);
    Util::DoOpenPanelAnimation(loseResultUI);
}

// Counted from its start, the chest appears at 2 seconds, the glow and gold box at 2.25, the count
// ends near 3.25, the double button follows near 3.4 and the plain claim near 4.4.
Routine ResultCanvas::WinSequence() {
    co_await Seconds(kChestDelay);
    SetShown(resultUIBg, true);
    SetShown(chestGO, true);
    co_await Seconds(kChestParticleDelay);
    SetShown(rewardChestParticle, true);
    if (Audio()) Audio()->PlayChestRewardSFX();
    SetShown(winResultAccumulatedGoldBG, true);

    float t = 0;
    while (true) {
        t += Time::deltaTime();
        // With 200 gold, t = 0.25 shows 50. Leaving before the write keeps a long frame from
        // showing more than the total, and the call after the loop puts up the exact amount.
        if (t >= kCountUpSeconds) break;
        SetAmountTexts(t / kCountUpSeconds * AccumulatedGold());
        co_await NextFrame();
    }
    SetAmountTexts(AccumulatedGold());
    co_await Seconds(kDoubleButtonDelay);
    SetShown(doubleAccumulatedGoldButton, true);
    co_await Seconds(kClaimButtonDelay);
    SetShown(winClaimAccumulatedGoldButton, true);
}

void ResultCanvas::SetAmountTexts(float gold) {
    SetGoldText(winResultAccumulatedGoldAmountText, gold);
    SetGoldText(loseResultAccumulatedGoldAmountText, gold);
}

void ResultCanvas::HideChestAndEffects() {
    SetShown(chestGO, false);
    SetShown(rewardChestParticle, false);
    SetShown(doubleRewardParticle, false);
}

void ResultCanvas::WinClaim() {
    // The interactable flag doubles as the mark that the reward was taken, so it also stops a call
    // that does not come from a click. An unset button passes this test.
    if (winClaimAccumulatedGoldButton && !winClaimAccumulatedGoldButton->interactable()) {
        Log::Info(kTag, "Claim refused: already claimed");
        return;
    }
    SetInteractable(winClaimAccumulatedGoldButton, false);
    // A double that was asked for and not yet granted must not be paid on top of this claim.
    SetInteractable(doubleAccumulatedGoldButton, false);
    if (Audio()) Audio()->PlayButtonOneSFX();
    MaybeOpenRatePrompt();
    Claim();
}

void ResultCanvas::DefeatClaim() {
    if (loseClaimAccumulatedGoldButton && !loseClaimAccumulatedGoldButton->interactable()) {
        Log::Info(kTag, "Claim refused: already claimed");
        return;
    }
    // Counted before Claim, because the closing that Claim starts leads to PrestigeReminderCheck,
    // which reads this count.
    if (Player::instance) Player::instance->currentLevelDeathCount += 1;
    SetInteractable(loseClaimAccumulatedGoldButton, false);
    if (LevelManager::instance) LevelManager::instance->currentSequence = 0;
    if (Audio()) {
        Audio()->FadeBGMVolume(0, 0.5f);
        Audio()->PlayButtonOneSFX();
    }
    MaybeOpenRatePrompt();
    Claim();
}

void ResultCanvas::Claim() {
    // Paying has to come before the reset, as both use the same LevelManager value; the other way
    // round would add 0.
    if (Player::instance) Player::instance->AddGold(AccumulatedGold());
    SetAccumulatedGold(0);
    ToggleResultUI(false, 0);
}

void ResultCanvas::DoubleReward() {
    if (doubleAccumulatedGoldButton && !doubleAccumulatedGoldButton->interactable()) {
        Log::Info(kTag, "Double refused: the reward is already on its way");
        return;
    }
    if (Audio()) Audio()->PlayButtonTwoSFX();
    AdsManager* gate = AdsManager::instance;
    if (!gate) {
        Log::Info(kTag, "Double refused: no reward gate");
        return;
    }
    // Both choices close while the gate works, so the gold can be paid only one way.
    SetInteractable(doubleAccumulatedGoldButton, false);
    SetInteractable(winClaimAccumulatedGoldButton, false);
    // Nothing is paid until the gate runs the callback; 150 gold then adds 300. The accumulated
    // gold is not cleared here but when ClosePanels finishes, and the switched-off buttons keep it
    // from being paid again meanwhile. The closing delay leaves the particle a second on screen.
    gate->WatchAdToGetReward(
        [this] {
            doubledReward = true;
            SetShown(doubleRewardParticle, true);
            if (Audio()) Audio()->PlayDoubleChestRewardSFX();
            if (Player::instance) Player::instance->AddGold(AccumulatedGold() * 2);
            ToggleResultUI(false, kDoubleCloseDelay);
        },
        AdsManager::kDoubleEndGameReward);
}

Routine ResultCanvas::CloseRoutine(float delay) {
    // A delayed close leaves the win panel visible, so its buttons are shut for the wait. With 0
    // the panels start closing without a wait.
    if (delay != 0) {
        SetInteractable(winClaimAccumulatedGoldButton, false);
        SetInteractable(doubleAccumulatedGoldButton, false);
        co_await Seconds(delay);
    }
    ClosePanels();
}

void ResultCanvas::ClosePanels() {
    // Both panels close and both completions run, whichever panel was shown: the upgrade screen
    // is asked twice, which it takes as once.
    Util::DOClosePanelAnimation(winResultUI, [this] {
        SetShown(resultUIBg, false);
        SetShown(winResultUI, false);
        HideChestAndEffects();
        SetAccumulatedGold(0);
        ShowUpgradeScreen();
    });
    Util::DOClosePanelAnimation(loseResultUI, [this] {
        SetShown(resultUIBg, false);
        SetShown(loseResultUI, false);
        SetAccumulatedGold(0);
        ShowUpgradeScreen();
        PrestigeReminderCheck();
    });
}

void ResultCanvas::PrestigeReminderCheck() {
    Player* wallet = Player::instance;
    if (!wallet || wallet->shownPlayerPrestigeReminder) return;
    const int level = LevelManager::instance ? LevelManager::instance->currentLevel : 0;
    const int minLevel =
        GameManager::instance ? GameManager::instance->gameData.minPrestigeLevel : 0;
    // Either reaching the minimum level or having endGame above 0 is enough, but the death count
    // must also be at least 2. Without a GameManager the minimum is 0.
    if (!(level >= minLevel || wallet->endGame > 0)) return;
    if (wallet->currentLevelDeathCount <= 1) return;
    // Set before the panel opens, so later closings return at the top of this method while the
    // flag stays on.
    wallet->shownPlayerPrestigeReminder = true;
    if (closeEncouragePrestigePanel) {
        closeEncouragePrestigePanel->onClick.RemoveAllListeners();
        closePrestigeReminderClick_ = closeEncouragePrestigePanel->onClick.AddListener([this] {
            Util::DOClosePanelAnimation(encouragePrestigePanel, [this] {
                if (UpgradeCanvas* screen = UpgradeCanvas::instance;
                    screen && screen->upgradeTabController) {
                    screen->upgradeTabController->ChangeToCharacterTab();
                }
                // The backdrop goes last, after the panel's closing animation and the tab change
                // behind it.
                SetShown(encouragePrestigePanelBG, false);
            });
        });
    }
    SetShown(encouragePrestigePanelBG, true);
    SetShown(encouragePrestigePanel, true);
    Util::DoOpenPanelAnimation(encouragePrestigePanel);
}

float ResultCanvas::ReviveSlideHeight() const {
    // The screen's height in canvas units, so the panel starts just off the top on any screen.
    const ui::Canvas* canvas = reviveUI ? reviveUI->canvas() : nullptr;
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // A screen 2400 pixels high at scale 1.25 gives 1920 units. A scale of 0 or less is treated as
    // 1 to avoid dividing by it.
    return static_cast<float>(Screen::height()) / (scale > 0 ? scale : 1.0f);
}

void ResultCanvas::ToggleReviveUI(bool state) {
    // Also cancels an offer still in its opening delay, which would otherwise bring the panel in
    // after it was dismissed.
    reviveOfferRoutine_.Stop();
    if (state) {
        // On before the countdown exists, so that an answer given during the slide-in is accepted.
        reviving = true;
        reviveAnswered_ = false;
        reviveOfferRoutine_ = StartRoutine(this, ReviveOfferRoutine());
        return;
    }
    if (!reviveUI) return;
    // An answer given while the panel still slides in stops that slide where it is.
    DOKill(*reviveUI->transform);
    Util::DoSlideOutPanelAnimation(reviveUI, {0, ReviveSlideHeight(), 0},
                                   [this] { SetShown(reviveUI, false); });
}

Routine ResultCanvas::ReviveOfferRoutine() {
    co_await Seconds(kReviveOfferDelay);
    if (reviveUI) {
        // Placed off the top before it is shown, so it does not flash at its resting place first.
        reviveUI->transform->SetLocalPosition({0, ReviveSlideHeight(), 0});
        SetShown(reviveUI, true);
    }
    if (reviveTimer) reviveTimer->SetFillAmount(1);
    SetShown(rejectReviveButton, false);
    SetInteractable(confirmReviveButton, true);
    SetInteractable(rejectReviveButton, true);
    if (reviveUI) {
        // The countdown waits for the slide to finish, so the ring does not lose time while the
        // panel moves. With no panel there is no slide to wait for.
        Util::DoSlideInPanelAnimation(reviveUI, {0, 0, 0}, [this] { StartRevivingCountdown(); });
    } else {
        StartRevivingCountdown();
    }
    if (Audio()) Audio()->PlayRevivePopupSFX();
}

void ResultCanvas::StartRevivingCountdown() {
    if (reviveAnswered_) return;
    // Two countdowns at once would drain the ring twice as fast. The new one keeps the ring's fill
    // but counts its own elapsed time from 0, so the reject button is hidden again for a second.
    revivingCheckRoutine.Stop();
    reviving = false;
    reviving = true;
    SetShown(rejectReviveButton, false);
    revivingCheckRoutine = StartRoutine(this, DoRevivingCheckRoutine());
}

// The ring's fill is itself the remaining time: from 1, at 0.33 per second, it lasts about 3
// seconds, and the reject button joins after the first. Switching `reviving` off from outside ends
// the loop on its next pass.
Routine ResultCanvas::DoRevivingCheckRoutine() {
    float elapsed = 0;
    if (Audio()) Audio()->PlayLoopSFX(Audio()->reviveTimerSFX);
    while (true) {
        if (!reviving) {
            if (Audio()) Audio()->StopLoopSFX();
            co_return;
        }
        elapsed += Time::deltaTime();
        if (elapsed >= kRejectButtonDelay) SetShown(rejectReviveButton, true);
        // With no timer image the fill reads 0, so the offer is refused on the first pass.
        float fill = reviveTimer ? reviveTimer->fillAmount() : 0.0f;
        if (fill > 0) {
            fill -= Time::deltaTime() * kReviveDrainPerSecond;
            if (reviveTimer) reviveTimer->SetFillAmount(fill);
        }
        // A missing EnemyManager counts as enemies remaining, which leaves the ring to decide.
        // With a manager, an empty list ends the offer early.
        const bool enemyLeft =
            !EnemyManager::instance || !EnemyManager::instance->activeEnemies.empty();
        if (fill <= 0 || !enemyLeft) {
            reviving = false;
            RefuseRevive();
            co_return;
        }
        co_await NextFrame();
    }
}

void ResultCanvas::ConfirmRevive() {
    if (!reviving) {
        Log::Info(kTag, "Revive refused: the offer is over");
        return;
    }
    AdsManager* gate = AdsManager::instance;
    if (!gate) {
        Log::Info(kTag, "Revive refused: no reward gate");
        return;
    }
    // The countdown stops while the gate works, so it cannot run out into a defeat that the
    // granted revive would then overlap; nor may it start afterwards, when the offer was taken
    // while it still slid in.
    reviving = false;
    reviveAnswered_ = true;
    revivingCheckRoutine.Stop();
    SetInteractable(confirmReviveButton, false);
    SetInteractable(rejectReviveButton, false);
    gate->WatchAdToGetReward(
        [this] {
            // The countdown was stopped before it could end its own loop sound, so the grant has
            // to do it.
            if (Audio()) Audio()->StopLoopSFX();
            reviving = false;
            if (LevelManager::instance) LevelManager::instance->Revive();
            ToggleReviveUI(false);
        },
        AdsManager::kRevive);
}

void ResultCanvas::RejectRevive() {
    if (!reviving) {
        Log::Info(kTag, "Revive refusal ignored: the offer is over");
        return;
    }
    RefuseRevive();
}

void ResultCanvas::RefuseRevive() {
    // Called from the countdown itself too, which ends on its own once `reviving` is off.
    reviveAnswered_ = true;
    if (LevelManager::instance) LevelManager::instance->currentSequence = 0;
    if (Audio()) Audio()->StopLoopSFX();
    reviving = false;
    SetInteractable(confirmReviveButton, false);
    SetInteractable(rejectReviveButton, false);
    ToggleReviveUI(false);
    // The 0 selects the default defeat pause, which gives the revive panel time to slide away
    // first.
    ToggleResultUI(true, 0);
}

// A win counts as open from the moment its panel is activated, before the chest appears; a defeat
// only after its delay.
bool ResultCanvas::IsOpen() const {
    return Shown(winResultUI) || Shown(loseResultUI);
}
// Stays true during the slide-out, because the panel is hidden when that animation completes.
bool ResultCanvas::IsReviveShown() const {
    return Shown(reviveUI);
}
bool ResultCanvas::IsPrestigeReminderShown() const {
    return Shown(encouragePrestigePanelBG);
}

}  // namespace hf::game
