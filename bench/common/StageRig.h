#pragma once
// A stage in play for benchmarks: the real game booted into level 0, the soldier out of cover
// holding fire, enemies drawn from the stage's own records and bullets in flight both ways.
//
// Enemies and soldier are made unkillable so that the stage never ends during a measurement:
// a win or a death would load screens and change what is measured.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "combat/enemy/Enemy.h"
#include "combat/enemy/EnemyLinks.h"
#include "combat/enemy/EnemyManager.h"
#include "combat/feedback/IngameFloatUICanvas.h"
#include "combat/projectiles/Bullet.h"
#include "combat/projectiles/BulletManager.h"
#include "economy/weapons/WeaponObject.h"
#include "level/EnemyRecord.h"
#include "level/LevelManager.h"
#include "level/soldier/InputController.h"
#include "level/soldier/PlayerController.h"
#include "lifecycle/GameBoot.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/storage/DataFolder.h"
#include "platform/ui/UiScripting.h"
#include "squad/SquadMember.h"

namespace bench {

using namespace hf;
using namespace hf::game;
namespace fs = std::filesystem;

inline constexpr float kFrameSeconds = 1.0f / 60.0f;
// Large enough that no run of the benchmark wears it down; for enemies a float this large does
// not even change when a shot's damage is taken off, so their state stays exactly the same.
inline constexpr float kUnkillableEnemy = 1e9f;
inline constexpr std::int32_t kUnkillableSoldier = 1'000'000'000;
// Game time run after the counts change, so that every pool (bullets, muzzles, decals, tweens,
// routines, contact pairs) has grown to what the stage needs before anything is measured. Decals
// stay 3 s, so their pool grows whenever more impacts than ever before fall within 3 s: a long
// warm-up lets it reach the stage's usual peak.
inline constexpr double kWarmSeconds = 60;
// Game time run before every measurement with unchanged counts (the harness calls a benchmark
// several times while it picks an iteration count).
inline constexpr double kSettleSeconds = 1;
// Even so, random fire now and then puts more decals (and flashes, puffs, shots) out at once than
// ever before, and a pool that is all busy grows by the rule. After the warm-up the effect and
// bullet pools are made this much larger than the peak it reached, as a game pre-warms for a
// fight it knows.
inline constexpr int kEffectHeadroomPercent = 25;

// The booted game with a stage held at a chosen number of enemies and bullets in flight.
class StageRig {
  public:
    static StageRig& Get() {
        static StageRig rig;
        return rig;
    }

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // Brings the stage to `enemies` active enemies and keeps `bullets` in flight from now on.
    void Hold(int enemies, int bullets) {
        if (!ok()) return;
        const bool changed = enemies != enemyTarget_ || bullets != bulletTarget_;
        enemyTarget_ = enemies;
        bulletTarget_ = bullets;
        SetEnemyCount(enemies);
        Run(changed ? kWarmSeconds : kSettleSeconds);
        if (changed) {
            GrowPoolsAbovePeak();
            // The canvases and lists that hold the new pool objects grow to them before anything
            // is measured.
            Run(kSettleSeconds);
        }
        if (!Steady()) error_ = "the stage did not stay in play during warm-up: " + WhyNotSteady();
    }

    // One frame as the game plays it, with the extra shooters firing first.
    void Frame() {
        TopUpBullets();
        engine_->Step(kFrameSeconds);
    }

    // False when the stage ended, the soldier died or stopped holding, or an enemy left.
    bool Steady() const {
        const LevelManager* level = LevelManager::instance;
        const PlayerController* soldier = PlayerController::instance;
        return level && !level->gameOver && soldier && soldier->Health() > 0 &&
               soldier->inputController &&
               soldier->inputController->pointerDownRoutine.IsRunning() &&
               ActiveEnemyCount() == enemyTarget_;
    }

    // What Steady() found wrong, for the error message.
    std::string WhyNotSteady() const {
        const LevelManager* level = LevelManager::instance;
        const PlayerController* soldier = PlayerController::instance;
        if (!level || level->gameOver) return "the stage ended";
        if (!soldier || soldier->Health() <= 0) return "the soldier died";
        if (!soldier->inputController ||
            !soldier->inputController->pointerDownRoutine.IsRunning()) {
            return "the soldier stopped holding fire";
        }
        return std::to_string(ActiveEnemyCount()) + " enemies instead of " +
               std::to_string(enemyTarget_);
    }

    int ActiveEnemyCount() const {
        int n = 0;
        for (const Enemy* e : EnemyManager::instance->activeEnemies) {
            if (e->gameObject->activeInHierarchy() && !e->isDead) ++n;
        }
        return n;
    }

