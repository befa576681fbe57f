#pragma once
// The numbers of every bullet kind and pooled effect (assets/projectiles.json): how fast, how
// hard, how big and which colour. The builders beside this file turn them into templates.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Math.h"

namespace hf::game {

struct ParticleLook {
    float duration = 0.1f;
    float startLifetime = 0.3f;
    float startSpeed = 2;
    float startSize = 0.2f;
    Color startColor = Color::White();
    float gravityModifier = 0;
    std::int32_t burstCount = 10;
    float rateOverTime = 0;
    float coneAngle = 30;
    std::int32_t maxParticles = 32;
};

struct BulletLook {
    std::string id;
    std::int32_t bulletType = 0;
    std::int32_t trajectory = 0;
    float baseDamage = 1;
    float baseHealth = 1;
    float bulletSpeed = 1;
    float bulletArcHeight = 1;
    bool destructable = false;
    bool lookRotation = true;
    std::int32_t decalType = -1;
    std::int32_t impactSFXId = -1;
    float maxLifetime = 4;
    float colliderRadius = 0.05f;
    Vec3 meshScale{0.06f, 0.06f, 0.3f};
    Color color = Color::White();
    float trailTime = 0.08f;
    float trailWidth = 0.04f;
    Color trailColor = Color::White();
    // Size of the smoke puffs a rocket or a grenade leaves behind it; 0 leaves none.
    float smokeTrail = 0;
};

// A pooled effect: particles, and a timer that puts it away should the particles never end.
struct EffectLook {
    std::string id;
    ParticleLook particles;
    float timer = 1;
    // Decals: a flat mark left on the surface while the puff plays.
    bool mark = false;
    float markSize = 0.25f;
    Color markColor = Color::Black();
};

struct ExplosionLook {
    std::string id;
    std::int32_t type = 0;
    float radius = 3;
    ParticleLook particles;
};

struct ProjectileContent {
    std::vector<BulletLook> bullets;
    std::vector<EffectLook> muzzles;  // by MuzzleType
    std::vector<EffectLook> decals;   // by DecalType
    std::vector<EffectLook> effects;  // impacts, blood, enemy deaths
    std::vector<ExplosionLook> explosions;

    const BulletLook* FindBullet(std::string_view id) const;

    // The content the projectile templates and pools were built from.
    static ProjectileContent& Current();
};

// Template ids the rest of the game spawns by name; each must be in projectiles.json.
inline constexpr std::string_view kProjectileTemplateIds[] = {
    "bullet_player", "boss_shell", "bullet_arc",   "bullet_destructible",
    "rocket",        "grenade",    "fx_muzzle_0",  "fx_muzzle_1",
    "fx_muzzle_2",   "fx_decal_0", "fx_decal_1",   "fx_decal_2",
    "fx_impact",     "fx_blood",   "fx_explosion", "fx_enemy_die"};

// Appends "file: json/path: reason" lines to `problems`; false when it added any.
bool LoadProjectileContent(std::string_view text, const std::string& file, ProjectileContent& out,
                           std::vector<std::string>& problems);

}  // namespace hf::game
