#pragma once
// The pools of every per-shot object: bullets by kind, muzzle flashes, decals, explosions and
// crosshairs. Pooled objects are made on demand from their templates, free while inactive, reused
// first-free in list order, and never destroyed during a run: the pools only grow.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "combat/projectiles/CombatTypes.h"
#include "platform/core/Component.h"
#include "platform/core/InactiveSlots.h"
#include "platform/core/Math.h"
#include "platform/core/SceneSingleton.h"

namespace hf {
class GameObject;
class Transform;
}  // namespace hf

namespace hf::game {

class Bullet;
class Crosshair;
class Explosion;

class BulletManager : public SceneSingleton<BulletManager> {
  public:
    using BulletType = hf::game::BulletType;
    using MuzzleType = hf::game::MuzzleType;
    using DecalType = hf::game::DecalType;

    struct BulletCartridge {
        std::int32_t bulletType = 0;
        std::string bulletPrefab;  // template id
        std::vector<Bullet*> bulletPool;
        // Which of bulletPool are free; a fight holds hundreds, asking each one would be slow.
        std::unique_ptr<InactiveSlots> freeSlots;
    };
    struct Muzzle {
        std::int32_t muzzleType = 0;
        std::string muzzlePrefab;
        std::vector<GameObject*> muzzlePool;
        std::unique_ptr<InactiveSlots> freeSlots;
        std::size_t reuseNext = 0;  // the copy taken back next when the pool is full
    };
    struct Decal {
        std::int32_t decalType = 0;
        std::string decalPrefab;
        std::vector<GameObject*> decalPool;
        std::unique_ptr<InactiveSlots> freeSlots;
        std::size_t reuseNext = 0;
    };
    // An explosion template and the kind its Explosion carries.
    struct ExplosionPrefab {
        std::int32_t type = 0;
        std::string prefab;
    };

    Transform* bulletPoolPoint = nullptr;
    Transform* muzzlePoolPoint = nullptr;
    Transform* decalPoolPoint = nullptr;
    Transform* explosionPoolPoint = nullptr;
    Transform* crosshairPoolPoint = nullptr;
    std::vector<BulletCartridge> allBullet;
    std::vector<Muzzle> allMuzzle;
    std::vector<Decal> allDecal;
    std::vector<ExplosionPrefab> explosionPrefab;
    std::int32_t explosionPoolCount = 0;
    std::string crosshairPrefab;
    std::int32_t crosshairPoolCount = 5;
    std::vector<Explosion*> explosionPool;
    std::vector<Crosshair*> crosshairPool;

    // Singleton rule: the first one becomes `instance` and survives scene loads; a second copy
    // destroys itself.
    void Awake() override;
    void OnDestroy() override;

    // Each returns none for a kind that does not exist; the caller must not use it then.
    Bullet* SpawnBullet(int bulletType, Transform* spawnPos, Transform* target, Vec3 bulletDir);
    Bullet* SpawnBullet(BulletType type, Transform* spawnPos, Transform* target, Vec3 bulletDir) {
        return SpawnBullet(static_cast<int>(type), spawnPos, target, bulletDir);
    }
    GameObject* SpawnMuzzle(int muzzleType, Transform* spawnPos);
    GameObject* SpawnMuzzle(MuzzleType type, Transform* spawnPos) {
        return SpawnMuzzle(static_cast<int>(type), spawnPos);
    }
    GameObject* SpawnDecal(int decalType, Transform* spawnPos);
    // A pooled effect by template id where a shot met a body (a puff beside the decal);
    // nothing for an id without a template.
    GameObject* SpawnHitEffect(std::string_view prefab, Transform* spawnPos);
    struct EffectPool {
        std::string prefab;
        std::vector<GameObject*> pool;
        std::unique_ptr<InactiveSlots> freeSlots;
        std::size_t reuseNext = 0;
    };
    std::vector<EffectPool> hitEffects;
    // The most copies a muzzle, decal or hit-effect kind ever makes. Faster guns put more impacts
    // on the field at once, level after level, so a pool that grew to each new peak would grow
    // all run long; at this many, a new showing takes back a copy already showing instead.
    static constexpr std::size_t kMaxEffectsPerKind = 32;
    GameObject* SpawnDecal(DecalType type, Transform* spawnPos) {
        return SpawnDecal(static_cast<int>(type), spawnPos);
    }
    // Makes bullets and explosions ahead of time, up to the counts (the soldier's and the enemies'
    // straight kind, every other kind, each explosion kind); they wait inactive in the pools.
    void WarmPools(int straightBullets, int otherBullets, int explosionsPerKind);
    // Makes muzzle flashes and impact decals ahead of time, up to the counts per kind, with a
    // timer frame in reserve for each. Decals stay on the field for seconds, so a long fight
    // piles up more of them than its first minute did.
    void WarmEffectPools(int muzzlesPerKind, int decalsPerKind);
    // Grows every muzzle, decal and hit-effect pool `percent` above the most it has needed so far
    // (a kind never shown stays empty), with a timer frame in reserve for each pooled effect. A
    // fight whose impacts peak higher than ever before would otherwise grow these pools, and the
    // timers' frames, in mid-play.
    void WarmEffectsAbovePeak(int percent);
    Explosion* SpawnExplosion(const std::string& shotBy, int explosionType, Vec3 spawnPos,
                              float detonateIn, float damage);
    Crosshair* SpawnCrosshair(Transform* target, Vec3 spawnPos, bool follow);
    // Level flow calls this at the start of every stage.
    void ClearActiveCrosshairs();

    // Every pooled object goes back to its pool (a level reset); nothing is freed.
    void DeactivateAll();

    // Objects made so far, for the steady-state checks.
    std::size_t PooledCount() const;

  private:
    EffectPool* HitEffectPool(std::string_view prefab);
    // Appends inactive copies of `prefab` to a used pool, `percent` of its size (at least one).
    void Grow(std::vector<GameObject*>& pool, std::unique_ptr<InactiveSlots>& free,
              const std::string& prefab, Transform* parent, int percent);
    // Appends inactive copies of `prefab` until the pool holds `count` (at most
    // kMaxEffectsPerKind).
    void GrowTo(std::vector<GameObject*>& pool, std::unique_ptr<InactiveSlots>& free,
                const std::string& prefab, Transform* parent, std::size_t count);
    // The first copy not showing; else a new one while the pool is under kMaxEffectsPerKind;
    // else the showing copies in turn, from `reuseNext`.
    GameObject* TakeOrMake(std::vector<GameObject*>& pool, std::unique_ptr<InactiveSlots>& free,
                           std::size_t& reuseNext, const std::string& prefab, Transform* parent);
    Bullet* MakeBullet(BulletCartridge& cartridge);
    Explosion* MakeExplosion(const ExplosionPrefab& prefab);
    std::unique_ptr<InactiveSlots> explosionFree_;
};

}  // namespace hf::game
