#pragma once
// What the squad's abilities look like in the world: the grenade and the rocket with their
// blast, the sniper's laser at the gun and its mark on the target; and the ability manager that
// throws them.
namespace hf::game {

class AbilityManager;

// Registers ability_grenade, ability_rocket, fx_ability_blast, fx_sniper_laser, fx_sniper_mark.
void RegisterAbilityTemplates();
// The ability manager with its pool parents and templates (the first one stays `instance`).
AbilityManager* BuildAbilityManager();

inline constexpr const char* kSniperLaserTemplate = "fx_sniper_laser";
inline constexpr const char* kSniperMarkTemplate = "fx_sniper_mark";

}  // namespace hf::game
