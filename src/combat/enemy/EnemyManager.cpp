/*
 * Hands out pooled enemies and keeps the stage's lists of them. A spawn request is resolved to a
 * pool entry; Take then reuses an inactive copy or has MakeCopy add one, places it and switches it
 * on. An object's active flag is the only record here of whether it is free, so the Clear methods
 * give enemies back simply by switching them off and forgetting them. Spawning puts an enemy in no
 * list; the caller must do that with one of the Add methods. Death effects are reused in the same
 * way, but up to a fixed limit.
 */
#include "combat/enemy/EnemyManager.h"

#include <algorithm>

#include "combat/enemy/Enemy.h"
#include "combat/enemy/EnemyLinks.h"
#include "lifecycle/Const.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/StateDump.h"
#include "platform/core/TakeInTurn.h"
#include "platform/physics/Physics.h"

namespace hf::game {

void EnemyManager::Awake() {
    // A manager that fails to claim the instance stops here, so the dump entry is registered only
    // by the one that holds it.
    if (!ClaimInstance(Persist::TopLevel)) return;
    Physics::IgnoreLayerCollision(Const::LAYER_INDEX_FALLEN, Const::LAYER_INDEX_FALLEN);
    Physics::IgnoreLayerCollision(Const::LAYER_INDEX_FALLEN, Const::LAYER_INDEX_ENEMY);
    StateDump::Register("enemies", [](nlohmann::ordered_json& out) {
        // Looks the manager up at dump time instead of capturing this, so the callback holds no
        // pointer that could go stale.
        const EnemyManager* m = EnemyManager::instance;
        if (!m) return;
        out = nlohmann::ordered_json::array();
        for (const Enemy* e : m->activeEnemies) {
            if (!e) continue;
            const Vec3 pos = e->transform->position();
            // Built key by key: an initializer list copies every pair and regrows the object.
            nlohmann::ordered_json& enemy = out.emplace_back(StateDump::Object(8));
            enemy["name"] = e->gameObject->name;
            enemy["template"] = e->templateId;
            enemy["health"] = e->Health();
            enemy["maxHealth"] = e->MaxHealth();
            enemy["alert"] = e->Alert();
            enemy["engaged"] = e->isEngaged;
            enemy["dead"] = e->isDead;
            nlohmann::ordered_json& position = enemy["position"] = nlohmann::ordered_json::array();
            position.get_ref<nlohmann::ordered_json::array_t&>().reserve(3);
            position.push_back(pos.x);
            position.push_back(pos.y);
            position.push_back(pos.z);
        }
    });
}

void EnemyManager::OnDestroy() {
    // Only the manager that held the instance takes the dump entry away; a rejected duplicate
    // leaves it in place.
    if (ReleaseInstance()) {
        StateDump::Unregister("enemies");
    }
}

Enemy* EnemyManager::FindTemplate(std::string_view templateId) const {
    for (const EnemyAndPool& e : enemyAndPool) {
        if (e.enemy && e.enemy->templateId == templateId) return e.enemy;
    }
    // An unknown id falls back to the first entry, so a wrong id in a stage still yields an enemy.
    // The result is null when there are no entries or the first has no template.
    return enemyAndPool.empty() ? nullptr : enemyAndPool.front().enemy;
}

Enemy* EnemyManager::SpawnEnemy(std::string_view templateId, Transform* spawnPos) {
    return SpawnEnemy(FindTemplate(templateId), spawnPos);
}

Enemy* EnemyManager::SpawnEnemy(Enemy* enemyRef, Transform* spawnPos) {
    if (enemyAndPool.empty()) {
        Log::Info("enemy", "No enemy templates to spawn from");
        return nullptr;
    }
    auto it = std::find_if(enemyAndPool.begin(), enemyAndPool.end(),
                           [enemyRef](const EnemyAndPool& e) { return e.enemy == enemyRef; });
    // A pointer that is no entry's template, such as a pooled copy, also ends at the first entry.
    EnemyAndPool& entry = it != enemyAndPool.end() ? *it : enemyAndPool.front();
    return Take(entry, spawnPos);
}

// Adds one copy to the entry's pool and returns it without changing its active state: WarmPool
// switches it off, Take places it and switches it on. The pool is left unchanged on failure.
Enemy* EnemyManager::MakeCopy(EnemyAndPool& entry) {
    if (!entry.enemy) return nullptr;
    GameObject* copy = Instantiate(entry.enemy->templateId, enemyPoolParent);
    if (!copy) return nullptr;
    auto* e = copy->GetComponent<Enemy>();
    if (!e) {
        GameObject::Destroy(copy);
        return nullptr;
    }
    entry.pool.push_back(e);
    return e;
}

void EnemyManager::WarmPool(std::string_view templateId, int count) {
    for (EnemyAndPool& entry : enemyAndPool) {
        if (!entry.enemy || entry.enemy->templateId != templateId) continue;
        // The pool's size counts copies in use as well as waiting ones: with 2 in the pool and a
        // count of 5, 3 more are made, and a pool of 5 or more is left alone.
        while (static_cast<int>(entry.pool.size()) < count) {
            Enemy* e = MakeCopy(entry);
            // Without this exit a template that cannot be copied would keep the loop running
            // forever, as the pool would never grow.
            if (!e) return;
            e->gameObject->SetActive(false);
        }
        return;
    }
}

Enemy* EnemyManager::Take(EnemyAndPool& entry, Transform* spawnPos) {
    Enemy* e = nullptr;
    for (Enemy* pooled : entry.pool) {
        if (!pooled->gameObject->activeSelf()) {
            e = pooled;
            break;
        }
    }
    // The pool grows only when every copy in it is active.
    if (!e) e = MakeCopy(entry);
    if (!e) return nullptr;
    // Without a spawn point the enemy stays where it is, which for a reused copy is where it was
    // last left.
    if (spawnPos) {
        e->transform->SetPositionAndRotation(spawnPos->position(), spawnPos->rotation());
    }
    if (!enemy_links::InChallengeLevel()) {
        // A copy that phased out in a challenge level must not carry its retreat threshold into
        // a regular level, where it would run away instead of dying.
        e->softHealth = 0;
        e->startingHealthMultiplier = 1;
    }
    // Switched on last, so that anything run by the activation already sees the new place and
    // thresholds.
    e->gameObject->SetActive(true);
    return e;
}

void EnemyManager::ClearActiveEnemies() {
    for (Enemy* e : activeEnemies) {
        if (e->gameObject->activeSelf()) e->gameObject->SetActive(false);
    }
    activeEnemies.clear();
}

void EnemyManager::ClearStandbyEnemies() {
    for (Enemy* e : standbyEnemies) {
        if (e->gameObject->activeSelf()) e->gameObject->SetActive(false);
    }
    standbyEnemies.clear();
}

void EnemyManager::ClearBodiedEnemy() {
    for (Enemy* e : bodiedEnemies) {
        if (e->gameObject->activeSelf()) e->gameObject->SetActive(false);
    }
    // Bodies already back in their pools would otherwise be put away again on every clear.
    bodiedEnemies.clear();
}

void EnemyManager::AddActiveEnemy(Enemy* e) {
    activeEnemies.push_back(e);
}

void EnemyManager::RemoveActiveEnemy(Enemy* e) {
    auto it = std::find(activeEnemies.begin(), activeEnemies.end(), e);
    // Erasing keeps the order of the rest, so when the first enemy goes, the second becomes the
    // one at index 0. An enemy that is not listed is ignored.
    if (it != activeEnemies.end()) activeEnemies.erase(it);
}

void EnemyManager::AddStandbyEnemy(Enemy* e) {
    standbyEnemies.push_back(e);
}

void EnemyManager::AddBodiedEnemy(Enemy* e) {
    bodiedEnemies.push_back(e);
}

Enemy* EnemyManager::GetActiveEnemy(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= activeEnemies.size()) return nullptr;
    return activeEnemies[static_cast<std::size_t>(index)];
}

