#pragma once
// The one rule by which anything hurts an enemy, and the events that tell the rest of the game.
//
// We keep the state change apart from what the player sees and hears: a hit alerts the enemy,
// lowers its health (a killing hit runs its death) and raises `onEnemyHit`; numbers, markers,
// health bars and sounds subscribe to the events, each in its own file under combat/feedback.
// A new effect is then one subscriber, not an edit to every source of damage.
#include <cstdint>

#include "platform/core/Event.h"
#include "platform/core/Math.h"

namespace hf::game {

class Enemy;
class PlayerController;

// Who dealt a hit; feedback chooses by it (only the soldier's own shots get a marker, a blast
// shows no number).
enum class HitSource : std::uint8_t { Soldier, Squad, Grenade, Rocket, Sniper, Blast };

struct Hit {
    float damage = 0;
    HitSource source = HitSource::Soldier;
    bool critical = false;
};

// A charge going off where it stands: a grenade, a rocket or a fused explosion. Raised once per
// blast, after its hits, so that what it shows (fire, smoke, a shaking view) follows the damage.
struct Detonation {
    Vec3 position{0, 0, 0};
    float radius = 0;  // of the blast's reach, metres: bigger blasts look and feel bigger
    HitSource source = HitSource::Blast;
};

// What combat tells everyone else. One per engine, so every scene, tool and test has it.
struct CombatEvents {
    // After the health went down: the enemy's health is the one after the hit, and a killing
    // hit has already run the death (health bar returned, `isDead` set).
    Event<Enemy&, const Hit&> onEnemyHit;
    // An enemy died of its wounds (not a phase-out), raised from its death.
    Event<Enemy&> onEnemyKilled;
    // An enemy's shot or a blast lands on the soldier and takes `damage` health: raised as it
    // lands, before the health goes down (and with it perhaps the soldier), so that what it
    // shows comes before what his fall sets off.
    Event<PlayerController&, std::int32_t> onSoldierHit;
    // A blast went off, whether or not it reached anyone.
    Event<const Detonation&> onBlast;

    static CombatEvents& Of();
};

// Alerts `enemy`, takes the hit's damage from its health and raises `onEnemyHit`. What decides
// whether a source may hit at all (a level that is over, a dodge) stays with the source.
void ApplyHit(Enemy& enemy, const Hit& hit);
// Raises `onSoldierHit` and takes `damage` from the soldier's health. A dodge is the source's.
void HitSoldier(PlayerController& soldier, std::int32_t damage);

}  // namespace hf::game
