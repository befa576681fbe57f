/*
 * Turns two events of the soldier, arriving in cover and changing position, into tutorial steps.
 * The handlers keep no progress of their own: what is done, prepared or running is read from and
 * written to the tutorial manager.
 */
#include "services/tutorials/SoldierTutorials.h"

#include "economy/Player.h"
#include "economy/UpgradeCanvas.h"
#include "level/LevelManager.h"
#include "level/soldier/InputController.h"
#include "level/soldier/PlayerController.h"
#include "platform/core/GameObject.h"
#include "services/tutorials/TutorialManager.h"

namespace hf::game {

// It sits on the soldier's object, so its lessons end with him.
void SoldierTutorials::Awake() {
    soldier_ = gameObject->GetComponent<PlayerController>();
    // Without a PlayerController nothing is subscribed, so the handlers can use soldier_
    // unchecked.
    if (!soldier_) return;
    inCover_ = soldier_->onInCover.Subscribe(this, &SoldierTutorials::OnInCover);
    positionTransition_ =
        soldier_->onPositionTransition.Subscribe(this, &SoldierTutorials::OnPositionTransition);
}

// The tutorial manager is absent in scenes built without the tutorial canvas (tools, tests).
void SoldierTutorials::OnInCover() {
    TutorialManager* t = TutorialManager::instance;
    if (!t) return;
    if (!t->IsDone(0)) {
        t->DoTutorial(0);
        t->DoTutorialOneRoutine();
    }
    StartSquadLesson();
}

void SoldierTutorials::OnPositionTransition(bool shooting) {
    if (!shooting) return;
    if (TutorialManager* t = TutorialManager::instance) t->tutOneOngoing = false;
}

void SoldierTutorials::StartSquadLesson() {
    TutorialManager* tutorials = TutorialManager::instance;
    const bool upgradesShown = UpgradeCanvas::instance && UpgradeCanvas::instance->IsShown();
    if (upgradesShown || !Player::instance || Player::instance->PrestigeCount() <= 0 ||
        tutorials->IsDone(6) || !tutorials->tutSixPrepped) {
        return;
    }
    // The preparation is used up here, so one call of OnSquadButtonShown() starts the lesson at
    // most once.
    tutorials->tutSixPrepped = false;
    tutorials->tutSixOngoing = true;
    // Input stays blocked until TutorialManager::OnSquadButtonPressed() lifts it.
    if (soldier_->inputController) soldier_->inputController->blocked = true;
    LevelManager* level = LevelManager::instance;
    level->SetHoldText(false);
    // The manager keeps this action and runs it when the tutorial button is pressed.
    tutorials->DoTutorial(6, {}, [level] { level->SetHoldText(true); });
}

}  // namespace hf::game
