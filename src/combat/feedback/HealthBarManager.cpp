#include "combat/feedback/HealthBarManager.h"

#include <algorithm>

#include "combat/enemy/Enemy.h"
#include "combat/feedback/FeedbackScreen.h"
#include "combat/feedback/HealthBarUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"

namespace hf::game {
namespace {

// The enemy lets go of its bar. Enemies built before they had a bar slot have nothing to clear.
template <class E>
void ClearEnemyBar(E* enemy) {
    if constexpr (requires { enemy->healthBar = nullptr; }) {
        if (enemy) enemy->healthBar = nullptr;
    }
}

// A bar that is a canvas of its own (not under the owner's canvas) needs the camera that views it.
void GiveCamera(HealthBarUI* bar) {
    ui::Canvas* own = bar->OwnCanvas();
    if (own && !own->worldCamera) own->worldCamera = feedback::GameViewCamera();
}

}  // namespace

void HealthBarManager::Awake() {
    if (!ClaimInstance(Persist::Root)) return;
}

void HealthBarManager::OnDestroy() {
    ReleaseInstance();
}

HealthBarUI* HealthBarManager::MakeEnemyBar(float maxHealth, Transform* canvasParent) {
    GameObject* made = Instantiate(enemyHealthUIPrefab, canvasParent);
    HealthBarUI* bar = made ? made->GetComponent<HealthBarUI>() : nullptr;
    if (!bar) {
        Log::Info("feedback", "no enemy health bar template '" + enemyHealthUIPrefab + "'");
        return nullptr;
    }
    bar->transform->SetLocalPosition({0, 0, 0});
    bar->InitizeHealthUI(maxHealth, 1);
    GiveCamera(bar);
    enemyHealthList.push_back(bar);
    return bar;
}

HealthBarUI* HealthBarManager::SpawnEnemyHealthBarUI(float maxHealth, Transform* canvasParent) {
    for (HealthBarUI* bar : enemyHealthList) {
        if (bar->gameObject->activeSelf() || bar->assigned) continue;
        bar->InitizeHealthUI(maxHealth, 1);
        bar->gameObject->SetActive(true);
        bar->transform->SetParent(canvasParent, false);
        bar->transform->SetLocalPosition({0, 0, 0});
        GiveCamera(bar);
        return bar;
    }
    return MakeEnemyBar(maxHealth, canvasParent);
}

void HealthBarManager::PoolEnemyHealthBar(HealthBarUI* bar, Enemy* enemy) {
    ClearEnemyBar(enemy);
    if (!bar) return;
    if (std::find(enemyHealthList.begin(), enemyHealthList.end(), bar) == enemyHealthList.end()) {
        enemyHealthList.push_back(bar);
    }
    bar->assigned = false;
    bar->gameObject->SetActive(false);
    // Back under the manager: left under the enemy's anchor, free bars would pile up there as the
    // enemy is handed other ones, and each pile growing would allocate in the middle of a stage.
    bar->transform->SetParent(transform, false);
}

void HealthBarManager::ShowPlayerHealth(Transform* canvasParent) {
    if (!spawnedPlayerHealthUI) {
        GameObject* made = Instantiate(playerHealthUIPrefab, transform);
        spawnedPlayerHealthUI = made ? made->GetComponent<HealthBarUI>() : nullptr;
        if (!spawnedPlayerHealthUI) {
            Log::Info("feedback", "no soldier health bar template '" + playerHealthUIPrefab + "'");
            return;
        }
    }
    HealthBarUI* bar = spawnedPlayerHealthUI;
    if (canvasParent) bar->transform->SetParent(canvasParent, false);
    bar->transform->SetLocalPosition(Vec3(0, 1, 0) * playerHealthUIOffSet);
    GiveCamera(bar);
    bar->PlayerTakeDamage();
    bar->gameObject->SetActive(true);
}

int HealthBarManager::ActiveEnemyBarCount() const {
    int n = 0;
    for (const HealthBarUI* bar : enemyHealthList) {
        n += bar->gameObject->activeInHierarchy() ? 1 : 0;
    }
    return n;
}

void HealthBarManager::Forget(const HealthBarUI* bar) {
    std::erase(enemyHealthList, bar);
    if (spawnedPlayerHealthUI == bar) spawnedPlayerHealthUI = nullptr;
}

}  // namespace hf::game
