#pragma once
// The records in which levels are authored. They hold values and references to objects of the
// level scene (points, set pieces, switches); they own none of them. Enemies are named by their
// template id, resolved by the enemy pools.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace hf {
class GameObject;
class Transform;
}  // namespace hf

namespace hf::game {

enum class PlayerAnimSet : std::int32_t { CoverL = 0, CoverR = 1, LeanL = 2, LeanR = 3 };

// 6 has no name and selects cover-and-shoot.
enum class SpawnBehaviour : std::int32_t {
    OnSpot = 0,
    Patrol = 1,
    GoTo = 2,
    RunAndGun = 3,
    RunAndGunAndDuck = 4,
    BellBoy = 5,
};
inline constexpr std::int32_t kSpawnBehaviourCoverAndShoot = 6;

// Suicide acts exactly like Shoot.
enum class AttackBehaviour : std::int32_t { Shoot = 0, StandBy = 1, Suicide = 2 };

struct CombatPositions {
    Transform* waypoint = nullptr;
    Transform* shootingSpot = nullptr;
};

struct EnemyAndBehaviour {
    std::string enemy;  // template id of kind "enemy" or "boss"
    bool phaseByPhase = false;
    float nextPhaseEnemyHealthReq = 0;
    SpawnBehaviour spawnBehaviour = SpawnBehaviour::OnSpot;
    AttackBehaviour attackBehaviour = AttackBehaviour::Shoot;
    std::int32_t idleIndex = 0;
    std::int32_t alertIndex = 0;
    Vec3 enemySpawnRot{0, 0, 0};
    std::vector<CombatPositions> combatPositions;
    std::int32_t enemyBulletType = 0;
    std::int32_t enemyShotsTillReload = 1;
    std::int32_t enemyActualShotInterval = 0;
    float enemyPreShootDelay = 1;
    float enemyShootDownTime = 5;
    float enemyRotateSpeed = 360;
    float enemyPathingSpeed = 3;
    float enemyPathingInterval = 2;
    std::int32_t duckAmount = 1;
    float duckDuration = 1;
    GameObject* enemySwitch = nullptr;  // the scene's EnemySwitch trigger, or none
};

struct LevelSequence {
    Transform* playerStartPoint = nullptr;
    Transform* playerHidePoint = nullptr;
    Transform* playerShootPoint = nullptr;
    Vec3 playerDefaultRot{0, 0, 0};
    float playerMoveDelay = 0;
    PlayerAnimSet playerAnimSet = PlayerAnimSet::CoverL;
    std::vector<Transform*> squadSpawnPoint;
    float camStartupDelay = 0.25f;
    float camSpeed = 0.2f;
    Vec3 camPos{0, 0, 0};
    Vec3 camRot{0, 0, 0};
    Vec3 bulletCamPos{0, 0, 0};
    Vec3 bulletCamRot{0, 0, 0};
    bool bossStage = false;
    std::vector<EnemyAndBehaviour> enemies;
    std::int32_t enemyDamage = 0;
};

struct LevelSetData {
    std::string name;
    std::int32_t index = 0;
    GameObject* setPiece = nullptr;
    bool alertAllEnemiesOnceShot = false;
    std::vector<LevelSequence> sequence;
};

}  // namespace hf::game
