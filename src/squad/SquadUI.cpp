/*
 * Runs one call button from press to ready again. A click marks the character used and either
 * makes the soldier cast or brings the member in at the stage's spawn point, then starts a
 * cooldown routine that drives the overlay, ring and label from one shared countdown. When that
 * runs out, a flash, a pop and one quick sweep play, and the end of the sweep makes the button
 * pressable and starts the looping shine. The glow is separate: each late update derives it from
 * the button's state. Awake must come before any shine, because it records the strip's resting
 * position.
 */
#include "squad/SquadUI.h"

#include <cmath>

#include "economy/Player.h"
#include "economy/Util.h"
#include "level/LevelManager.h"
#include "level/LevelManagerConnector.h"
#include "level/soldier/InputController.h"
#include "level/soldier/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "services/tutorials/TutorialManager.h"
#include "squad/SquadManager.h"
#include "squad/SquadMember.h"

namespace hf::game {
namespace {
constexpr const char* kTag = "squad";
constexpr float kFlashSeconds = 0.3f;
constexpr float kFlashScale = 1.5f;
constexpr float kPopSeconds = 0.1f;
constexpr float kPopBy = 0.1f;
// Also how long a button with a shine stays unpressable after its countdown ends, since the end of
// this sweep enables it.
constexpr float kReadyShineSeconds = 0.2f;
constexpr float kShinePause = 1.0f;
constexpr float kShineSweep = 0.375f;
// The ready glow breathes between these.
constexpr float kGlowLow = 0.25f;
constexpr float kGlowHigh = 0.85f;
constexpr float kGlowGrow = 0.1f;
constexpr float kTwoPi = 6.2831853f;

void SetVisible(Component* c, bool on) {
    if (c) c->gameObject->SetActive(on);
}

// The squad spawn point of the stage now being played.
Transform* StageSquadSpawnPoint() {
    const LevelManager* lm = LevelManager::instance;
    const LevelManagerConnector* connector = lm ? lm->connector : nullptr;
    if (!connector) return nullptr;
    // Found by the set the level plays, not by the level's number: the sets of a map are shared
    // by many levels, and their `index` is their place in the map (the content check holds it).
    const LevelSetData* set = connector->GetLevelSetDataByIndex(lm->currentSet);
    // The stage number is checked at both ends before it indexes the list; a caller gets null for
    // a missing set, a stage out of range or a stage without a spawn point.
    if (!set || lm->currentSequence < 0 ||
        lm->currentSequence >= static_cast<std::int32_t>(set->sequence.size())) {
        return nullptr;
    }
    const LevelSequence& stage = set->sequence[static_cast<std::size_t>(lm->currentSequence)];
    return stage.squadSpawnPoint.empty() ? nullptr : stage.squadSpawnPoint.front();
}
}  // namespace

std::string SquadUI::CooldownLabel(float seconds) {
    return Util::FixedText(seconds, 0) + "s";
}

float SquadUI::GlowOpacity(float t) {
    // The cosine is shifted and halved to run from 0 to 1 and back, so a breath starts and ends
    // dim without a jump. With the 1.2 s period, t = 0 gives 0.25, t = 0.3 gives 0.55 and t = 0.6
    // gives the peak of 0.85.
    const float k = 0.5f - 0.5f * std::cos(kTwoPi * t / kGlowPeriod);
    return kGlowLow + (kGlowHigh - kGlowLow) * k;
}

float SquadUI::GlowScale(float t) {
    // Same phase as the opacity, so the glow is largest when brightest: 1 at t = 0 and 1.1 at t =
    // 0.6.
    return 1 + kGlowGrow * (0.5f - 0.5f * std::cos(kTwoPi * t / kGlowPeriod));
}

bool SquadUI::readyShowing() const {
    return !isOnCD && squadButton && squadButton->enabled() && squadButton->interactable() &&
           gameObject->activeInHierarchy();
}

void SquadUI::LateUpdate() {
    if (!readyGlow) return;
    const bool ready = readyShowing();
    // Acts only when the state changes; restarting the time on every frame would hold the glow at
    // its dimmest.
    if (readyGlow->gameObject->activeSelf() != ready) {
        readyGlow->gameObject->SetActive(ready);
        glowTime_ = 0;  // every ready spell starts from a dim glow and brightens
    }
    if (!ready) return;
    // Real time: the glow keeps breathing through bullet time.
    glowTime_ = std::fmod(glowTime_ + Time::unscaledDeltaTime(), kGlowPeriod);
    readyGlow->SetColor(readyGlow->color().WithAlpha(GlowOpacity(glowTime_)));
    const float scale = GlowScale(glowTime_);
    readyGlow->transform->SetLocalScale({scale, scale, 1});
}

void SquadUI::SetShineVisible(bool on) {
    if (!shineOBJ) return;
    // Only the image is switched, so the strip's object stays active and can still be moved while
    // unseen.
    if (auto* strip = shineOBJ->gameObject->GetComponent<ui::Image>()) strip->SetEnabled(on);
}

void SquadUI::Awake() {
    if (awoken_) return;
    awoken_ = true;
    // Must precede OffCDShine, which copies this position as the place the strip returns to.
    if (shineOBJ) originalMaskPos = shineOBJ->transform->localPosition();
    if (cooldownRing) cooldownRing->gameObject->SetActive(false);
    if (readyGlow) readyGlow->gameObject->SetActive(false);
    OffCDShine();
}

void SquadUI::OnDestroy() {
    // The shine loops without end and its callbacks hold this object, so it has to be stopped
    // here.
    seq.Kill();
    squadClick_.Reset();
}

void SquadUI::Show() {
    if (!squadButton) return;
    // Show may run again on the same button; without this, one press could reach several
    // listeners.
    squadButton->onClick.RemoveAllListeners();
    SetVisible(coolDownIMG, false);
    squadClick_ = squadButton->onClick.AddListener(this, &SquadUI::OnClick);
    // Marked used by the save: the cooldown the player left during runs again in full rather
    // than keeping the button off for good.
    if (isOnCD && !cooldownRoutine.IsRunning()) ButtonCooldown();
}

void SquadUI::OnClick() {
    isOnCD = true;
    if (SquadManager::instance) SquadManager::instance->MarkSquadUsed(squadUIIndex);
    CallSquadAssist();
    if (SquadManager::instance) SquadManager::instance->DisableSquadButtons();
}

void SquadUI::CallSquadAssist() {
    SquadManager* sm = SquadManager::instance;
    SquadAndUI* entry = sm ? sm->GetSquadAndUI(squadUIIndex) : nullptr;
    SquadMember* member = entry ? entry->member : nullptr;
    if (!member) {
        // A missing member or spawn point is only logged: the cooldown below starts all the same.
        Log::Info(kTag, "no squad member " + std::to_string(squadUIIndex) + " to call");
    } else if (Player::instance && squadUIIndex == Player::instance->equippedCharacterIndex) {
        member->CastAbility();
    } else if (Transform* point = StageSquadSpawnPoint()) {
        // Placed before it is activated, and active before Assist, because a pooled member's
        // routines end when it is inactive.
        member->transform->SetPosition(point->position());
        member->gameObject->SetActive(true);
        member->Assist();
    } else {
        Log::Info(kTag,
                  "the stage has no squad spawn point: " + member->gameObject->name + " stays out");
    }
    if (squadButton) squadButton->SetInteractable(false);
    ButtonCooldown();
    if (TutorialManager::instance) TutorialManager::instance->OnSquadButtonPressed();
}

void SquadUI::ButtonCooldown() {
    // Two routines running at once would both subtract from cooldownCountdown and halve the wait.
    cooldownRoutine.Stop();
    cooldownRoutine = {};
    cooldownCountdown = cooldownDuration;
    cooldownRoutine = StartRoutine(this, ButtonCooldownRoutine());
}

Routine SquadUI::ButtonCooldownRoutine() {
    // The full length is kept apart because the field itself counts down and the fills need the
    // ratio.
    const float c0 = cooldownCountdown;
    if (squadButton) squadButton->SetInteractable(false);
    // Killing the loop also runs its kill callback, which puts the strip back at rest for the
    // closing sweep.
    seq.Kill();
    SetShineVisible(false);
    if (coolDownIMG) {
        coolDownIMG->SetFillAmount(1);
        SetVisible(coolDownIMG, true);
    }
    if (cooldownRing) {
        cooldownRing->SetFillAmount(0);
        SetVisible(cooldownRing, true);
    }
    while (cooldownCountdown > 0) {
        cooldownCountdown -= Time::deltaTime();
        // The label changes once a second; laying it out again every frame would be waste.
        if (timerText) {
            const std::string label = CooldownLabel(cooldownCountdown);
            if (timerText->text() != label) timerText->SetText(label);
        }
        // With 3 of 12 seconds left this is 0.25: the overlay covers a quarter and the ring is
        // three quarters closed.
        const float left = c0 > 0 ? cooldownCountdown / c0 : 0;
        if (coolDownIMG) coolDownIMG->SetFillAmount(left);
        if (cooldownRing) cooldownRing->SetFillAmount(1 - left);
        co_await NextFrame();
    }
    if (imgToScale) {
        ui::Image* flash = imgToScale;
        SetVisible(flash, true);
        // The fade leaves the image transparent, so white is restored for the next flash to start
        // opaque.
        DOFade(*flash, 0, kFlashSeconds).OnComplete([flash] { flash->SetColor(Color::White()); });
        DOScale(*flash->transform, kFlashScale, kFlashSeconds).OnComplete([flash] {
            flash->SetColor(Color::White());
            flash->gameObject->SetActive(false);
            flash->transform->SetLocalScale(Vec3{1, 1, 1});
        });
    }
    if (squadButton) {
        Transform* t = squadButton->transform;
        // The way back goes to an absolute scale of 1, so repeated pops cannot add up.
        DOScale(*t, t->localScale() + Vec3{kPopBy, kPopBy, kPopBy}, kPopSeconds)
            .SetEase(Ease::Linear)
            .OnComplete([t] { DOScale(*t, 1.0f, kPopSeconds).SetEase(Ease::Linear); });
    }
    if (shineOBJ && shineEndPos) {
        SetShineVisible(true);
        DOLocalMove(*shineOBJ->transform, shineEndPos->transform->localPosition(),
                    kReadyShineSeconds)
            .SetEase(Ease::Linear)
            .OnComplete([this] {
                // Back to the start before OffCDShine, whose sweep sets out from wherever the
                // strip stands.
                shineOBJ->SetAnchoredPosition({originalMaskPos.x, originalMaskPos.y});
                if (squadButton) squadButton->SetInteractable(true);
                SetVisible(coolDownIMG, false);
                SetVisible(cooldownRing, false);
                OffCDShine();
            });
    } else {
        if (squadButton) squadButton->SetInteractable(true);
        SetVisible(coolDownIMG, false);
        SetVisible(cooldownRing, false);
    }
    // Reached while the closing sweep still plays: the cooldown is over, but the button turns
    // pressable, and the glow appears, only when the sweep completes.
    isOnCD = false;
    if (SquadManager::instance) SquadManager::instance->MarkSquadReady(squadUIIndex);
    if (timerText) timerText->SetText("0");
}

void SquadUI::OffCDShine() {
    if (!shineOBJ || !shineEndPos) return;
    Transform* shine = shineOBJ->transform;
    const Vec3 rest = originalMaskPos;
    seq = tween::NewSequence();
    seq.Pause();
    // The strip shows only while it sweeps: resting on the face it would read as a mark on it.
    seq.OnKill([this, shine, rest] {
        shine->SetLocalPosition(rest);
        SetShineVisible(false);
    });
    // One round lasts 1.375 s: one second hidden, then a 0.375 s sweep.
    seq.AppendCallback([this] { SetShineVisible(false); });
    seq.AppendInterval(kShinePause);
    seq.AppendCallback([this] { SetShineVisible(true); });
    seq.Append(DOLocalMove(*shine, shineEndPos->transform->localPosition(), kShineSweep)
                   .SetEase(Ease::Linear));
    seq.SetLoops(-1, LoopType::Restart);
    seq.Play();
}

void SquadUI::ResetButton() {
    if (squadButton) squadButton->SetInteractable(true);
    isOnCD = false;
    if (SquadManager::instance) SquadManager::instance->MarkSquadReady(squadUIIndex);
    cooldownCountdown = 0;
    // Stopping the routine skips its closing flash, pop and sweep, which is why the button and the
    // roster's used list are brought up to date here.
    cooldownRoutine.Stop();
    cooldownRoutine = {};
}

}  // namespace hf::game
