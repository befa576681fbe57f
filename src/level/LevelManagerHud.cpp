// The level HUD of LevelManager: level name, stage markers, health bar and hold-to-shoot hint.
#include <string>

#include "economy/Player.h"
#include "level/LevelIndicatorUI.h"
#include "level/LevelManager.h"
#include "level/soldier/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

namespace hf::game {

namespace {
constexpr float kRelayoutPause = 0.05f;
constexpr float kHoldHintDelay = 1.0f;
constexpr float kHeartShakeTime = 0.5f;
constexpr float kHealthFillTime = 0.1f;
}  // namespace

void LevelManager::UpdateLevelName() {
    if (!currentLevelText) return;
    const LevelProgress* record = CurrentLevelRecord();
    if (!record) return;
    // Challenge levels count from 0 but are shown from 1, so challenge level 0 appears as the
    // record's name followed by 1.
    if (Player::instance && Player::instance->EndGame()) {
        currentLevelText->SetTextFormat("%s %d", record->name.c_str(),
                                        static_cast<int>(currentChallengeLevel + 1));
    } else {
        currentLevelText->SetText(record->name);
    }
}

void LevelManager::UpdateLevelIndicatorUI() {
    const LevelSetData* set = CurrentSet();
    if (!set) return;
    const std::size_t n = set->sequence.size();
    // New markers are added only to a row that already has at least one: with 3 markers and 5
    // stages, two are built. The row does not shrink here; spare markers are hidden below.
    if (indicatorUI.size() < n && !indicatorUI.empty() && levelIndicatorHolder) {
        while (indicatorUI.size() < n) {
            indicatorUI.push_back(
                LevelIndicatorUI::Build(&levelIndicatorHolder->gameObject->transform));
        }
        // The row is rebuilt from scratch with the new markers in it.
        if (indicatorLayoutGroup) indicatorLayoutGroup->SetEnabled(false);
        if (indicatorFitter) indicatorFitter->SetEnabled(false);
        // A relayout still waiting from an earlier call is dropped, so the layout comes back once,
        // after the latest change.
        relayoutRoutine_.Stop();
        relayoutRoutine_ = StartRoutine(this, RelayoutIndicators());
    }
    for (std::size_t i = 0; i < indicatorUI.size(); ++i) {
        LevelIndicatorUI* marker = indicatorUI[i];
        if (!marker) continue;
        // With 3 stages, 5 markers and currentSequence 1, marker 0 is complete, 1 is current, 2 is
        // not reached, and 3 and 4 are hidden.
        if (i >= n) {
            marker->gameObject->SetActive(false);
            continue;
        }
        marker->gameObject->SetActive(true);
        const int stage = static_cast<int>(i);
        if (stage < currentSequence) {
            marker->SetIndicatorComplete();
        } else if (stage == currentSequence) {
            marker->SetIndicatorCurrent();
        } else {
            marker->SetIndicatorNotReached();
        }
    }
}

// Second half of the rebuild begun in UpdateLevelIndicatorUI: the layout parts come back on after
// a short pause.
Routine LevelManager::RelayoutIndicators() {
    co_await Seconds(kRelayoutPause);
    if (indicatorLayoutGroup) indicatorLayoutGroup->SetEnabled(true);
    if (indicatorFitter) indicatorFitter->SetEnabled(true);
}

void LevelManager::LitAllLevelIndicatorUI() {
    for (LevelIndicatorUI* marker : indicatorUI) {
        if (marker) marker->SetIndicatorComplete();
    }
}

// The health shown is read from PlayerController, so the new value must be stored there before
// this is called. The heart shakes on damage but not on healing.
void LevelManager::UpdatePlayerHealthBar(int /*health*/, bool heal) {
    if (!heal && playerHeartIMG) {
        Transform& heart = playerHeartIMG->gameObject->transform;
        // Hits can come faster than a shake lasts. Killing the old one and resetting the scale
        // keeps the next shake from starting at a distorted size.
        heartShake_.Kill();
        heart.SetLocalScale({1, 1, 1});
        heartShake_ = DOShakeScale(heart, kHeartShakeTime, 1.0f, 10, 90.0f, true);
        heartShake_.OnComplete([&heart] { heart.SetLocalScale({1, 1, 1}); });
    }
    const int current = PlayerController::instance ? PlayerController::instance->Health() : 0;
    const int maximum = PlayerMaxHealth();
    if (playerHealthText) {
        // Formatted in place: the soldier is hit many times a fight.
        playerHealthText->SetTextFormat("%d/%d", current, maximum);
    }
    if (playerHealthFill) {
        // A health of 45 out of 60 fills 0.75 of the bar; a maximum of 0 gives an empty bar
        // instead of a division by zero.
        const float fill =
            maximum > 0 ? static_cast<float>(current) / static_cast<float>(maximum) : 0.0f;
        healthFill_.Kill();
        healthFill_ = ui::DOFillAmount(*playerHealthFill, fill, kHealthFillTime);
    }
}

// Passing false hides the hint and also cancels one still waiting for its delay, which would
// otherwise appear afterwards. Passing true shows it after kHoldHintDelay.
void LevelManager::SetHoldText(bool state) {
    holdToShootAnimRoutine.Stop();
    if (!state) {
        if (holdToShootFingerAnim) holdToShootFingerAnim->SetActive(false);
        return;
    }
    holdToShootAnimRoutine = StartRoutine(this, ShowHoldHint());
}

Routine LevelManager::ShowHoldHint() {
    co_await Seconds(kHoldHintDelay);
    if (holdToShootFingerAnim) holdToShootFingerAnim->SetActive(true);
}

}  // namespace hf::game
