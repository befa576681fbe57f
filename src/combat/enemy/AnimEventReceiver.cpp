#include "combat/enemy/AnimEventReceiver.h"

#include "combat/enemy/Enemy.h"
#include "economy/Player.h"
#include "economy/weapons/WeaponObject.h"
#include "level/player/PlayerController.h"
#include "platform/anim/AnimationEvent.h"
#include "platform/anim/Animator.h"
#include "squad/SquadMember.h"

namespace hf::game {

namespace {
constexpr float kDoubleShotGap = 0.1f;
// Upgrades above this leave the double shot locked.
constexpr std::int32_t kDoubleShotLocked = 10;
}  // namespace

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
        const std::int32_t n = Player::instance ? Player::instance->doubleShotUpgrade : 11;
        if (n <= kDoubleShotLocked && playerDoubleShotCounter >= n) {
            playerDoubleShotCounter = 0;
            pc->Shoot();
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
    if (PlayerController::instance) PlayerController::instance->Shoot();
}

void AnimEventReceiver::DualBulletEvent() {
    if (squadRef) {
        if (squadRef->playerControlled) {
            if (PlayerController::instance) PlayerController::instance->DualShoot();
        } else {
            squadRef->DualShoot();
        }
        return;
    }
    if (enemyRef) enemyRef->Shoot();
}

void AnimEventReceiver::OnEndShootEvent() {
    if (squadRef) return;
    if (enemyRef) enemyRef->isEndShoot = true;
}

void AnimEventReceiver::SquadAbilityEvent() {
    // Releases the member's ability once abilities exist.
}

void AnimEventReceiver::FinishSquadAbility() {
    if (!squadRef) return;
    squadRef->ResetOneCast();
    // The ability manager's rocket flag and the squad manager's despawn and buttons are reset
    // here once abilities and call buttons exist.
}

void AnimEventReceiver::WeaponSwapIn() {
    // The member takes its own gun for its assist once abilities exist.
}

void AnimEventReceiver::WeaponSwapOut() {
    // The member takes the player's equipped gun back once abilities exist.
}

void AnimEventReceiver::Finish_Ability() {
    if (!squadRef) return;
    squadRef->ResetOneCast();
    // The soldier goes back to cover and input opens again here once abilities exist.
}

}  // namespace hf::game
