/*
 * Passes the named events of an animation clip on to the character that plays it. OnAnimationEvent
 * picks a handler by name; the shooting handlers look at squadRef first and turn to enemyRef only
 * when there is none. A squad member marked playerControlled fires through PlayerController, any
 * other through its own methods. Two further events end an ability, one by sending the squad away
 * and one by moving the player back to cover.
 */
#include "combat/enemy/AnimEventReceiver.h"

#include "combat/abilities/AbilityManager.h"
#include "combat/enemy/Enemy.h"
#include "economy/Player.h"
#include "economy/weapons/WeaponObject.h"
#include "level/soldier/InputController.h"
#include "level/soldier/PlayerController.h"
#include "platform/anim/AnimationEvent.h"
#include "platform/anim/Animator.h"
#include "squad/SquadManager.h"
#include "squad/SquadMember.h"

namespace hf::game {

namespace {
constexpr float kDoubleShotGap = 0.1f;
// Upgrades above this leave the double shot locked.
constexpr std::int32_t kDoubleShotLocked = 10;
}  // namespace

// Names must match exactly, including the underscore in Finish_Ability; an event with another name
// is ignored without a message.
void AnimEventReceiver::OnAnimationEvent(const AnimationEvent& event) {
    const std::string_view n = event.name;
    if (n == "PreShootEvent") {
        PreShootEvent();
    } else if (n == "BulletEvent") {
        BulletEvent();
    } else if (n == "DualBulletEvent") {
        DualBulletEvent();
    } else if (n == "OnEndShootEvent") {
        OnEndShootEvent();
    } else if (n == "SquadAbilityEvent") {
        SquadAbilityEvent();
    } else if (n == "ParticleOn") {
        ParticleOn();
    } else if (n == "ParticleStart") {
        ParticleStart();
    } else if (n == "ParticleOff") {
        ParticleOff();
    } else if (n == "FinishSquadAbility") {
        FinishSquadAbility();
    } else if (n == "WeaponSwapIn") {
        WeaponSwapIn();
    } else if (n == "WeaponSwapOut") {
        WeaponSwapOut();
    } else if (n == "Finish_Ability") {
        Finish_Ability();
    }
}

void AnimEventReceiver::PreShootEvent() {
    if (!squadRef || !squadRef->playerControlled) return;
    if (squadRef->equippedWeapon && squadRef->equippedWeapon->weaponAnim) {
        squadRef->TriggerWeaponAnim("SHOOT");
    }
}

void AnimEventReceiver::BulletEvent() {
    if (squadRef) {
        if (!squadRef->playerControlled) {
            squadRef->Shoot();
            return;
        }
        PlayerController* pc = PlayerController::instance;
        if (!pc) return;
        // A missing Player gives 11, which is above the limit of 10 and so counts as locked.
        const std::int32_t n = Player::instance ? Player::instance->doubleShotUpgrade : 11;
        // With n = 3, three events fire one shot each and raise the counter to 3; the fourth fires
        // twice and resets it. With n = 0 every event fires twice.
        if (n <= kDoubleShotLocked && playerDoubleShotCounter >= n) {
            playerDoubleShotCounter = 0;
            pc->Shoot();
            // At most one second shot is pending, so a new double shot replaces one still waiting.
            secondShot_.Stop();
            secondShot_ = StartRoutine(this, SecondShot());
            return;
        }
        if (n <= kDoubleShotLocked) ++playerDoubleShotCounter;
        pc->Shoot();
        return;
    }
    if (enemyRef) enemyRef->Shoot();
}

Routine AnimEventReceiver::SecondShot() {
    co_await Seconds(kDoubleShotGap);
    // The controller is looked up again because it may have gone during the wait.
    if (PlayerController::instance) PlayerController::instance->Shoot();
}

void AnimEventReceiver::DualBulletEvent() {
    if (squadRef) {
        // The members' shooting clip serves one gun and two alike; a single gun has no second
        // shot to fire.
        if (!squadRef->equippedOffHandWeapon) return;
        if (squadRef->playerControlled) {
            if (PlayerController::instance) PlayerController::instance->DualShoot();
        } else {
            squadRef->DualShoot();
        }
        return;
    }
    // For an enemy this is an ordinary shot, and it counts towards the reload like any other.
    if (enemyRef) enemyRef->Shoot();
}

void AnimEventReceiver::OnEndShootEvent() {
    if (squadRef) return;
    // Enemy::Shoot clears this flag with each shot and sets it itself when a reload cuts the clip
    // short; this event covers a clip that plays to its end.
    if (enemyRef) enemyRef->isEndShoot = true;
}

void AnimEventReceiver::SquadAbilityEvent() {
    if (squadRef) squadRef->SquadAbilityEvent();
}

void AnimEventReceiver::FinishSquadAbility() {
    if (!squadRef) return;
    squadRef->ResetOneCast();
    // While the flag stays set, Rocket::Boom deals no damage, so the next barrage would hit no
    // one.
    if (AbilityManager::instance) AbilityManager::instance->rocketed = false;
    if (SquadManager* sm = SquadManager::instance) {
        sm->StopAssistRoutine();
        sm->DespawnSquad();
        sm->EnableSquadButtons();
    }
}

void AnimEventReceiver::WeaponSwapIn() {
    if (squadRef) squadRef->SwapToOriGun();
}

void AnimEventReceiver::WeaponSwapOut() {
    if (squadRef) squadRef->SwapBackToPlayerGun();
}

void AnimEventReceiver::Finish_Ability() {
    if (!squadRef) return;
    squadRef->ResetOneCast();
    PlayerController* pc = PlayerController::instance;
    if (!pc) return;
    // Unblocking input, resetting cover, enabling the buttons and clearing the barrage flag are
    // left to this callback, not done at the event itself. It holds a plain pointer to the
    // controller, which must still exist when it runs.
    pc->MoveToHideSpot([pc] {
        if (pc->inputController) pc->inputController->blocked = false;
        pc->ResetCover();
        if (SquadManager::instance) SquadManager::instance->EnableSquadButtons();
        if (AbilityManager::instance) AbilityManager::instance->rocketed = false;
    });
}

}  // namespace hf::game
