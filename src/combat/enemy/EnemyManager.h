#pragma once
// The enemies of the level: one pool per enemy template and the three lists of the current stage
// (active: must be killed; standby: present, never engaged; bodied: ragdolls lying around). The
// first active enemy is what the player, the cameras and the squad aim at.
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneSingleton.h"

namespace hf::game {

class Enemy;

struct EnemyAndPool {
    Enemy* enemy = nullptr;  // the template object, kept inactive
    std::vector<Enemy*> pool;
};

class EnemyManager : public SceneSingleton<EnemyManager> {
  public:
    std::vector<EnemyAndPool> enemyAndPool;
    // Template id of the die effect; instances are pooled in enemyDieParticles.
    std::string_view enemyDieParticlePrefab = "fx_enemy_die";
    Transform* enemyPoolParent = nullptr;
    Transform* particlePoolParent = nullptr;
    float enemyAlertBarOffSet = 2.3f;
    std::vector<Enemy*> activeEnemies;
    std::vector<Enemy*> standbyEnemies;
    std::vector<Enemy*> bodiedEnemies;
    std::vector<GameObject*> enemyDieParticles;
    // The most die effects the pool makes. A rocket barrage or a grenade on a crowded stage
    // kills more at once as the squad grows stronger, so a pool that grew to each new peak
    // would grow all run long; at this many a new death takes back the bursts still playing,
    // in turn.
    static constexpr std::size_t kMostDieEffects = 16;

    void Awake() override;
    void OnDestroy() override;

    Enemy* SpawnEnemy(Enemy* enemyRef, Transform* spawnPos);
    // The pool entry whose template was made from `templateId`, spawned like SpawnEnemy.
    Enemy* SpawnEnemy(std::string_view templateId, Transform* spawnPos);
    // The template object of `templateId` (the first entry's when none matches), or none.
    Enemy* FindTemplate(std::string_view templateId) const;
    // Makes copies of `templateId` ahead of time, up to `count` in its pool; they wait inactive.
    void WarmPool(std::string_view templateId, int count);

    void ClearActiveEnemies();
    void ClearStandbyEnemies();
    void ClearBodiedEnemy();
    void AddActiveEnemy(Enemy* e);
    void RemoveActiveEnemy(Enemy* e);
    void AddStandbyEnemy(Enemy* e);
    void AddBodiedEnemy(Enemy* e);
    Enemy* GetActiveEnemy(int index) const;
    std::vector<Enemy*>& GetActiveEnemies() { return activeEnemies; }
    void SetActiveEnemiesAlertState(bool state);
    void SetActiveEnemiesEngageState(bool state);
    void OffActiveEnemiesAlertUI();
    void SpawnEnemyDieParticleAt(const Vec3& position);

  private:
    std::size_t reuseDieEffect_ = 0;
    Enemy* Take(EnemyAndPool& entry, Transform* spawnPos);
    Enemy* MakeCopy(EnemyAndPool& entry);
};

}  // namespace hf::game
