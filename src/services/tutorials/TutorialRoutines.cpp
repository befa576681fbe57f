// The timed tutorials: 0 waits for the first hold, 1 answers every touch with the no-touch sound
// until the enemy's shot has passed, 5 plays the prestige unlock. 0 and 1 end in an idle reminder
// that brings the hold hint back when the player has not touched the screen for a while.
#include "economy/UpgradeCanvas.h"
#include "economy/prestige/PrestigeUI.h"
#include "level/LevelManager.h"
#include "level/soldier/InputController.h"
#include "level/soldier/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"
#include "services/audio/AudioManager.h"
#include "services/tutorials/TutorialAnimator.h"
#include "services/tutorials/TutorialManager.h"

namespace hf::game {

namespace {
// Null when there is no PlayerController. The helpers below read that as not touching and not
// blocked, so the routines keep running without a soldier.
InputController* Input() {
    return PlayerController::instance ? PlayerController::instance->inputController : nullptr;
}
bool Touching() {
    InputController* input = Input();
    return input && input->isTapped;
}
bool InputBlocked() {
    InputController* input = Input();
    return input && input->blocked;
}
bool GameOver() {
    return LevelManager::instance && LevelManager::instance->gameOver;
}
// Skips a missing animator and one whose object is hidden, so the routines can call this without
// checking which parts of a tutorial are present or showing.
void Play(TutorialAnimator* anim, std::string_view state) {
    if (anim && anim->gameObject->activeInHierarchy()) anim->Play(state);
}
}  // namespace

void TutorialManager::DoTutorialOneRoutine() {
    // Set before the routine starts: TutorialOneRoutine waits only while this flag is true and
    // would otherwise go straight to its closing steps.
    tutOneOngoing = true;
    tutorialRoutine = StartRoutine(this, TutorialOneRoutine());
}

void TutorialManager::DoTutorialTwoRoutine() {
    tutTwoOngoing = true;
    tutorialRoutine = StartRoutine(this, TutorialTwoRoutine());
}

void TutorialManager::DoTutorialFiveRoutine() {
    tutorialRoutine = StartRoutine(this, TutorialFiveRoutine());
}

// Holds the lesson open until other code clears tutOneOngoing, then closes it and turns into the
// idle reminder.
Routine TutorialManager::TutorialOneRoutine() {
    LevelManager::instance->SetHoldText(false);
    while (tutOneOngoing) co_await NextFrame();
    Play(tutorialOneBubbleAnim, TutorialAnimator::kBubbleOut);
    if (tutorialOneFingerAnim) tutorialOneFingerAnim->gameObject->SetActive(false);
    // Gives the bubble a quarter of a second to leave before its whole group is hidden.
    co_await Seconds(0.25f);
    ToggleTutorialObject(0, false);
    ShowCanvas(false);
    // With true the reminder lives only while tutorial 1 is done. If tutorial 1 has not been shown
    // by now, the loop ends before its first wait.
    co_await IdleReminder(true);
}

Routine TutorialManager::TutorialTwoRoutine() {
    while (tutTwoOngoing) {
        if (Touching()) {
            AudioManager::instance->PlayNoTouchSFX();
            Play(tutorialTwoBubbleAnim, TutorialAnimator::kBubbleBounce);
            Play(tutorialTwoFingerAnim, TutorialAnimator::kFingerWithCrossIn);
            // Spaces the answers out while a finger stays down: a touch held for one second gets
            // about four sounds, not one per frame.
            co_await Seconds(0.25f);
        } else {
            co_await NextFrame();
        }
    }
    Play(tutorialTwoBubbleAnim, TutorialAnimator::kBubbleOut);
    co_await Seconds(0.25f);
    ToggleTutorialObject(1, false);
    ShowCanvas(false);
    // Lets the soldier take input again once the overlay is gone. The reminder that follows also
    // holds its hint back while input is blocked.
    if (InputController* input = Input()) input->blocked = false;
    co_await IdleReminder(false);
}

// Each pass waits one second and then checks for a touch. With none, the seventh check shows the
// hint; a touch seen at check 5 sets the count back to 0, so the hint comes at check 12 at the
// earliest.
Routine TutorialManager::IdleReminder(bool whileTutorialOneDone) {
    int idle = 0;
    const auto keepGoing = [this, whileTutorialOneDone] {
        if (GameOver()) return false;
        if (!whileTutorialOneDone) return true;
        return tutorialData.size() > 1 && tutorialData[1].Done() && !tutOneOngoing;
    };
    while (keepGoing()) {
        co_await Seconds(1.0f);
        ++idle;
        if (Touching()) {
            idle = 0;
        } else if (idle >= kIdleReminderSeconds) {
            // The count restarts even if the hint is held back below, so with input blocked the
            // next try comes seven checks later.
            idle = 0;
            if (!tutOneOngoing && !InputBlocked() && !Touching()) {
                ShowCanvas(true);
                ToggleTutorialObject(0, true);
                // The lesson's end put its finger away on its own; the group alone would come
                // back with the bubble and no finger.
                if (tutorialOneFingerAnim) tutorialOneFingerAnim->gameObject->SetActive(true);
                // The new routine owns the reminders from here; this loop ends with it.
                DoTutorialOneRoutine();
                co_return;
            }
        }
        co_await NextFrame();
    }
}

// The timed waits add up to 4.25 seconds (1.0, 2.75 and 0.5) before the emblem flies off. The
// flight takes another 0.5, and only then does the prestige panel change.
Routine TutorialManager::TutorialFiveRoutine() {
    if (tutorialFiveParticleGO) tutorialFiveParticleGO->SetActive(true);
    AudioManager::instance->PlayPrestigeTutorialSFX();
    Transform* emblem = tutorialFivePrestigeGO ? &tutorialFivePrestigeGO->transform : nullptr;
    if (emblem) emblem->SetLocalScale(Vec3(0));
    co_await Seconds(1.0f);

    if (emblem) {
        TutorialAnimator* header = tutorialFiveHeaderAnim;
        // The emblem overshoots to 1.1, dips to 0.9 and settles at 1.0, about 0.62 seconds in all,
        // well inside the 2.75 second wait below.
        DOScale(*emblem, 1.1f, 0.5f).SetLink(emblem->gameObject).OnComplete([emblem, header] {
            if (header) header->gameObject->SetActive(true);
            tween::NewSequence()
                .Append(DOScale(*emblem, 0.9f, 0.07f))
                .Append(DOScale(*emblem, 1.0f, 0.05f))
                .SetLink(emblem->gameObject);
        });
    }
    co_await Seconds(2.75f);

    Play(tutorialFiveHeaderAnim, TutorialAnimator::kBubbleOut);
    co_await Seconds(0.5f);

    if (tutorialBlackBG) tutorialBlackBG->SetActive(false);
    // Shared by each way this routine can end. It captures only the manager and none of the
    // routine's locals, because the flight's callback runs it after the coroutine body has
    // finished.
    const auto finish = [this] {
        AudioManager::instance->PlayPrestigeUnlockSFX();
        if (PrestigeUI* panel = PrestigeUI::instance) {
            panel->FlashBG();
            panel->SwapState(true);
        }
        if (UpgradeCanvas* u = UpgradeCanvas::instance; u && u->finishButton) {
            u->finishButton->SetInteractable(true);
        }
        ToggleTutorialObject(5, false);
        if (tutorialFiveHeaderAnim) tutorialFiveHeaderAnim->gameObject->SetActive(false);
    };
    if (!emblem) {
        finish();
        co_return;
    }
    DOScale(*emblem, 0.35f, 0.45f).SetLink(emblem->gameObject);
    ui::RectTransform* rect = emblem->gameObject->GetComponent<ui::RectTransform>();
    const ui::RectTransform* target =
        tutorialFiveTarget ? tutorialFiveTarget->gameObject->GetComponent<ui::RectTransform>()
                           : nullptr;
    Vec2 from, to;
    // Both points are taken before the anchors change. Anchoring at the bottom-left corner then
    // makes the anchored position count from the same origin that CanvasPoint measures from.
    if (rect && target && CanvasPoint(rect, from) && CanvasPoint(target, to)) {
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetAnchoredPosition(from);
        ui::DOAnchorPos(*rect, to, 0.5f).SetLink(emblem->gameObject).OnComplete(finish);
    } else {
        // Without a flight path the emblem still shrinks in place, and this wait matches the
        // flight's length so the ending comes at the same moment.
        co_await Seconds(0.5f);
        finish();
    }
}

}  // namespace hf::game
