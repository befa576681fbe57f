#pragma once
// What enemies need from level flow, the soldier, input and the projectile pools, gathered in one
// place. Each answer is the one that lets play go on when its manager is not there, so an enemy
// also works alone in a test scene.
#include <cstdint>

#include "platform/core/Event.h"
#include "platform/core/Math.h"

namespace hf {
class GameObject;
class Transform;
}  // namespace hf

namespace hf::game {

class Enemy;

namespace enemy_links {

bool LevelOver();
bool EnemyOpenFire();
bool InChallengeLevel();
std::int32_t CurrentSequence();
// Ends the stage or moves the aim on; `enemy` is the one that died.
void ReportEnemyDeath(Enemy* enemy);
void ReportPlayerDeath();
// The current stage's shooting point of the soldier, or none.
Transform* PlayerShootPoint();
// Where enemy bullets and turns aim at the soldier, or none.
Transform* PlayerHitbox();
Transform* PlayerTransform();
// Shooting point's x and z at the hit box's height.
Vec3 PlayerComeOutPoint(const Vec3& fallback);
// A phase-out takes the finger off the screen and keeps it off until the next stage.
void ReleaseAndBlockInput();
// One enemy projectile from the pools, "Enemy" as shooter; the bullet object or none.
GameObject* FireEnemyBullet(std::int32_t bulletType, Transform* gunPoint, Transform* target,
                            const Vec3& direction, bool enableCollider);
void SpawnMuzzle(std::int32_t muzzleType, Transform* gunPoint);
void AddPriorityTarget(GameObject* object);
// The soldier's second-hit event, which sends a bell boy to its switch; `held` keeps the
// subscription while on.
void SubscribeSecondBullet(Enemy* enemy, bool on, Subscription& held);

// The first level's guided tutorial (tutorial 1). Without the tutorials it reads as done and
// prepared, so enemies fire as in any other level.
bool FirstLevelOutsideChallenges();
// The first enemy record of the first stage of the first set: its phase-out health share.
float FirstEnemyPhaseRequirement();
bool TutorialTwoPrepped();
void PrepareTutorialTwo();
bool TutorialTwoDone();
// Input blocked, the soldier sent to cover, the camera unfocused, tutorial 1 and its routine.
void StartTutorialTwo();
// True once: an ongoing tutorial 1 ends with the enemy's reload after its shot.
bool TutorialTwoOngoing();
void EndTutorialTwo();

}  // namespace enemy_links
}  // namespace hf::game
