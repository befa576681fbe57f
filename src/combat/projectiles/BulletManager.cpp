/*
 * Hands out bullets, muzzle flashes, decals, hit effects, explosions and crosshairs from pools of
 * template copies. An inactive copy is free, so switching an object off is all it takes to return
 * it. A spawn takes a free copy or makes one, places it and switches it on. Except for crosshairs,
 * an InactiveSlots record finds the free copy; its slot numbers are pool indices, so it must be
 * synced whenever a pool grows. Muzzle, decal and hit-effect pools stop at a fixed size and then
 * take back copies still showing. The warm calls fill these same pools ahead of play.
 */
#include "combat/projectiles/BulletManager.h"

#include <algorithm>

#include "combat/feedback/Crosshair.h"
#include "combat/projectiles/Bullet.h"
#include "combat/projectiles/Explosion.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "services/effects/TimedObjectDisabler.h"

namespace hf::game {

namespace {

// Templates are built inactive so a new copy wakes only when the spawn activates it, after its
// flight values are set.
GameObject* MakeInactive(const std::string& prefab, Transform* parent) {
    GameObject* made = Instantiate(prefab, parent);
    if (made == nullptr) return nullptr;
    // A template that comes out active is switched off here, so callers can rely on getting an
    // inactive object or null.
    if (made->activeSelf()) made->SetActive(false);
    return made;
}

// With no spawn point the object stays where it is, which for a reused copy is the place of its
// last showing.
void PlaceAt(GameObject* object, const Transform* spawnPos) {
    if (spawnPos == nullptr) return;
    object->transform.SetPositionAndRotation(spawnPos->position(), spawnPos->rotation());
}

// Clears the motion of the previous flight, which a reused bullet would otherwise carry into the
// new one. The collider is left disabled, and this class does not enable it again.
void ResetBody(Bullet* bullet) {
    if (bullet->thisCollider != nullptr) bullet->thisCollider->SetEnabled(false);
    if (bullet->thisRigidbody != nullptr) {
        bullet->thisRigidbody->SetAngularVelocity({0, 0, 0});
        bullet->thisRigidbody->SetVelocity({0, 0, 0});
    }
}

// Together with the template below, this lets Synced read both pools of plain objects and pools of
// components. Overload resolution prefers this non-template form for a GameObject*.
GameObject* ObjectOf(GameObject* object) {
    return object;
}
template <class T>
GameObject* ObjectOf(T* component) {
    return component->gameObject;
}

// Brings the free-slot record up to the pool, which only grows at its end (tests and start-up
// code may append to it directly). Called wherever a pool grows, so that taking from it later
// allocates nothing.
template <class T>
InactiveSlots& Synced(std::unique_ptr<InactiveSlots>& free, const std::vector<T*>& pool) {
    // A record longer than its pool means the pool was cut or replaced, so it is rebuilt from slot
    // 0. Otherwise only the new tail is tracked: with 5 tracked and 8 pooled, slots 5, 6 and 7 are
    // added. A reference returned earlier dangles after a rebuild.
    if (!free || free->size() > pool.size()) free = std::make_unique<InactiveSlots>();
    while (free->size() < pool.size()) free->Track(ObjectOf(pool[free->size()]));
    return *free;
}

}  // namespace

void BulletManager::Awake() {
    ClaimInstance(Persist::TopLevel);
}

void BulletManager::OnDestroy() {
    ReleaseInstance();
}

// The kind is matched against each cartridge's bulletType, not used as an index, so the order of
// allBullet is free. If two cartridges share a kind, the first one serves all spawns.
Bullet* BulletManager::SpawnBullet(int bulletType, Transform* spawnPos, Transform* target,
                                   Vec3 bulletDir) {
    BulletCartridge* cartridge = nullptr;
    for (BulletCartridge& c : allBullet) {
        if (c.bulletType == bulletType) {
            cartridge = &c;
            break;
        }
    }
    if (cartridge == nullptr) return nullptr;

    const InactiveSlots& free = Synced(cartridge->freeSlots, cartridge->bulletPool);
    if (const std::size_t slot = free.FirstInactive(); slot != InactiveSlots::npos) {
        Bullet* bullet = cartridge->bulletPool[slot];
        PlaceAt(bullet->gameObject, spawnPos);
        bullet->target = target;
        bullet->travelDir = bulletDir;
        ResetBody(bullet);
        bullet->gameObject->SetActive(true);
        return bullet;
    }

    // No free copy is left, so the pool grows by one. There is no upper limit for bullets: each
    // one in flight is its own object and is never taken back early.
    Bullet* bullet = MakeBullet(*cartridge);
    if (bullet == nullptr) return nullptr;
    GameObject* made = bullet->gameObject;
    PlaceAt(made, spawnPos);
    bullet->travelDir = bulletDir;
    ResetBody(bullet);
    // An arc needs its destination; a straight bullet ignores it. A reused one gets it either way.
    bullet->target =
        bullet->trajectory == static_cast<std::int32_t>(TrajectoryStyle::Arc) ? target : nullptr;
    made->SetActive(true);
    return bullet;
}

// Returns a bullet that is already in the pool but still inactive, so it counts as free until the
// caller activates it. WarmPools relies on this, while SpawnBullet activates it at once.
Bullet* BulletManager::MakeBullet(BulletCartridge& cartridge) {
    GameObject* made = MakeInactive(cartridge.bulletPrefab, bulletPoolPoint);
    Bullet* bullet = made != nullptr ? made->GetComponent<Bullet>() : nullptr;
    if (bullet == nullptr) {
        // The copy is useless without its component and is not in the pool yet. Destroying it
        // keeps it from piling up under the pool point, and the pool never receives a null.
        if (made != nullptr) GameObject::Destroy(made);
        Log::Error("combat", "bullet template without a Bullet: " + cartridge.bulletPrefab);
        return nullptr;
    }
    cartridge.bulletPool.push_back(bullet);
    Synced(cartridge.freeSlots, cartridge.bulletPool);
    if (bullet->thisRigidbody != nullptr) bullet->thisRigidbody->SetVelocity({0, 0, 0});
    made->transform.SetLocalEulerAngles({0, 0, 0});
    return bullet;
}

// All explosion kinds share one pool, so the type written here is the only thing that tells a
// reused blast's kind.
Explosion* BulletManager::MakeExplosion(const ExplosionPrefab& prefab) {
    GameObject* made = MakeInactive(prefab.prefab, explosionPoolPoint);
    Explosion* blast = made != nullptr ? made->GetComponent<Explosion>() : nullptr;
    if (blast == nullptr) {
        if (made != nullptr) GameObject::Destroy(made);
        Log::Error("combat", "explosion template without an Explosion: " + prefab.prefab);
        return nullptr;
    }
    // The record's kind is the one reuse matches on, whatever the template says.
    blast->type = prefab.type;
    explosionPool.push_back(blast);
    Synced(explosionFree_, explosionPool);
    return blast;
}

void BulletManager::WarmPools(int straightBullets, int otherBullets, int explosionsPerKind) {
    for (BulletCartridge& c : allBullet) {
        const int want = c.bulletType == static_cast<std::int32_t>(BulletType::Bullet_0)
                             ? straightBullets
                             : otherBullets;
        while (static_cast<int>(c.bulletPool.size()) < want) {
            // A template that fails once would fail again, and as the pool would never reach the
            // wanted size, the loop would not end without this break.
            if (!MakeBullet(c)) break;
        }
    }
    for (const ExplosionPrefab& p : explosionPrefab) {
        // The shared pool's size says nothing about one kind, so its blasts are counted first.
        // With 3 wanted and 1 present, two are made.
        int have = 0;
        for (const Explosion* e : explosionPool) have += e->type == p.type ? 1 : 0;
        for (; have < explosionsPerKind; ++have) {
            if (!MakeExplosion(p)) break;
        }
    }
}

void BulletManager::Grow(std::vector<GameObject*>& pool, std::unique_ptr<InactiveSlots>& free,
                         const std::string& prefab, Transform* parent, int percent) {
    // An empty pool stands for a kind not used so far. Since pools do not shrink, the size of any
    // other is the most it has held.
    if (pool.empty() || percent <= 0) return;
    // The added share is rounded up, so even a small pool gains one: 10 copies at 25 percent give
    // (250 + 99) / 100 = 3, so 13; 1 copy at 10 percent gives 1, so 2. For 30 copies at 25 percent
    // the target of 38 is cut to kMaxEffectsPerKind by GrowTo.
    GrowTo(pool, free, prefab, parent,
           pool.size() + (pool.size() * static_cast<std::size_t>(percent) + 99) / 100);
}

void BulletManager::GrowTo(std::vector<GameObject*>& pool, std::unique_ptr<InactiveSlots>& free,
                           const std::string& prefab, Transform* parent, std::size_t count) {
    count = std::min(count, kMaxEffectsPerKind);
    while (pool.size() < count) {
        GameObject* copy = MakeInactive(prefab, parent);
        if (copy == nullptr) break;
        pool.push_back(copy);
        copy->transform.SetLocalEulerAngles({0, 0, 0});
    }
    // One sync after the loop takes in all the copies added, also when a failed copy ended it
    // early.
    Synced(free, pool);
}

void BulletManager::WarmEffectPools(int muzzlesPerKind, int decalsPerKind) {
    std::size_t effects = 0;
    for (Muzzle& m : allMuzzle) {
        // The clamp must come before the cast: a negative count would turn into a huge unsigned
        // one and fill the pool up to kMaxEffectsPerKind.
        GrowTo(m.muzzlePool, m.freeSlots, m.muzzlePrefab, muzzlePoolPoint,
               static_cast<std::size_t>(std::max(0, muzzlesPerKind)));
        effects += m.muzzlePool.size();
    }
    for (Decal& d : allDecal) {
        GrowTo(d.decalPool, d.freeSlots, d.decalPrefab, decalPoolPoint,
               static_cast<std::size_t>(std::max(0, decalsPerKind)));
        effects += d.decalPool.size();
    }
    // The sum covers whole pools, including copies that existed before this call, because any of
    // them may be showing at the same time.
    TimedObjectDisabler::ReserveTimers(static_cast<int>(effects));
}

// Growth starts from the current size, so repeated calls add up: at 25 percent, 10 copies become
// 13 and then 17, until the cap is reached.
void BulletManager::WarmEffectsAbovePeak(int percent) {
    std::size_t effects = 0;
    for (Muzzle& m : allMuzzle) {
        Grow(m.muzzlePool, m.freeSlots, m.muzzlePrefab, muzzlePoolPoint, percent);
        effects += m.muzzlePool.size();
    }
    for (Decal& d : allDecal) {
        Grow(d.decalPool, d.freeSlots, d.decalPrefab, decalPoolPoint, percent);
        effects += d.decalPool.size();
    }
    for (EffectPool& e : hitEffects) {
        Grow(e.pool, e.freeSlots, e.prefab, decalPoolPoint, percent);
        effects += e.pool.size();
    }
    // Timer frames share their pool with every other routine of their size, whose numbers rise
    // and fall with the fight: one frame in reserve for every pooled effect keeps clear of that.
    TimedObjectDisabler::ReserveTimers(static_cast<int>(effects));
}

// The copy comes back inactive and unplaced. The caller must place it and then activate it; until
// then it still counts as free and the next call could return it again.
GameObject* BulletManager::TakeOrMake(std::vector<GameObject*>& pool,
                                      std::unique_ptr<InactiveSlots>& free, std::size_t& reuseNext,
                                      const std::string& prefab, Transform* parent) {
    // The first free one in list order, as a scan would find it: seeded runs depend on which.
    if (const std::size_t slot = Synced(free, pool).FirstInactive(); slot != InactiveSlots::npos) {
        return pool[slot];
    }
    if (pool.size() >= kMaxEffectsPerKind) {
        // Every copy is showing: take them back in turn, so one showing is cut short only after
        // the others have had theirs. Hiding it first restarts its timer on the new showing.
        GameObject* oldest = pool[reuseNext % pool.size()];
        // Turns go by pool index, not by when each copy was shown. In a pool of 32, index 31 is
        // followed by 0.
        reuseNext = (reuseNext + 1) % pool.size();
        oldest->SetActive(false);
        return oldest;
    }
    GameObject* made = MakeInactive(prefab, parent);
    if (made == nullptr) return nullptr;
    pool.push_back(made);
    made->transform.SetLocalEulerAngles({0, 0, 0});
    Synced(free, pool);
    return made;
}

// Here the kind is a position in allMuzzle, and the entry's own muzzleType is not consulted, so
// the list must be in kind order. MuzzleType::None is -1 and yields null through the range check.
GameObject* BulletManager::SpawnMuzzle(int muzzleType, Transform* spawnPos) {
    if (muzzleType < 0 || muzzleType >= static_cast<int>(allMuzzle.size())) return nullptr;
    Muzzle& entry = allMuzzle[static_cast<std::size_t>(muzzleType)];
    GameObject* flash = TakeOrMake(entry.muzzlePool, entry.freeSlots, entry.reuseNext,
                                   entry.muzzlePrefab, muzzlePoolPoint);
    if (flash == nullptr) return nullptr;
    PlaceAt(flash, spawnPos);
    flash->SetActive(true);
    return flash;
}

// Indexed by position like SpawnMuzzle, so DecalType::None also shows nothing.
GameObject* BulletManager::SpawnDecal(int decalType, Transform* spawnPos) {
    if (decalType < 0 || decalType >= static_cast<int>(allDecal.size())) return nullptr;
    Decal& entry = allDecal[static_cast<std::size_t>(decalType)];
    GameObject* decal = TakeOrMake(entry.decalPool, entry.freeSlots, entry.reuseNext,
                                   entry.decalPrefab, decalPoolPoint);
    if (decal == nullptr) return nullptr;
    PlaceAt(decal, spawnPos);
    decal->SetActive(true);
    return decal;
}

// Finds the pool for a template id, or opens an empty one on first use. The pointer is good only
// until another new id is added, since growing hitEffects can move its entries.
BulletManager::EffectPool* BulletManager::HitEffectPool(std::string_view prefab) {
    EffectPool* entry = nullptr;
    for (EffectPool& e : hitEffects) {
        if (e.prefab == prefab) entry = &e;
    }
    if (entry == nullptr) {
        // Checked before the entry is added, so an unknown id leaves no empty pool behind.
        if (!Templates::Has(prefab)) return nullptr;
        hitEffects.push_back({std::string(prefab), {}, {}, 0});
        entry = &hitEffects.back();
    }
    return entry;
}

GameObject* BulletManager::SpawnHitEffect(std::string_view prefab, Transform* spawnPos) {
    EffectPool* entry = HitEffectPool(prefab);
    if (entry == nullptr) return nullptr;
    GameObject* effect =
        TakeOrMake(entry->pool, entry->freeSlots, entry->reuseNext, entry->prefab, decalPoolPoint);
    if (effect == nullptr) return nullptr;
    PlaceAt(effect, spawnPos);
    effect->SetActive(true);
    return effect;
}

Explosion* BulletManager::SpawnExplosion(const std::string& shotBy, int explosionType,
                                         Vec3 spawnPos, float detonateIn, float damage) {
    Explosion* blast = nullptr;
    const InactiveSlots& free = Synced(explosionFree_, explosionPool);
    // A free slot may hold another kind, so the search goes on past it. If slots 2 and 5 are free
    // and only 5 matches, slot 2 is rejected and the next search starts at 3.
    for (std::size_t slot = free.FirstInactive(); slot != InactiveSlots::npos;
         slot = free.FirstInactive(slot + 1)) {
        if (explosionPool[slot]->type == explosionType) {
            blast = explosionPool[slot];
            break;
        }
    }
    if (blast == nullptr) {
        const ExplosionPrefab* prefab = nullptr;
        for (const ExplosionPrefab& p : explosionPrefab) {
            if (p.type == explosionType) {
                prefab = &p;
                break;
            }
        }
        if (prefab == nullptr) return nullptr;
        blast = MakeExplosion(*prefab);
        if (blast == nullptr) return nullptr;
    }
    blast->transform->SetPosition(spawnPos);
    blast->gameObject->SetActive(true);
    blast->shotBy = shotBy;
    // From here the blast runs by itself: it waits, goes off, lingers for Explosion::kLinger and
    // deactivates, which frees it. With a delay of 0.1 s it is reusable after about 0.6 s.
    blast->Detonate(spawnPos, detonateIn, damage);
    return blast;
}

Crosshair* BulletManager::SpawnCrosshair(Transform* target, Vec3 spawnPos, bool follow) {
    Crosshair* mark = nullptr;
    // Crosshairs have no free-slot record; the pool is scanned directly for the first inactive
    // marker.
    for (Crosshair* c : crosshairPool) {
        if (!c->gameObject->activeSelf()) {
            mark = c;
            break;
        }
    }
    if (mark == nullptr) {
        GameObject* made = MakeInactive(crosshairPrefab, crosshairPoolPoint);
        mark = made != nullptr ? made->GetComponent<Crosshair>() : nullptr;
        if (mark == nullptr) {
            Log::Info("bullets", "no crosshair template '" + crosshairPrefab + "'");
            return nullptr;
        }
        crosshairPool.push_back(mark);
    }
    // A reused marker must not answer to the bullet it marked before; the caller sets its own.
    mark->bullet = nullptr;
    // Placement on the screen happens as it wakes, from the values set here.
    mark->Show(target, spawnPos, follow);
    return mark;
}

void BulletManager::ClearActiveCrosshairs() {
    // Clear is called on the whole pool, on markers already hidden as well as on those showing.
    for (Crosshair* c : crosshairPool) c->Clear();
}

void BulletManager::DeactivateAll() {
    for (BulletCartridge& c : allBullet) {
        for (Bullet* b : c.bulletPool) b->gameObject->SetActive(false);
    }
    for (Muzzle& m : allMuzzle) {
        for (GameObject* g : m.muzzlePool) g->SetActive(false);
    }
    for (Decal& d : allDecal) {
        for (GameObject* g : d.decalPool) g->SetActive(false);
    }
    for (Explosion* e : explosionPool) e->gameObject->SetActive(false);
}

// Counts showing and waiting copies alike, so the result changes only when one of the pools summed
// here changes size, not when objects are spawned from or returned to it.
std::size_t BulletManager::PooledCount() const {
    std::size_t n = explosionPool.size() + crosshairPool.size();
    for (const BulletCartridge& c : allBullet) n += c.bulletPool.size();
    for (const Muzzle& m : allMuzzle) n += m.muzzlePool.size();
    for (const Decal& d : allDecal) n += d.decalPool.size();
    return n;
}

}  // namespace hf::game
