/*
 * Converts the squad's enumerations to and from their names and picks the animator trigger for
 * each ability. Both directions of the name conversion share one table per enumeration, indexed by
 * the enumerator's value. Values outside the tables give an empty string and unknown names give no
 * value, so callers have to check for both.
 */
#include "squad/SquadTypes.h"

#include <array>

#include "lifecycle/Const.h"

namespace hf::game {
namespace {

// Order matters: each name sits at its enumerator's value, so LaserBeam, which is 2, is the third
// entry. A new enumerator needs its name at the matching place.
constexpr std::array<std::string_view, 5> kAbilityNames = {"Main", "Grenade", "LaserBeam", "Spray",
                                                           "Barrage"};
constexpr std::array<std::string_view, 5> kDanceNames = {"BuckyDance", "SealDance", "GhilieDance",
                                                         "DoggeDance", "LisaDance"};

template <class E, std::size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, E value) {
    // A negative value becomes a huge unsigned number here, so the single upper bound check
    // rejects it as well.
    const auto i = static_cast<std::size_t>(value);
    return i < N ? names[i] : std::string_view{};
}

template <class E, std::size_t N>
std::optional<E> FromName(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i) {
        // The match is exact and case-sensitive: "Spray" gives 3, "spray" gives nothing.
        if (names[i] == name) return static_cast<E>(i);
    }
    return std::nullopt;
}

}  // namespace

std::string_view ToString(AbilityType type) {
    return NameOf(kAbilityNames, type);
}
std::string_view ToString(DanceType type) {
    return NameOf(kDanceNames, type);
}

std::optional<AbilityType> AbilityTypeFromString(std::string_view name) {
    return FromName<AbilityType>(kAbilityNames, name);
}
std::optional<DanceType> DanceTypeFromString(std::string_view name) {
    return FromName<DanceType>(kDanceNames, name);
}

std::string_view SquadAbilityTrigger(AbilityType type) {
    switch (type) {
        case AbilityType::Grenade:
            return Const::MODEL_COMBATGIRL_SQUAD_ABILITY;
        case AbilityType::LaserBeam:
            return Const::MODEL_SNIPER_SQUAD_ABILITY;
        case AbilityType::Spray:
            return Const::MODEL_SEAL_SQUAD_ABILITY;
        case AbilityType::Barrage:
            return Const::MODEL_DOGGE_SQUAD_ABILITY;
        case AbilityType::Main:
            break;
    }
    // Reached by Main and by any value outside the enumeration.
    return {};
}

std::string_view PlayerAbilityTrigger(AbilityType type) {
    switch (type) {
        case AbilityType::Grenade:
            return Const::MODEL_COMBATGIRL_PLAYER_ABILITY;
        case AbilityType::LaserBeam:
            return Const::MODEL_SNIPER_PLAYER_ABILITY;
        case AbilityType::Spray:
            return Const::MODEL_SEAL_PLAYER_ABILITY;
        case AbilityType::Barrage:
            return Const::MODEL_DOGGE_PLAYER_ABILITY;
        case AbilityType::Main:
            break;
    }
    return {};
}

}  // namespace hf::game
