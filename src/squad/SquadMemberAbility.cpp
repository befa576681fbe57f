// The squad member's assist and ability: the call-in, the soldier's own cast, and what each
// ability fires when the body animation reaches its ability moment.
#include "squad/SquadMember.h"

#include "combat/abilities/AbilityManager.h"
#include "combat/abilities/Rocket.h"
#include "combat/enemy/Enemy.h"
#include "combat/enemy/EnemyManager.h"
#include "combat/projectiles/Bullet.h"
#include "combat/projectiles/BulletManager.h"
#include "economy/Player.h"
#include "economy/UpgradeClasses.h"
#include "economy/weapons/WeaponManager.h"
#include "economy/weapons/WeaponObject.h"
#include "level/soldier/InputController.h"
#include "level/soldier/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "services/audio/AudioManager.h"
#include "squad/SquadManager.h"

namespace hf::game {
namespace {

constexpr const char* kTag = "squad";
constexpr int kSprayBullets = 8;
constexpr float kSprayGap = 0.05f;
constexpr int kSfxGrenadeThrow = 7;
constexpr int kSfxSprayBullet = 8;
constexpr int kSfxBarrageEnd = 12;

// Null when there is no enemy manager or no active enemy, so callers test the result before using
// it.
Enemy* FirstEnemy() {
    const EnemyManager* em = EnemyManager::instance;
    return em ? em->GetActiveEnemy(0) : nullptr;
}

// Where to face: the zero vector turns the member back to its parent's facing.
Vec3 HitboxOrZero(const Enemy* e) {
    if (!e) return Vec3{0, 0, 0};
    // The hitbox is preferred as the aim point; an enemy without one is aimed at by its own
    // transform position.
    return e->hitbox ? e->hitbox->position() : e->transform->position();
}

void PlayGun(int id) {
    if (AudioManager::instance) AudioManager::instance->PlayGunSFX(id);
}

}  // namespace

// Restarting is allowed: the old routine is stopped first and the timer goes back to zero.
// `assisting` has to be true before the routine reaches its loop, or the assist would end without
// lasting its duration.
void SquadMember::Assist() {
    assistRoutine.Stop();
    assistRoutine = {};
    assistTimeCountdown = 0;
    assisting = true;
    assistRoutine = StartRoutine(this, AssistRoutine());
    if (SquadManager* sm = SquadManager::instance) {
        sm->assistRoutine = assistRoutine;
        sm->currentAssistingMember = this;
    }
}

// Runs the whole stay of a called-in member: face the enemy, play the animation, wait, clean up.
// Despite its name, assistTimeCountdown counts up. Clearing `assisting` from elsewhere ends the
// wait early through the same clean-up.
Routine SquadMember::AssistRoutine() {
    const Enemy* e = FirstEnemy();
    RotateTowards(e ? e->transform->position() : Vec3{0, 0, 0});
    TriggerSquadAnimation();
    while (assisting) {
        assistTimeCountdown += Time::deltaTime();
        // Strictly greater: with a duration of 5 and frames of 0.5 s, the tenth frame reaches 5.0
        // and goes on, and the eleventh reaches 5.5 and clears the flag. The clean-up then follows
        // one frame later, after the await.
        if (assistTimeCountdown > assistDuration) assisting = false;
        co_await NextFrame();
    }
    SquadManager* sm = SquadManager::instance;
    if (ropeGOOne) ropeGOOne->SetActive(false);
    if (ropeGOTwo) ropeGOTwo->SetActive(false);
    // A held member stays active and remains the manager's current assisting member; only the
    // ropes go and the buttons come back.
    if (!hold) {
        // Another member may have become the current one meanwhile, and its entry must not be
        // wiped by this one leaving.
        if (sm && sm->currentAssistingMember == this) {
            sm->currentAssistingMember = nullptr;
            sm->assistRoutine = {};
        }
        if (sm) sm->EnableSquadButtons();
        // Last: switching the member off ends this routine.
        gameObject->SetActive(false);
        co_return;
    }
    if (sm) sm->EnableSquadButtons();
}

// Only starts the cast; the ability itself fires from SquadAbilityEvent. The callback given to the
// move is empty, so the turn and the animation trigger do not wait for the soldier to arrive.
// Input is still blocked when this returns.
void SquadMember::CastAbility() {
    PlayerController* pc = PlayerController::instance;
    if (pc && pc->inputController) pc->inputController->blocked = true;
    if (pc) pc->MoveToShootingSpot([] {});
    RotateTowards(HitboxOrZero(FirstEnemy()));
    TriggerPlayerAnimation();
}

void SquadMember::SquadAbilityEvent() {
    if (oneCast) {
        Log::Info(kTag, "returned");
        return;
    }
    // Set before the ability is chosen, so a cast that finds no target is spent too. ResetOneCast
    // has to run before the next one can fire.
    oneCast = true;
    AbilityManager* am = AbilityManager::instance;
    switch (abilityType) {
        case AbilityType::Grenade: {
            PlayGun(kSfxGrenadeThrow);
            const Enemy* e = FirstEnemy();
            if (!am || !e || !equippedWeapon || !equippedWeapon->gunPoint) {
                Log::Info(kTag, gameObject->name + ": no target for the grenade");
                break;
            }
            am->SpawnGrenade(equippedWeapon->gunPoint->position(), HitboxOrZero(e));
            break;
        }
        case AbilityType::LaserBeam:
            // The beam, its sound and its hit come from the sniper's clip events.
            RotateTowards(HitboxOrZero(FirstEnemy()));
            break;
        case AbilityType::Spray:
            // Spray and barrage share abilityRoutine, so starting either one cuts off whichever is
            // still running.
            abilityRoutine.Stop();
            abilityRoutine = StartRoutine(this, SprayTask());
            break;
        case AbilityType::Barrage: {
            if (!am) break;
            // Worked out once per cast: every rocket of the barrage carries this same damage, even
            // if the percentage changes while they are leaving.
            const float dmg =
                am->AbilityDamage<WeaponDiscountClass>(am->rocketExplosionDamagePercentage);
            abilityRoutine.Stop();
            abilityRoutine = StartRoutine(this, ShootRocket(dmg));
            break;
        }
        case AbilityType::Main:
            break;
    }
}

// Eight bullets with 0.05 s after each take about 0.4 s. The target and the gun are looked up
// again for each bullet, so when the first enemy falls the rest go to the next one, and the spray
// ends early when none is left.
Routine SquadMember::SprayTask() {
    for (int count = 0; count < kSprayBullets; ++count) {
        Enemy* e = FirstEnemy();
        BulletManager* bm = BulletManager::instance;
        if (!e || !e->hitbox || !bm || !equippedWeapon || !equippedWeapon->gunPoint) co_return;
        RotateTowards(e->hitbox->position());
        Transform* gun = equippedWeapon->gunPoint;
        const Vec3 to = e->hitbox->position() - gun->position();
        const float len = glm::length(to);
        // With the gun point practically on the hitbox, dividing by the length would give a
        // useless direction, so the bullet leaves along the gun's forward instead.
        const Vec3 dir = len > 1e-5f ? to / len : gun->forward();
        bm->SpawnMuzzle(equippedWeapon->muzzleType, gun);
        if (Bullet* b = bm->SpawnBullet(equippedWeapon->bulletType, gun, e->hitbox, dir)) {
            b->decalType = static_cast<std::int32_t>(equippedWeapon->decalType);
            b->shotBy = gameObject->tag;
            if (b->thisCollider) b->thisCollider->SetEnabled(true);
        }
        PlayGun(kSfxSprayBullet);
        co_await Seconds(kSprayGap);
    }
}

Quat SquadMember::RocketRotation(const Quat& rotation, std::int32_t count, float spread,
                                 std::int32_t n) {
    // The minus applies before the division, which truncates towards zero: a count of 5 and a
    // count of 4 both give -2. With a spread of 10 the starting roll about forward is then -20
    // degrees.
    const std::int32_t k = -count / 2;
    const Vec3 forward = rotation * math::kForward;
    const Vec3 up = rotation * math::kUp;
    Quat q = math::AngleAxis(spread * static_cast<float>(k), forward) * rotation;
    // Multiplied on the right, so these two turns are about the rocket's own axes, after the roll.
    q = q * math::AngleAxis(-45, Vec3{0, 1, 0}) * math::AngleAxis(30, Vec3{1, 0, 0});
    const Quat d = math::AngleAxis(spread, up);
    // Multiplied on the left, so each step turns about the member's up axis: with a spread of 10,
    // rocket 3 is turned 30 degrees from rocket 0.
    for (std::int32_t i = 0; i < n; ++i) q = d * q;
    return q;
}

Routine SquadMember::ShootRocket(float finalDmg) {
    AbilityManager* am = AbilityManager::instance;
    // Without a manager the count is 0, which keeps the loop from ever using the null pointer.
    const std::int32_t count = am ? am->amountOfRocketToBeShot : 0;
    const float spread = am ? am->rocketSpreadSize : 0;
    // Taken once, so a member that turns during the barrage does not bend the fan.
    const Quat start = transform->rotation();
    for (std::int32_t c = 0; c < count; ++c) {
        // Checked every frame because the weapon can change between rockets. Losing it ends the
        // fan, but the closing sound still plays.
        if (!equippedWeapon || !equippedWeapon->gunPoint) break;
        const Quat q = RocketRotation(start, count, spread, c);
        if (Rocket* r = am->SpawnRocket(equippedWeapon->gunPoint->position(), q, finalDmg,
                                        q * math::kForward)) {
            r->impactSfxId = 0;
        }
        co_await NextFrame();
    }
    PlayGun(kSfxBarrageEnd);
}

void SquadMember::SwapToOriGun() {
    WeaponManager* wm = WeaponManager::instance;
    if (!wm) return;
    // The pose layer is switched along with the gun, since ActiveAnimLayer silences the layers of
    // other weapons.
    wm->EquipWeapon(originalWeaponIndex, this);
    ActiveAnimLayer(wm->GetWeaponWithId(originalWeaponIndex));
}

void SquadMember::SwapBackToPlayerGun() {
    WeaponManager* wm = WeaponManager::instance;
    const Player* player = Player::instance;
    if (!wm || !player) return;
    // The index is read at the moment of the swap, so the member gets the gun the player has
    // equipped now, not the one held when the ability began.
    wm->EquipWeapon(player->equippedWeaponIndex, this);
    ActiveAnimLayer(wm->GetWeaponWithId(player->equippedWeaponIndex));
}

}  // namespace hf::game
