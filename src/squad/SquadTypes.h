#pragma once
// The squad's shared enumerations. A DanceType's name doubles as the body animator's trigger, so
// the names below are data as much as code: renaming one breaks the victory dance.
#include <cstdint>
#include <optional>
#include <string_view>

namespace hf::game {

enum class AbilityType : std::int32_t {
    Main = 0,  // no ability; never gets a visible call button
    Grenade = 1,
    LaserBeam = 2,
    Spray = 3,
    Barrage = 4,
};

enum class DanceType : std::int32_t {
    BuckyDance = 0,
    SealDance = 1,
    GhilieDance = 2,
    DoggeDance = 3,
    LisaDance = 4,
};

std::string_view ToString(AbilityType type);
std::string_view ToString(DanceType type);
std::optional<AbilityType> AbilityTypeFromString(std::string_view name);
std::optional<DanceType> DanceTypeFromString(std::string_view name);

// Body triggers of the ability animations; empty for Main, which plays none.
std::string_view SquadAbilityTrigger(AbilityType type);
std::string_view PlayerAbilityTrigger(AbilityType type);

}  // namespace hf::game
