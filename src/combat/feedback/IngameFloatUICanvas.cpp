#include "combat/feedback/IngameFloatUICanvas.h"

#include <algorithm>

#include "combat/enemy/Enemy.h"
#include "combat/enemy/EnemyManager.h"
#include "combat/enemy/ShootAlertUI.h"
#include "combat/feedback/DamageText.h"
#include "combat/feedback/FeedbackScreen.h"
#include "combat/feedback/HealthBarManager.h"
#include "combat/feedback/HealthBarUI.h"
#include "combat/feedback/HitMarker.h"
#include "economy/Util.h"
#include "lifecycle/screens/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/StateDump.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hf::game {

void IngameFloatUICanvas::Awake() {
    if (!ClaimInstance(Persist::AsBuilt)) return;
    if (!canvas) canvas = gameObject->GetComponent<ui::Canvas>();
    Initialize();
    RegisterDump();
}

void IngameFloatUICanvas::OnDestroy() {
    if (!ReleaseInstance()) return;
    StateDump::Unregister("feedback");
    if (UIManager::instance && UIManager::instance->inGameFloatUICanvas == this) {
        UIManager::instance->inGameFloatUICanvas = nullptr;
    }
}

void IngameFloatUICanvas::Initialize() {
    if (UIManager::instance && !UIManager::instance->inGameFloatUICanvas) {
        UIManager::instance->inGameFloatUICanvas = this;
    }
}

void IngameFloatUICanvas::SpawnDamageText(float damage, const Vec3& worldPos, bool crit) {
    Spawn(damageTextList, damageTextPrefab,
          {damageTextOffSet, damageSize, damageCritSize, damageColor, damageCritColor}, damage,
          worldPos, crit, false);
}

void IngameFloatUICanvas::SpawnPlayerDamageText(float damage, const Vec3& worldPos, bool crit) {
    Spawn(damagePlayerTextList, playerTextPrefab,
          {damagePlayerTextOffSet, damagePlayerSize, damagePlayerCritSize, damagePlayerColor,
           damagePlayerCritColor},
          damage, worldPos, crit, true);
}

void IngameFloatUICanvas::Spawn(std::vector<DamageText*>& pool, const std::string& prefab,
                                const Look& look, float damage, const Vec3& worldPos, bool crit,
                                bool player) {
    const std::string text = "-" + Util::ChangeBigNumberToString(damage);
    const Vec3 at = feedback::ScreenPointAbove(feedback::GameViewCamera(), worldPos, look.offset);

    DamageText* number = nullptr;
    for (DamageText* d : pool) {
        if (!d->gameObject->activeSelf()) {
            number = d;
            break;
        }
    }
    if (number) {
        if (number->damageText) number->damageText->SetText(text);
        number->transform->SetPosition(at);
        number->gameObject->SetActive(true);
    } else {
        GameObject* made = Instantiate(prefab, transform);
        number = made ? made->GetComponent<DamageText>() : nullptr;
        if (!number) {
            Log::Info("feedback", "no damage number template '" + prefab + "'");
            return;
        }
        number->settingRef = this;
        number->transform->SetPosition(at);
        if (number->damageText) {
            number->damageText->SetText(text);
            number->damageText->SetFontSize(look.size);
            number->damageText->SetColor(look.color);
        }
        pool.push_back(number);
    }

    ++(player ? playerDamageNumbersShown : damageNumbersShown);
    const bool d = left;
    left = !left;
    if (player) {
        number->DoPlayerFunction(d);
    } else {
        number->DoFunction(d);
    }
    if (crit && number->damageText) {
        number->damageText->SetColor(look.critColor);
        number->damageText->SetFontSize(look.critSize);
    }
}

