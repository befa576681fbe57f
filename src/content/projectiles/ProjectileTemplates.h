#pragma once
// Template builders for bullets and pooled effects, and the pools' wiring, from the numbers of
// ProjectileContent. Every template is built inactive: a pool activates a copy only once it has
// placed it.
#include "content/projectiles/ProjectileContent.h"

namespace hf {
class GameObject;
}

namespace hf::game {

class BulletManager;

GameObject* BuildBulletTemplate(const BulletLook& look);
GameObject* BuildEffectTemplate(const EffectLook& look);
GameObject* BuildExplosionTemplate(const ExplosionLook& look);

// Registers every template of `content` with the engine's template list.
void RegisterProjectileTemplatesFrom(const ProjectileContent& content);
// A BulletManager with its pool parents and every kind of `content` (bullets by their type,
// muzzles and decals by position, explosions by type), at the root of the active scene. Gives the
// manager that is `instance` afterwards (the first one, when one existed already).
BulletManager* BuildBulletManager(const ProjectileContent& content);

}  // namespace hf::game
