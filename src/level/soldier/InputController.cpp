/*
 * Merges pointer and keys into one hold and passes on only the first press and the last release.
 * Press starts HoldLoop, which keeps sending the soldier to his shooting point; PointerUpFunc
 * stops it and sends him back to cover. The blocked flag gates both, and PlayerController writes
 * it as well, so the loop checks it on every round.
 */
#include "level/soldier/InputController.h"

#include "level/soldier/GameCamera.h"
#include "level/soldier/PlayerController.h"
#include "level/soldier/SoldierLinks.h"
#include "lifecycle/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiScripting.h"

namespace hf::game {

namespace {
GameCamera* MainCamera() {
    return GameManager::instance ? GameManager::instance->gameCam : nullptr;
}

bool KeyHolds() {
    return Input::GetKey(KeyCode::Space) || Input::GetKey(KeyCode::GamepadA);
}
}  // namespace

void InputController::Awake() {
    if (auto* area = gameObject->GetComponent<ui::RectTransform>())
        ui::UiScripting::SetPlayArea(area);
}

void InputController::OnDisable() {
    // A hidden surface gets no release; it must not leave a source counted as holding.
    pointerHeld_ = false;
    // With this cleared, a key still down when the surface is enabled again counts as a fresh
    // press on the next Update.
    keyHeld_ = false;
}

void InputController::OnDestroy() {
    if (ui::UiScripting::playArea() &&
        ui::UiScripting::playArea() == gameObject->GetComponent<ui::RectTransform>()) {
        ui::UiScripting::SetPlayArea(nullptr);
    }
}

void InputController::Update() {
    const bool keys = KeyHolds();
    // Keys are polled, so only a change of state may act; otherwise a held key would press again
    // every frame.
    if (keys == keyHeld_) return;
    keyHeld_ = keys;
    // The pointer already holds the surface, so the key change is remembered but causes neither a
    // press nor a release.
    if (pointerHeld_) return;
    if (keys) {
        Press();
    } else {
        PointerUpFunc();
    }
}

void InputController::OnPointerDown(PointerEventData& /*data*/) {
    // Read before the pointer flag is set, or it would always be true and no press would get
    // through.
    const bool wasHeld = pointerHeld_ || keyHeld_;
    pointerHeld_ = true;
    if (!wasHeld) Press();
}

void InputController::OnPointerUp(PointerEventData& /*data*/) {
    pointerHeld_ = false;
    if (!keyHeld_) PointerUpFunc();
}

void InputController::Press() {
    isTapped = true;
    if (blocked) return;
    soldier::HideHoldText();
    // Ends any earlier loop so that two never drive the soldier at once.
    pointerDownRoutine.Stop();
    pointerDownRoutine = StartRoutine(this, HoldLoop());
    soldier::ResetCeaseFire();
}

Routine InputController::HoldLoop() {
    if (!soldier::EnemiesOpenedFire() && soldier::AlertAllOnFirstShot())
        soldier::AlertActiveEnemies();
    if (GameCamera* cam = MainCamera()) cam->FocusCamera(true, soldier::FirstEnemyHitbox());
    while (true) {
        // Code that only sets blocked does not stop the routine; the loop notices here, up to one
        // shotInterval later.
        if (!isTapped || blocked) {
            isTapped = false;
            co_return;
        }
        // Repeated each round: the move is restarted from wherever he stands, and each completed
        // move triggers the shooting animation again.
        if (PlayerController* soldierBody = PlayerController::instance) {
            soldierBody->PositionTransition(true);
            soldierBody->SetHitboxEnabled(true);
        }
        if (shotInterval > 0) {
            co_await Seconds(shotInterval);
        } else {
            co_await NextFrame();  // a zero period would never yield
        }
    }
}

void InputController::PointerUpFunc() {
    isTapped = false;
    // While blocked, a release only clears isTapped; the soldier and the camera stay where they
    // are.
    if (blocked) return;
    pointerDownRoutine.Stop();
    if (PlayerController* soldierBody = PlayerController::instance) {
        soldierBody->SetHitboxEnabled(false);
        soldierBody->PositionTransition(false);
    }
    if (GameCamera* cam = MainCamera()) cam->FocusCamera(false, nullptr);
}

// Ends the hold without sending the soldier back or releasing the camera's focus. The pointer is
// forgotten, so it must press again after AllowInteraction.
void InputController::KillInteraction() {
    blocked = true;
    isTapped = false;
    pointerHeld_ = false;
    keyHeld_ = KeyHolds();  // a key still down must be let go before it holds again
    pointerDownRoutine.Stop();
    if (PlayerController* soldierBody = PlayerController::instance) {
        soldierBody->countUntilLastHit = 0;
        soldierBody->SetHitboxEnabled(false);
    }
}

void InputController::AllowInteraction() {
    blocked = false;
    if (PlayerController::instance) PlayerController::instance->countUntilLastHit = 0;
}

}  // namespace hf::game
