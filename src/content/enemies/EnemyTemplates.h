#pragma once
// Builders of the enemy, boss and switch templates from the numbers of EnemyContent, and the
// enemy manager of the game's first scene with one pool per enemy template.
#include <memory>

#include "content/enemies/EnemyContent.h"

namespace hf {
class GameObject;
class AnimatorController;
struct RigDefinition;
}  // namespace hf

namespace hf::game {

class EnemyManager;

// An active enemy (or boss) object: humanoid rig, capsule body, hit boxes on the enemy layer,
// animator, event relay, ragdoll and alert sign.
GameObject* BuildEnemyTemplate(const EnemyLook& look, const EnemyContent& content);
GameObject* BuildSwitchTemplate(const SwitchLook& look);
void RegisterEnemyTemplatesFrom(const EnemyContent& content);
// The manager with a pool entry per enemy of `content` whose template is registered.
EnemyManager* BuildEnemyManager(const EnemyContent& content);

}  // namespace hf::game
