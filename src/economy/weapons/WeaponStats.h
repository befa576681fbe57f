#pragma once
// The numbers combat reads for the soldier's weapon. They are economy state, not screen state:
// the wallet recomputes them whenever a weapon is equipped or upgraded or an upgrade changes a
// multiplier, and shots, bullet time and abilities read the record; the upgrade screen shows the
// same formula on its cards. Without an upgrade screen the game still deals its damage.
#include <cstdint>

namespace hf::game {

struct WeaponData;

struct WeaponStats {
    // One shot of the equipped weapon, the weapon-damage upgrade included.
    float damage = 0;
    // Chance in 0..1 that a shot of the soldier's deals double.
    float critChance = 0;
};

// A weapon's damage per shot at upgrade level `count` with the wallet's damage multiplier.
float WeaponDamageAt(const WeaponData& data, std::int32_t count, float damageMultiplier);

}  // namespace hf::game