void EnemyManager::SetActiveEnemiesAlertState(bool state) {
    // An alert may start an attack that changes the list; walk a stable count.
    for (std::size_t i = 0; i < activeEnemies.size(); ++i) activeEnemies[i]->Alert(state);
}

void EnemyManager::SetActiveEnemiesEngageState(bool state) {
    for (Enemy* e : activeEnemies) e->isEngaged = state;
}

void EnemyManager::OffActiveEnemiesAlertUI() {
    for (Enemy* e : activeEnemies) e->ToggleAlertUI(false);
}

void EnemyManager::SpawnEnemyDieParticleAt(const Vec3& position) {
    for (GameObject* fx : enemyDieParticles) {
        if (!fx->activeSelf()) {
            fx->transform.SetPosition(position);
            fx->SetActive(true);
            return;
        }
    }
    // Reached only when every effect is still playing. With 16 of them, the next death restarts
    // one instead of making a seventeenth.
    if (enemyDieParticles.size() >= kMostDieEffects) {
        // Switched off first, so that the burst and its timer start again at the new place.
        GameObject* playing = TakeInTurn(enemyDieParticles, reuseDieEffect_);
        playing->SetActive(false);
        playing->transform.SetPosition(position);
        playing->SetActive(true);
        return;
    }
    GameObject* fx = Instantiate(enemyDieParticlePrefab, particlePoolParent);
    if (!fx) return;
    fx->transform.SetPosition(position);
    fx->SetActive(true);
    // Pooled only once it exists, so the loops above can use each entry without a null check.
    enemyDieParticles.push_back(fx);
}

}  // namespace hf::game
