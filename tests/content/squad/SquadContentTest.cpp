/*
 * Feeds the squad loader one character entry that holds several mistakes at once, and checks that
 * it refuses the text, reports the mistakes by file and JSON path, and hands back no characters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/squad/SquadContent.h"

namespace hf::game {
namespace {

TEST(SquadContent, BadCharactersAreReportedWithFileAndPath) {
    const char* text = R"({"characters": [
        {"name": "A", "abilityType": "Nuke", "danceType": "SealDance", "danceState": "SealDance",
         "originalWeaponIndex": 12, "assistDuration": 4, "build": [1, 1, 1],
         "colors": {"uniform": "green", "trousers": "#000000", "skin": "#ffffff"},
         "hands": {"right": "Hand_R", "left": "Hand_L"}, "colour": 1}]})";
    std::vector<SquadCharacterDef> out;
    std::vector<std::string> problems;
    EXPECT_FALSE(LoadSquadCharacters(text, "squad.json", 2, 9, out, problems));
    // Compares just the start of a problem: rfind with position 0 can match at index 0 alone. The
    // wording after the prefix may therefore change freely.
    auto has = [&](const std::string& start) {
        for (const std::string& p : problems) {
            if (p.rfind(start, 0) == 0) return true;
        }
        return false;
    };
    // The text holds one character while the call asks for 2.
    EXPECT_TRUE(has("squad.json: /characters: needs 2 characters"));
    EXPECT_TRUE(has("squad.json: /characters/0/abilityType: unknown value"));
    EXPECT_TRUE(has("squad.json: /characters/0/originalWeaponIndex:"));
    EXPECT_TRUE(has("squad.json: /characters/0/colors/uniform:"));
    EXPECT_TRUE(has("squad.json: /characters/0/colour: unknown key"));
    EXPECT_TRUE(has("squad.json: /characters/0/outfit: missing"));
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace hf::game