    // Bullets still flying at the end of the last frame, before any were fired again.
    int survivors() const { return survivors_; }

    int BulletsInFlight() const {
        int n = 0;
        for (const BulletManager::BulletCartridge& c : BulletManager::instance->allBullet) {
            for (const Bullet* b : c.bulletPool) {
                if (b->gameObject->activeSelf()) ++n;
            }
        }
        return n;
    }

    void Shutdown() {
        engine_.reset();
        DataFolder::ClearOverride();
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

  private:
    StageRig() {
        dir_ = fs::temp_directory_path() / ("hf-bench-stage-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // A player who has seen the tutorials: no lesson pauses the stage or takes the hold.
        std::ofstream(dir_ / "PlayerSave")
            << R"({"tutorialData":{"tutorialDones":[true,true,true,true,true,true,true]}})";
        DataFolder::SetOverride(dir_);
        engine_ = std::make_unique<Engine>();
        std::vector<std::string> problems;
        if (!RegisterGame({}, problems)) {
            error_ = problems.empty() ? "the game did not register" : problems.front();
            return;
        }
        StartGame();
        // Splash, level load and the soldier's run into cover.
        engine_->RunFor(4.0);
        LevelManager* level = LevelManager::instance;
        if (!level || !level->currentLevelData || !EnemyManager::instance ||
            !BulletManager::instance || !PlayerController::instance) {
            error_ = "the game did not reach a stage";
            return;
        }
        if (!ui::UiScripting::Hold(error_)) return;
        PlayerController::instance->Health(kUnkillableSoldier);
        for (Enemy* e : EnemyManager::instance->activeEnemies) MakeUnkillable(e);
        authored_ = static_cast<int>(EnemyManager::instance->activeEnemies.size());
    }

    // Shots in flight (the rig's and the enemies' own) peak at random as well.
    static void GrowPoolsAbovePeak() {
        BulletManager* m = BulletManager::instance;
        m->WarmEffectsAbovePeak(kEffectHeadroomPercent);
        int straight = 0;
        for (const BulletManager::BulletCartridge& c : m->allBullet) {
            if (c.bulletType == static_cast<std::int32_t>(BulletType::Bullet_0)) {
                straight = static_cast<int>(c.bulletPool.size());
            }
        }
        m->WarmPools(straight + (straight * kEffectHeadroomPercent + 99) / 100, 0, 0);
        // Hit markers over the enemies come and go with the hits, and peak at random too.
        if (IngameFloatUICanvas* floating = IngameFloatUICanvas::instance) {
            const int markers = static_cast<int>(floating->hitMarkerList.size());
            floating->WarmHitMarkers(markers + (markers * kEffectHeadroomPercent + 99) / 100);
        }
    }

    static void MakeUnkillable(Enemy* e) {
        e->MaxHealth(kUnkillableEnemy);
        e->Health(kUnkillableEnemy);
    }

    void Run(double seconds) {
        for (double t = 0; t < seconds; t += kFrameSeconds) Frame();
    }

    // Extra enemies come from the stage's own records, with their points moved aside so that
    // they do not stand inside one another; the stage's authored enemies are never removed.
    void SetEnemyCount(int count) {
        EnemyManager* manager = EnemyManager::instance;
        while (authored_ + static_cast<int>(extras_.size()) > count && !extras_.empty()) {
            Enemy* e = extras_.back();
            extras_.pop_back();
            manager->RemoveActiveEnemy(e);
            e->gameObject->SetActive(false);
        }
        while (authored_ + static_cast<int>(extras_.size()) < count) {
            Enemy* e = SpawnExtra(static_cast<int>(extras_.size()));
            if (!e) {
                error_ = "no extra enemy could be spawned";
                return;
            }
            extras_.push_back(e);
        }
    }

    Transform* OffsetPoint(const Transform* original, const Vec3& offset) {
        if (!original) return nullptr;
        GameObject* point = GameObject::Create("bench point");
        point->transform.SetPositionAndRotation(original->position() + offset,
                                                original->rotation());
        return &point->transform;
    }

    // The same set-up level flow gives a stage's enemy, from record k modulo the stage's list.
    Enemy* SpawnExtra(int k) {
        const LevelSequence& stage = *LevelManager::instance->currentLevelData;
        if (stage.enemies.empty()) return nullptr;
        const EnemyAndBehaviour& record =
            stage.enemies[static_cast<std::size_t>(k) % stage.enemies.size()];
        const int row = k / static_cast<int>(stage.enemies.size());
        const Vec3 offset{(row % 2 == 0 ? 1.5f : -1.5f) * static_cast<float>(row / 2 + 1), 0,
                          0.75f * static_cast<float>(row)};
        std::vector<CombatPositions> spots;
        for (const CombatPositions& c : record.combatPositions) {
            spots.push_back({OffsetPoint(c.waypoint, offset), OffsetPoint(c.shootingSpot, offset)});
        }
        Transform* spawnAt = spots.empty() ? nullptr : spots.front().waypoint;
        Enemy* enemy = EnemyManager::instance->SpawnEnemy(record.enemy, spawnAt);
        if (!enemy) return nullptr;
        enemy->id = authored_ + k;
        enemy->transform->SetLocalEulerAngles(record.enemySpawnRot);
        enemy->assignedCombatSpots = spots;
        MakeUnkillable(enemy);
        enemy->softHealth = 0;
        enemy->startingHealthMultiplier = 1;
        enemy->Damage(1);
        enemy->Alert(false);
        ApplyEnemyRecord(*enemy, record);
        // A bell boy would run for the alarm and a stand-by enemy never fights: both stand and
        // shoot here, which is what the stage's riflemen do.
        if (record.spawnBehaviour == SpawnBehaviour::BellBoy) {
            enemy->spawnBehaviourIndex = static_cast<std::int32_t>(SpawnBehaviour::OnSpot);
        }
        enemy->attackBehaviourIndex = static_cast<std::int32_t>(AttackBehaviour::Shoot);
        enemy->enemySwitch = nullptr;
        enemy->InitializeAI();
        EnemyManager::instance->AddActiveEnemy(enemy);
        return enemy;
    }

    // Bullets that hit or expired are fired again, alternately by the soldier's gun at a random
    // enemy and by a random enemy at the soldier, each with a little spread so that some miss and
    // fly their whole life.
    void TopUpBullets() {
        const std::vector<Enemy*>& enemies = EnemyManager::instance->activeEnemies;
        if (enemies.empty()) return;
        survivors_ = BulletsInFlight();
        int missing = bulletTarget_ - survivors_;
        std::uniform_int_distribution<std::size_t> pick(0, enemies.size() - 1);
        std::uniform_real_distribution<float> spread(-0.6f, 0.6f);
        for (; missing > 0; --missing) {
            Enemy* enemy = enemies[pick(random_)];
            const Vec3 jitter{spread(random_), spread(random_), 0};
            if (soldierTurn_) {
                FireSoldierBullet(enemy, jitter);
            } else {
                FireEnemyBullet(enemy, jitter);
            }
            soldierTurn_ = !soldierTurn_;
        }
    }

    static Vec3 Direction(const Vec3& from, const Vec3& to) {
        const Vec3 d = to - from;
        const float len = glm::length(d);
        return len > 1e-5f ? d / len : Vec3{0, 0, 1};
    }

    // As the soldier's body fires its equipped weapon.
    static void FireSoldierBullet(Enemy* enemy, const Vec3& jitter) {
        SquadMember* body = PlayerController::instance->playingMember;
        if (!body || !body->equippedWeapon) return;
        const WeaponObject* weapon = body->equippedWeapon;
        Transform* from = weapon->gunPoint ? weapon->gunPoint : body->transform;
        Transform* target = enemy->hitbox ? enemy->hitbox : enemy->transform;
        const Vec3 dir = Direction(from->position(), target->position() + jitter);
        Bullet* bullet =
            BulletManager::instance->SpawnBullet(weapon->bulletType, from, target, dir);
        if (!bullet) return;
        bullet->decalType = static_cast<std::int32_t>(weapon->decalType);
        bullet->shotBy = body->gameObject->tag;
        bullet->impactSFXId = weapon->impactSfxId;
        if (bullet->thisCollider) bullet->thisCollider->SetEnabled(true);
    }

    // As an enemy's Shoot fires at the soldier's come-out point.
    static void FireEnemyBullet(Enemy* enemy, const Vec3& jitter) {
        Transform* from = enemy->gunPoint ? enemy->gunPoint : enemy->transform;
        const Vec3 aim = enemy_links::PlayerComeOutPoint(from->position() + from->forward() * 10.f);
        enemy_links::FireEnemyBullet(enemy->bulletType, from, enemy_links::PlayerHitbox(),
                                     Direction(from->position(), aim + jitter), true);
    }

    fs::path dir_;
    std::unique_ptr<Engine> engine_;
    std::string error_;
    int authored_ = 0;
    int enemyTarget_ = -1;
    int bulletTarget_ = -1;
    std::vector<Enemy*> extras_;
    std::minstd_rand random_{12345};
    bool soldierTurn_ = true;
    int survivors_ = 0;
};

}  // namespace bench
