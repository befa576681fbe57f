#pragma once
// The keeper of the health bars: a pool of enemy bars handed out as enemies spawn and returned
// when they die, and the soldier's single bar, made on his first hit and reused after.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneSingleton.h"

namespace hf {
class Transform;
}

namespace hf::game {

class Enemy;
class HealthBarUI;

class HealthBarManager : public SceneSingleton<HealthBarManager> {
  public:
    float playerHealthUIOffSet = 0;
    std::string playerHealthUIPrefab = "ui_player_health_bar";  // template id
    HealthBarUI* spawnedPlayerHealthUI = nullptr;
    float enemyHealthUIOffSet = 0;
    std::string enemyHealthUIPrefab = "ui_enemy_health_bar";  // template id
    std::vector<HealthBarUI*> enemyHealthList;

    // Singleton rule: the first becomes `instance` and survives scene loads; a second copy
    // destroys itself.
    void Awake() override;
    void OnDestroy() override;

    HealthBarUI* SpawnEnemyHealthBarUI(float maxHealth, Transform* canvasParent);
    void PoolEnemyHealthBar(HealthBarUI* bar, Enemy* enemy);
    // The soldier's bar under `canvasParent` (his body's health canvas), showing his health now.
    void ShowPlayerHealth(Transform* canvasParent);

    int ActiveEnemyBarCount() const;
    // A bar was destroyed with its owner; nothing may hand it out again.
    void Forget(const HealthBarUI* bar);

  private:
    HealthBarUI* MakeEnemyBar(float maxHealth, Transform* canvasParent);
};

}  // namespace hf::game