HitMarker* IngameFloatUICanvas::SpawnHitMarker(const Vec3& worldPos, float healthPercentage) {
    Camera* cam = feedback::GameViewCamera();
    for (HitMarker* m : hitMarkerList) {
        if (m->isActiveAndEnabled()) continue;
        m->transform->SetPosition(
            feedback::ScreenPointAbove(cam, worldPos, m->hitMarkerTextOffSet));
        m->gameObject->SetActive(true);
        m->DoFunction(healthPercentage);
        ++hitMarkersShown;
        return m;
    }
    GameObject* made = Instantiate(hitMarkerPrefab, transform);
    HitMarker* marker = made ? made->GetComponent<HitMarker>() : nullptr;
    if (!marker) {
        Log::Info("feedback", "no hit marker template '" + hitMarkerPrefab + "'");
        return nullptr;
    }
    marker->transform->SetPosition(
        feedback::ScreenPointAbove(cam, worldPos, marker->hitMarkerTextOffSet));
    hitMarkerList.push_back(marker);
    marker->DoFunction(healthPercentage);
    ++hitMarkersShown;
    return marker;
}

void IngameFloatUICanvas::ReplayHitMarker(HitMarker& marker, const Vec3& worldPos,
                                          float healthPercentage) {
    marker.transform->SetPosition(feedback::ScreenPointAbove(feedback::GameViewCamera(), worldPos,
                                                             marker.hitMarkerTextOffSet));
    marker.gameObject->SetActive(true);
    marker.DoFunction(healthPercentage);
    ++hitMarkersShown;
}

void IngameFloatUICanvas::PoolDamageText(DamageText* text) {
    if (!text) return;
    text->gameObject->SetActive(false);
    if (text->damageText) {
        text->damageText->SetFontSize(damageSize);
        text->damageText->SetColor(damageColor);
    }
}

void IngameFloatUICanvas::PoolPlayerDamageText(DamageText* text) {
    if (!text) return;
    text->gameObject->SetActive(false);
    if (text->damageText) {
        text->damageText->SetFontSize(damagePlayerSize);
        text->damageText->SetColor(damagePlayerColor);
    }
}

int IngameFloatUICanvas::ActiveDamageTextCount() const {
    int n = 0;
    for (const DamageText* d : damageTextList) n += d->gameObject->activeSelf() ? 1 : 0;
    for (const DamageText* d : damagePlayerTextList) n += d->gameObject->activeSelf() ? 1 : 0;
    return n;
}

void IngameFloatUICanvas::Forget(const DamageText* text) {
    std::erase(damageTextList, text);
    std::erase(damagePlayerTextList, text);
}

void IngameFloatUICanvas::Forget(const HitMarker* marker) {
    std::erase(hitMarkerList, marker);
}

void IngameFloatUICanvas::RegisterDump() {
    StateDump::Register("feedback", [this](nlohmann::ordered_json& j) {
        // What a player reads off the screen: which enemies show the sign that they are about
        // to fire, how full the soldier's bar is, and how busy the numbers are.
        nlohmann::ordered_json signs = nlohmann::ordered_json::array();
        if (EnemyManager* em = EnemyManager::instance) {
            for (const Enemy* e : em->activeEnemies) {
                if (e && e->alertUI && e->alertUI->isActive) signs.push_back(e->gameObject->name);
            }
        }
        j["alertSigns"] = std::move(signs);
        const HealthBarManager* bars = HealthBarManager::instance;
        const HealthBarUI* soldier = bars ? bars->spawnedPlayerHealthUI : nullptr;
        if (soldier && soldier->healthBarFill) {
            j["soldierHealthBar"] = soldier->healthBarFill->fillAmount();
            j["soldierHealthBarShown"] = soldier->gameObject->activeInHierarchy();
        } else {
            j["soldierHealthBar"] = nullptr;
            j["soldierHealthBarShown"] = false;
        }
        j["damageNumbers"] = ActiveDamageTextCount();
        int markers = 0;
        for (const HitMarker* m : hitMarkerList) markers += m->IsShowing() ? 1 : 0;
        j["hitMarkers"] = markers;
        j["damageNumbersShown"] = damageNumbersShown;
        j["playerDamageNumbersShown"] = playerDamageNumbersShown;
        j["hitMarkersShown"] = hitMarkersShown;
        j["enemyHealthBars"] = bars ? bars->ActiveEnemyBarCount() : 0;
    });
}

}  // namespace hf::game
