/*
 * Polls the keyboard every frame and turns key presses into calls on the wallet, the soldier, the
 * upgrade screen, the save and the squad, then adjusts the time scale. Developer mode is tested
 * once in Update, so the two Apply methods do not check it themselves. A and S are read by both: a
 * press changes the gems once, and holding the key also shifts the time scale.
 */
#include "services/devtools/DeveloperShortcuts.h"

#include "economy/Player.h"
#include "economy/UpgradeCanvas.h"
#include "level/soldier/PlayerController.h"
#include "lifecycle/DataManager.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "services/devtools/DeveloperFunctionController.h"
#include "squad/SquadManager.h"

namespace hf::game {

namespace {
constexpr float kMultiplierStep = 0.2f;
}

void DeveloperShortcuts::Update() {
    if (!DeveloperFunctionController::DeveloperMode()) return;
    ApplyPlayerShortcuts();
    ApplyTimeShortcuts();
}

// Each shortcut acts on the frame its key goes down, so holding it does not repeat. The target
// objects are tested first, as they may be absent when a key is pressed.
void DeveloperShortcuts::ApplyPlayerShortcuts() {
    Player* p = Player::instance;
    if (p) {
        if (Input::GetKeyDown(KeyCode::Z)) p->AddGold(200000000);
        if (Input::GetKeyDown(KeyCode::X)) p->UseGold(1000.6f);
        if (Input::GetKeyDown(KeyCode::A)) p->AddGem(1000);
        if (Input::GetKeyDown(KeyCode::S)) p->UseGem(1);
    }
    if (Input::GetKeyDown(KeyCode::P) && PlayerController::instance) {
        PlayerController::instance->Health(0);
    }
    if (Input::GetKeyDown(KeyCode::O) && UpgradeCanvas::instance) {
        UpgradeCanvas::instance->ShowUpgrades(false);
    }
    if (Input::GetKeyDown(KeyCode::L) && DataManager::instance) DataManager::instance->DeleteSave();
    if (p) {
        if (Input::GetKeyDown(KeyCode::Q)) p->IncreaseGoldDropMultiplier(kMultiplierStep);
        if (Input::GetKeyDown(KeyCode::W)) p->DecreaseGoldDropMultiplier(kMultiplierStep);
        if (Input::GetKeyDown(KeyCode::E)) p->IncreaseOfflineIncomeMultiplier(kMultiplierStep);
        if (Input::GetKeyDown(KeyCode::R)) p->DereaseOfflineIncomeMultiplier(kMultiplierStep);
    }
    if (Input::GetKeyDown(KeyCode::K) && SquadManager::instance) {
        SquadManager::instance->ResetSquadButtons();
    }
}

void DeveloperShortcuts::ApplyTimeShortcuts() {
    // Time::SetTimeScale keeps the scale at 0 or above.
    if (Input::GetKey(KeyCode::A)) Time::SetTimeScale(Time::timeScale() - difference);
    // Reads the scale again after the A step, so holding both keys cancels out, except near 0:
    // 0.005 drops to 0 and then rises to 0.01.
    if (Input::GetKey(KeyCode::S)) Time::SetTimeScale(Time::timeScale() + difference);
    // Tested last, so D wins over A and S held in the same frame.
    if (Input::GetKey(KeyCode::D)) Time::SetTimeScale(1);
}

}  // namespace hf::game
