#include "level/LevelManagerConnector.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "combat/enemy/EnemyManager.h"
#include "combat/feedback/IngameFloatUICanvas.h"
#include "combat/projectiles/BulletManager.h"
#include "economy/Player.h"
#include "level/LevelManager.h"
#include "level/soldier/PlayerController.h"
#include "lifecycle/DataManager.h"
#include "lifecycle/GameManager.h"
#include "lifecycle/SaveDataJson.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace hf::game {

namespace {
constexpr int kGameFirstScene = 1;
constexpr int kAwayScreenFromLevel = 14;
constexpr int kWarmStraightBullets = 48;
constexpr int kWarmOtherBullets = 6;
constexpr int kWarmExplosions = 6;
// Impact decals last seconds; a long fight on a busy stage keeps up to about 15 of a kind.
constexpr int kWarmMuzzles = 8;
constexpr int kWarmDecals = 24;
// Damage numbers float for about a second and a half; a soldier firing fast at a crowd, or a
// crowd firing at him, keeps a couple of dozen of them up.
constexpr int kWarmEnemyNumbers = 32;
constexpr int kWarmSoldierNumbers = 24;

// Enemies are made for the whole scene when it opens, not in the middle of a fight: a level's
// fallen stay on the field until it ends, so a set needs every enemy of all its stages at once.
void WarmEnemyPools(const std::vector<LevelSetData>& sets) {
    EnemyManager* manager = EnemyManager::instance;
    if (!manager) return;
    std::map<std::string, int, std::less<>> most;
    for (const LevelSetData& set : sets) {
        std::map<std::string, int, std::less<>> need;
        for (const LevelSequence& stage : set.sequence) {
            for (const EnemyAndBehaviour& e : stage.enemies) ++need[e.enemy];
        }
        for (const auto& [id, n] : need) most[id] = std::max(most[id], n);
    }
    for (const auto& [id, n] : most) manager->WarmPool(id, n);
    // Shots in flight at once in a busy fight, with room to spare.
    if (BulletManager* bullets = BulletManager::instance) {
        bullets->WarmPools(kWarmStraightBullets, kWarmOtherBullets, kWarmExplosions);
        bullets->WarmEffectPools(kWarmMuzzles, kWarmDecals);
    }
    if (IngameFloatUICanvas* numbers = IngameFloatUICanvas::instance) {
        numbers->WarmNumbers(kWarmEnemyNumbers, kWarmSoldierNumbers);
    }
}

void FillSoldierHealth() {
    if (PlayerController::instance)
        PlayerController::instance->Health(LevelManager::PlayerMaxHealth());
}
}  // namespace

void LevelManagerConnector::Start() {
    ConnectToLevelManager();
}

void LevelManagerConnector::ConnectToLevelManager() {
    if (connected_) return;
    connected_ = true;
    // A level scene opened on its own has no game around it: start the game instead.
    LevelManager* level = LevelManager::instance;
    if (!level) {
        SceneManager::LoadScene(kGameFirstScene);
        return;
    }
    level->connector = this;
    WarmEnemyPools(levelSetData);
    GameManager* game = GameManager::instance;
    DataManager* data = DataManager::instance;
    const bool hasRecord = data && data->currentSaveData.has_value();

    level->SetHoldText(true);
    if (const LevelManager::LevelProgress* record = level->CurrentLevelRecord()) {
        level->DoLevelSequence(record->setIndex, level->currentSequence);
    } else {
        Log::Info("level", "No level " + std::to_string(level->currentLevel) + " to start here");
    }
    FillSoldierHealth();

    if (!game) return;
    if (!hasRecord) {
        game->firstLaunch = false;
        return;
    }
    if (game->firstLaunch) {
        const double timeAway =
            Clock::Now().SecondsSince(ParseSaveTime(data->currentSaveData->lastActiveTime));
        const bool prestiged = Player::instance && Player::instance->PrestigeCount() > 0;
        // A beginner's first absences pay nothing: the away screen waits for a prestige or
        // the level it is introduced at.
        if (prestiged || level->currentLevel >= kAwayScreenFromLevel) {
            game->ShowAwayReward(timeAway);
        } else {
            game->lastTimeAway = timeAway;
        }
        game->firstLaunch = false;
    }
    game->ScheduleMaxEarningsNotification(
        Clock::Now().AddSeconds(static_cast<double>(static_cast<long long>(game->maxAwayTime))));
}

void LevelManagerConnector::OnDestroy() {
    if (LevelManager::instance && LevelManager::instance->connector == this) {
        LevelManager::instance->connector = nullptr;
    }
}

void LevelManagerConnector::SetupSetPiece(int setIndex) {
    for (std::size_t i = 0; i < levelSetData.size(); ++i) {
        if (GameObject* piece = levelSetData[i].setPiece) {
            piece->SetActive(static_cast<int>(i) == setIndex);
        }
    }
}

const LevelSetData* LevelManagerConnector::GetLevelSetDataByIndex(int index) const {
    for (const LevelSetData& set : levelSetData) {
        if (set.index == index) return &set;
    }
    return levelSetData.empty() ? nullptr : &levelSetData.front();
}

}  // namespace hf::game
