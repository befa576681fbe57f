#pragma once
// Kinds shared by everything that fires, shows or receives a projectile. The fields that hold
// them are plain ints (content files give numbers), so the enumerations only name the values.
#include <cstdint>

namespace hf::game {

enum class TrajectoryStyle : std::int32_t { Straight = 0, Arc = 1 };

enum class BulletType : std::int32_t {
    Bullet_0 = 0,
    Bullet_1,
    Bullet_2,
    Bullet_3,
    Bullet_4,
    Bullet_5,
    Bullet_6,
    Bullet_7,
    Bullet_8,
    Bullet_9,
    Bullet_10,
    Bullet_11,
};

enum class MuzzleType : std::int32_t {
    None = -1,
    Muzzle_0 = 0,
    Muzzle_1,
    Muzzle_2,
    Muzzle_3,
    Muzzle_4,
    Muzzle_5,
    Muzzle_6,
    Muzzle_7,
    Muzzle_8,
};

enum class DecalType : std::int32_t {
    None = -1,
    Decal_0 = 0,
    Decal_1,
    Decal_2,
    Decal_3,
    Decal_4,
    Decal_5,
    Decal_6,
    Decal_7,
    Decal_8,
    Decal_9,
    Decal_10,
};

// The authored bullet kinds of this game (positions in BulletManager::allBullet by their type).
namespace bullet_kind {
inline constexpr std::int32_t kPlayer = 0;        // bullet_player
inline constexpr std::int32_t kBossShell = 1;     // boss_shell
inline constexpr std::int32_t kArc = 2;           // bullet_arc
inline constexpr std::int32_t kDestructible = 3;  // bullet_destructible
inline constexpr std::int32_t kRocket = 4;        // rocket
inline constexpr std::int32_t kGrenade = 5;       // grenade
}  // namespace bullet_kind

// Explosion kinds matched by Explosion::type; an arcing bullet always lands with kind 0.
namespace explosion_kind {
inline constexpr std::int32_t kDefault = 0;
}  // namespace explosion_kind

inline constexpr const char* SHOT_BY_PLAYER = "Player";
inline constexpr const char* SHOT_BY_SQUAD = "Squad";
inline constexpr const char* SHOT_BY_ENEMY = "Enemy";

}  // namespace hf::game
