// The enemy's part in the first level's guided tutorial, through the tutorial manager.
#include "combat/enemy/EnemyLinks.h"
#include "economy/Player.h"
#include "level/LevelManager.h"
#include "level/LevelManagerConnector.h"
#include "level/soldier/GameCamera.h"
#include "level/soldier/InputController.h"
#include "level/soldier/PlayerController.h"
#include "lifecycle/GameManager.h"
#include "services/tutorials/TutorialManager.h"

namespace hf::game::enemy_links {

// False when there is no level manager. The challenge check is separate because `currentLevel`
// alone does not tell the two apart.
bool FirstLevelOutsideChallenges() {
    return LevelManager::instance && LevelManager::instance->currentLevel == 0 &&
           !InChallengeLevel();
}

// Reads the health threshold of the first enemy in the first step of the first level set. Each
// container is tested before its `front()`, which is undefined on an empty vector; a gap gives 0.
float FirstEnemyPhaseRequirement() {
    const LevelManager* lm = LevelManager::instance;
    if (!lm || !lm->connector || lm->connector->levelSetData.empty()) return 0;
    const auto& sequence = lm->connector->levelSetData.front().sequence;
    if (sequence.empty() || sequence.front().enemies.empty()) return 0;
    return sequence.front().enemies.front().nextPhaseEnemyHealthReq;
}

// Without a tutorial manager this and TutorialTwoDone answer true while TutorialTwoOngoing answers
// false, so callers see a tutorial that is over.
bool TutorialTwoPrepped() {
    return !TutorialManager::instance || TutorialManager::instance->tutTwoPrepped;
}

void PrepareTutorialTwo() {
    if (TutorialManager::instance) TutorialManager::instance->tutTwoPrepped = true;
}

bool TutorialTwoDone() {
    return !TutorialManager::instance || TutorialManager::instance->IsDone(1);
}

// Leaves before blocking input when there is no tutorial manager. The player and camera steps are
// each optional.
void StartTutorialTwo() {
    TutorialManager* t = TutorialManager::instance;
    if (!t) return;
    if (PlayerController* pc = PlayerController::instance) {
        if (pc->inputController) pc->inputController->blocked = true;
        pc->PositionTransition(false);
    }
    if (GameManager::instance && GameManager::instance->gameCam) {
        GameManager::instance->gameCam->FocusCamera(false, nullptr);
    }
    t->DoTutorial(1);
    t->DoTutorialTwoRoutine();
}

bool TutorialTwoOngoing() {
    return TutorialManager::instance && TutorialManager::instance->tutTwoOngoing;
}

// Clears the flag only; the input block set by StartTutorialTwo is not lifted here.
void EndTutorialTwo() {
    if (TutorialManager::instance) TutorialManager::instance->tutTwoOngoing = false;
}

}  // namespace hf::game::enemy_links
