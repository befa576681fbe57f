#pragma once
// The five squad characters of assets/squad.json: who they are (ability, dance, own weapon) and
// how they look (colours and build of the humanoid rig), in character order.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "squad/SquadTypes.h"

namespace hf::game {

struct SquadCharacterDef {
    std::string name;
    AbilityType abilityType = AbilityType::Main;
    DanceType danceType = DanceType::BuckyDance;
    // The dance state of the humanoid controller this character's dance trigger leads to.
    std::string danceState;
    std::int32_t originalWeaponIndex = 0;
    float assistDuration = 4;
    float baseHealth = 100;
    Vec3 build{1, 1, 1};  // scale of the body: width, height, depth
    Color uniform = Color::White();
    Color trousers = Color::White();
    Color skin = Color::White();
    // Which of the roster's outfits (headgear, vest, kit) the body wears.
    std::int32_t outfit = 0;
    std::string rightHand = "Hand_R";
    std::string leftHand = "Hand_L";
};

// Reads the character list; `characterCount` is how many the game has (one per character rule)
// and `weaponCount` bounds the own weapons (0: not checked). Each problem is appended as
// "file: json/path: reason"; false when any was found, leaving `out` untouched.
bool LoadSquadCharacters(std::string_view text, const std::string& file, std::size_t characterCount,
                         std::size_t weaponCount, std::vector<SquadCharacterDef>& out,
                         std::vector<std::string>& problems);

// Character i's ability must be the one its character card describes (`cardTypes[i]`, the
// AbilityType of rule i): the card's text and the ability's damage rule both follow the card.
void CheckSquadAbilities(const std::vector<SquadCharacterDef>& characters,
                         const std::vector<int>& cardTypes, const std::string& file,
                         std::vector<std::string>& problems);

}  // namespace hf::game
