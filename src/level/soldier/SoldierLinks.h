#pragma once
// The soldier's calls into the other subsystems (level flow, enemies, squad), gathered here so
// that the soldier, its input and its cameras read as their own rules. A subsystem that is not
// in the scene is skipped, as a missing reference would be.
#include <string_view>

#include "platform/core/Math.h"

namespace hf {
class Transform;
}  // namespace hf

namespace hf::game {

class SquadMember;

namespace soldier {

// Level flow.
bool StageOver();
bool LastStageOfSet();
bool EnemiesOpenedFire();
bool AlertAllOnFirstShot();
void ReportPlayerDeath();
void ResetCeaseFire();
void HideHoldText();
void UpdateHealthBar(int health, bool heal);

// Enemies: the first active enemy is the one every shot aims at.
Transform* FirstEnemyHitbox();
bool FirstEnemyAlive();
void AlertActiveEnemies();

// The character that is the soldier's body.
void BodyTrigger(SquadMember* body, std::string_view trigger);
void BodyWeaponTrigger(SquadMember* body, std::string_view trigger);
void BodyRotateTowards(SquadMember* body, const Vec3& point);
void BodyResetRotation(SquadMember* body);
void BodyDance(SquadMember* body);
void BodyGotHit(SquadMember* body);
void BodyShoot(SquadMember* body);
void BodyDualShoot(SquadMember* body);

// Squad buttons, once the soldier is in cover.
void SquadButtonsInteractable(bool on);

}  // namespace soldier
}  // namespace hf::game
