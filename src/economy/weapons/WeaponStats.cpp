/*
 * Works out damage that grows by a fixed amount per level: 10 base, 2 per level, level 5 and a
 * wallet multiplier of 1.5 give (10 + 10) * 1.5 = 30.
 */
#include "economy/weapons/WeaponStats.h"

#include "economy/GameData.h"

namespace hf::game {

float WeaponDamageAt(const WeaponData& data, std::int32_t count, float damageMultiplier) {
    const float perLevel = data.damageMultiplier * static_cast<float>(count);
    const float base = data.damage + perLevel;
    return base * damageMultiplier;
}

}  // namespace hf::game
