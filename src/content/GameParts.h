#pragma once
// What each subsystem adds to the game: its object templates (ids of templates.json, made with
// Instantiate) and the manager objects of the game's first scene. The boot code and the scene
// builder call these in a fixed order, so adding a subsystem means filling in its two functions.
#include <string>
#include <vector>

namespace hf::game {

class GameContent;
class GameData;

// Templates. Each registers every id of its kinds in templates.json and appends every problem
// with its content as "file: json/path: reason". Ids:
//   projectiles: bullet_player, boss_shell, bullet_arc, bullet_destructible, rocket, grenade;
//   effects: fx_muzzle_0..2, fx_decal_0..2, fx_impact, fx_blood, fx_explosion, fx_enemy_die;
//   enemies: enemy_rifle, enemy_smg, enemy_shotgun, enemy_heavy, enemy_sniper, enemy_grenadier,
//            enemy_runner, enemy_bellboy; bosses: boss_brute, boss_commander; switch_alarm;
//   weapons: weapon_0..weapon_7 (by weapon index); squad: squad_0..squad_4 (by character index).
void RegisterProjectileTemplates(const GameContent& content, std::vector<std::string>& problems);
void RegisterEnemyTemplates(const GameContent& content, std::vector<std::string>& problems);
void RegisterWeaponTemplates(const GameContent& content, const GameData& balance,
                             std::vector<std::string>& problems);
void RegisterSquadTemplates(const GameContent& content, std::vector<std::string>& problems);

// Manager objects of the game's first scene, created in this order by its builder.
void BuildPlayerObjects();       // PlayerController, InputController, GameCamera, BulletCamera
void BuildCombatManagers();      // EnemyManager
void BuildProjectileManagers();  // BulletManager and the projectile and effect pools
void BuildWeaponManagers();      // WeaponManager and the weapon cards of UpgradeCanvas
void BuildSquadManagers();       // SquadManager and its pool

}  // namespace hf::game
