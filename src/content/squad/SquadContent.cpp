/*
 * Turns the squad's JSON text into character definitions and checks them against the rest of the
 * game's data. LoadSquadCharacters reads each entry through ReadCharacter, which collects errors
 * under the entry's JSON path, and hands over the list only when the whole text was read without a
 * problem. CheckSquadAbilities is a separate, later step, since it needs the types of the
 * character cards as well as a loaded list.
 */
#include "content/squad/SquadContent.h"

#include <algorithm>

#include "content/ContentFields.h"
#include "platform/storage/Json.h"

namespace hf::game {
namespace {

// The key is required, and text that is not a colour leaves `out` at its earlier value.
void ReadColor(ContentFields& f, std::string_view key, Color& out) {
    std::string text;
    f.String(key, text, true);
    if (text.empty()) return;  // already reported as missing
    if (auto c = Color::FromHex(text)) {
        out = *c;
    } else {
        f.errors().Add(f.PathOf(key), "\"" + text + "\" is not a #rrggbb or #rrggbbaa colour");
    }
}

void ReadCharacter(const Json& value, const std::string& path, std::size_t weaponCount,
                   JsonErrors& errors, SquadCharacterDef& c) {
    ContentFields f(value, path, errors);
    if (!f.isObject()) return;
    f.String("name", c.name, true);

    std::int32_t ability = 0;
    if (!f.Raw("abilityType")) errors.Add(f.PathOf("abilityType"), "missing");
    // The position in the name list is cast straight to the enum, so \"LaserBeam\" becomes 2; the
    // names must stay in the order of AbilityType. The same holds for the dances below.
    f.Enum("abilityType", ability, {"Main", "Grenade", "LaserBeam", "Spray", "Barrage"}, 4);
    c.abilityType = static_cast<AbilityType>(ability);

    std::int32_t dance = 0;
    if (!f.Raw("danceType")) errors.Add(f.PathOf("danceType"), "missing");
    f.Enum("danceType", dance,
           {"BuckyDance", "SealDance", "GhilieDance", "DoggeDance", "LisaDance"}, 4);
    c.danceType = static_cast<DanceType>(dance);

    f.String("danceState", c.danceState, true);
    // Twelve weapons allow indices 0 to 11. A count of 0 lifts the upper limit, as 0 - 1 would
    // leave no valid index at all.
    const std::int32_t maxWeapon =
        weaponCount > 0 ? static_cast<std::int32_t>(weaponCount) - 1 : ContentFields::kIntMax;
    f.Int("originalWeaponIndex", c.originalWeaponIndex, true, 0, maxWeapon);
    f.Float("assistDuration", c.assistDuration, true, 0.1f, 600);
    f.Float("baseHealth", c.baseHealth, false, 1);
    f.Int("outfit", c.outfit, true, 0, 4);
    f.Vector3("build", c.build, true);
    // Stops at the first bad axis, so a build of {1, 2.5, 3} is reported once and not twice.
    for (int i = 0; i < 3; ++i) {
        if (c.build[i] < 0.5f || c.build[i] > 2.0f) {
            errors.Add(f.PathOf("build"), "each scale must be within 0.5 .. 2");
            break;
        }
    }
    if (const Json* colors = f.Object("colors", true)) {
        ContentFields cf(*colors, f.PathOf("colors"), errors);
        ReadColor(cf, "uniform", c.uniform);
        ReadColor(cf, "trousers", c.trousers);
        ReadColor(cf, "skin", c.skin);
    }
    if (const Json* hands = f.Object("hands", true)) {
        ContentFields hands_(*hands, f.PathOf("hands"), errors);
        hands_.String("right", c.rightHand, true);
        hands_.String("left", c.leftHand, true);
    }
}

}  // namespace

bool LoadSquadCharacters(std::string_view text, const std::string& file, std::size_t characterCount,
                         std::size_t weaponCount, std::vector<SquadCharacterDef>& out,
                         std::vector<std::string>& problems) {
    std::vector<SquadCharacterDef> result;
    const bool read = ReadContentFile(text, file, problems, [&](ContentFields& top) {
        JsonErrors& errors = top.errors();
        if (const Json* list = top.Array("characters", true)) {
            // A wrong count does not end the reading: the entries are still checked, so one run
            // shows their problems too.
            if (list->size() != characterCount) {
                errors.Add(top.PathOf("characters"),
                           "needs " + std::to_string(characterCount) +
                               " characters, one per character rule, has " +
                               std::to_string(list->size()));
            }
            for (std::size_t i = 0; i < list->size(); ++i) {
                SquadCharacterDef c;
                ReadCharacter((*list)[i], top.PathOf("characters") + "/" + std::to_string(i),
                              weaponCount, errors, c);
                result.push_back(std::move(c));
            }
        }
    });
    if (!read) return false;
    // Reached only after a clean read, which is what keeps the caller's list whole on failure.
    out = std::move(result);
    return true;
}

void CheckSquadAbilities(const std::vector<SquadCharacterDef>& characters,
                         const std::vector<int>& cardTypes, const std::string& file,
                         std::vector<std::string>& problems) {
    // Compares only the pairs both lists have; a difference in length is not reported here.
    const std::size_t n = std::min(characters.size(), cardTypes.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto card = static_cast<AbilityType>(cardTypes[i]);
        // Both values are indices into the same enum: character 1 with ability 1 against a card of
        // type 2 adds a problem, equal values add nothing.
        if (characters[i].abilityType == card) continue;
        problems.push_back(file + ": /characters/" + std::to_string(i) + "/abilityType: \"" +
                           std::string(ToString(characters[i].abilityType)) +
                           "\", but character card " + std::to_string(i) + " describes \"" +
                           std::string(ToString(card)) + "\"");
    }
}

}  // namespace hf::game
