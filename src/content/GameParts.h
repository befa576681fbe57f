#pragma once
// What each subsystem adds to the game: its object templates (ids of templates.json, made with
// Instantiate) and the manager objects of the game's first scene. The boot code and the scene
// builder call these in a fixed order, so adding a subsystem means filling in its two functions.
#include <string>
#include <vector>

namespace hf::game {

struct GameContent;

// Templates. Each appends every problem with its content as "file: json/path: reason".
void RegisterProjectileTemplates(const GameContent& content, std::vector<std::string>& problems);
void RegisterEnemyTemplates(const GameContent& content, std::vector<std::string>& problems);
void RegisterWeaponTemplates(const GameContent& content, std::vector<std::string>& problems);
void RegisterSquadTemplates(const GameContent& content, std::vector<std::string>& problems);

// Manager objects of the game's first scene, created in this order by its builder.
void BuildPlayerObjects();   // PlayerController, InputController, GameCamera, BulletCamera
void BuildCombatManagers();  // EnemyManager, BulletManager and the effect pools
void BuildWeaponManagers();  // WeaponManager and the weapon cards of UpgradeCanvas
void BuildSquadManagers();   // SquadManager and its pool

}  // namespace hf::game
