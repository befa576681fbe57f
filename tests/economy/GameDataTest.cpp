/*
 * Guards the balance file and the rules its loader enforces. One test loads the authored file and
 * checks the design's promises about prices and damage. The others work on a changed copy of that
 * file or on small broken texts, and compare the reported problems with file name, JSON path and
 * reason. A refused load must leave the data object as it was, and fields that may be absent must
 * fall back to the defaults of the class.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "economy/GameData.h"
#include "platform/storage/Json.h"

namespace hf::game {
namespace {

std::string BalancePath() {
    return GameData::DefaultPath(HOLDFIRE_ASSETS_DIR);
}

// Parses the file anew on each call, so a case can change its copy without touching the next one.
// Unlike the loader under test, parse throws on malformed text.
Json AuthoredBalance() {
    std::ifstream in(BalancePath());
    return Json::parse(in);
}

TEST(GameData, AuthoredBalanceLoadsWithoutProblems) {
    GameData data;
    std::vector<std::string> problems;
    ASSERT_TRUE(data.Load(BalancePath(), problems));
    EXPECT_TRUE(problems.empty()) << problems.front();
    ASSERT_GE(data.fullWeaponList.size(), 8u);
    EXPECT_EQ(std::count_if(data.fullWeaponList.begin(), data.fullWeaponList.end(),
                            [](const WeaponData& w) { return w.dualWield; }),
              1);
    // The first weapon is free; later ones cost more and hit harder.
    EXPECT_EQ(data.fullWeaponList[0].unlockPrice, 0);
    // Starts at 1 because each weapon is compared with the one before it. The comparison is
    // strict, so two neighbours with the same price or damage fail.
    for (std::size_t k = 1; k < data.fullWeaponList.size(); ++k) {
        EXPECT_GT(data.fullWeaponList[k].unlockPrice, data.fullWeaponList[k - 1].unlockPrice);
        EXPECT_GT(data.fullWeaponList[k].damage, data.fullWeaponList[k - 1].damage);
    }
    EXPECT_GE(data.goldUpgrade.upgradeCost.size(), 2u);
    EXPECT_EQ(data.goldUpgrade.upgradeCost[0], 0);  // the first character is free
    EXPECT_GT(data.minPrestigeLevel, 0);
    // The cheapest locked character is within reach of a first prestige's gems.
    const int reward = 2 * data.startingPrestigeGemReward;
    const int cheapest = std::min(
        {data.weaponDamageUpgrade.upgradeCost[0], data.doubleShotUpgrade.upgradeCost[0],
         data.criticalChanceUpgrade.upgradeCost[0], data.weaponDiscountUpgrade.upgradeCost[0]});
    EXPECT_LE(cheapest, reward);
}

// One change to the authored balance and the full problem text it must cause. The name becomes
// part of the test's name, so it must be unique and free of spaces.
struct BadCase {
    const char* name;
    const char* pointer;  // where to change the authored balance
    Json value;           // null with erase: remove the key
    bool erase;
    const char* problem;
};

class GameDataValidation : public ::testing::TestWithParam<BadCase> {};

TEST_P(GameDataValidation, ReportsFilePathAndReasonAndKeepsOldData) {
    const BadCase& c = GetParam();
    Json doc = AuthoredBalance();
    const Json::json_pointer ptr(c.pointer);
    if (c.erase) {
        // Splits the path into container and key: /fullWeaponList/0/upgradePrice erases
        // upgradePrice from the first weapon. For a top-level path such as /weaponDiscountUpgrade
        // the parent is the document itself.
        doc[ptr.parent_pointer()].erase(ptr.back());
    } else {
        // Assigning through a pointer creates a key that does not exist yet, which is how the
        // UnknownField case adds damge.
        doc[ptr] = c.value;
    }
    GameData data;
    // A marker value: if a refused load had already copied part of the document, 77 would be gone
    // or the weapon list below would not be empty.
    data.minPrestigeLevel = 77;
    std::vector<std::string> problems;
    EXPECT_FALSE(data.LoadFromText(doc.dump(), "balance.json", problems));
    // The whole text has to match, not just its start, but other problems may stand beside it.
    EXPECT_NE(std::find(problems.begin(), problems.end(), std::string(c.problem)), problems.end())
        << "got: " << (problems.empty() ? std::string("nothing") : problems.front());
    EXPECT_EQ(data.minPrestigeLevel, 77);
    EXPECT_TRUE(data.fullWeaponList.empty());
}

// The cases lean on the authored file: paths such as /fullWeaponList/3 need at least four weapons.
// In DiscountBeyondFull, a baseValue of 0.5 is reported as 5, which means 10 purchases; with that
// many, 0.1 is the highest value still within 0..1. In Thresholds the list 20, 10 is reported at
// index 1, the first entry lower than the one before it.
INSTANTIATE_TEST_SUITE_P(
    Balance, GameDataValidation,
    ::testing::Values(
        BadCase{"WrongType", "/fullWeaponList/2/damage", "strong", false,
                "balance.json: /fullWeaponList/2/damage: expected a number, found string"},
        BadCase{"MissingField", "/fullWeaponList/0/upgradePrice", nullptr, true,
                "balance.json: /fullWeaponList/0/upgradePrice: missing field"},
        BadCase{"NegativePrice", "/HPUpgrade/upgradeCost/1", -8, false,
                "balance.json: /HPUpgrade/upgradeCost/1: a price must not be less than 0, "
                "found -8"},
        BadCase{"NegativeUnlockPrice", "/fullWeaponList/3/unlockPrice", -1, false,
                "balance.json: /fullWeaponList/3/unlockPrice: must not be less than 0, found -1"},
        BadCase{"FractionalPrice", "/goldUpgrade/upgradeCost/2", 1.5, false,
                "balance.json: /goldUpgrade/upgradeCost/2: expected a whole number, found 1.5"},
        BadCase{"MissingRule", "/weaponDiscountUpgrade", nullptr, true,
                "balance.json: /weaponDiscountUpgrade: missing field"},
        BadCase{"RuleNotObject", "/doubleShotUpgrade", Json::array(), false,
                "balance.json: /doubleShotUpgrade: expected an object, found array"},
        BadCase{"ShortCharacterPrices", "/criticalChanceUpgrade/upgradeCost", Json::array({5}),
                false,
                "balance.json: /criticalChanceUpgrade/upgradeCost: a character's price list "
                "needs at least 2 entries (unlock and upgrade)"},
        BadCase{"DiscountBeyondFull", "/weaponDiscountUpgrade/baseValue", 0.5, false,
                "balance.json: /weaponDiscountUpgrade/baseValue: baseValue times the number of "
                "purchases must lie in 0..1, found 5"},
        BadCase{"UnknownField", "/fullWeaponList/1/damge", 3, false,
                "balance.json: /fullWeaponList/1/damge: unknown field"},
        BadCase{"Thresholds", "/gemMultiplierIncreaseWhenLevelReached", Json::array({20, 10}),
                false,
                "balance.json: /gemMultiplierIncreaseWhenLevelReached/1: thresholds must be in "
                "ascending order"},
        BadCase{"NoWeapons", "/fullWeaponList", Json::array(), false,
                "balance.json: /fullWeaponList: needs at least one weapon"},
        BadCase{"AbilityType", "/goldUpgrade/descs/type", 9, false,
                "balance.json: /goldUpgrade/descs/type: ability type must be 0 to 4"}),
    [](const ::testing::TestParamInfo<BadCase>& i) { return std::string(i.param.name); });

TEST(GameData, DamagedOrMissingFileIsReportedNotThrown) {
    GameData data;
    std::vector<std::string> problems;
    // The array is cut off, so the text is not valid JSON. Only the file name at the start is
    // compared, as the rest of the message is left open.
    EXPECT_FALSE(data.LoadFromText("{\"fullWeaponList\": [", "balance.json", problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].rfind("balance.json: ", 0), 0u) << problems[0];

    // Emptied before each load so that the checks see the problems of that load alone.
    problems.clear();
    // Valid JSON with the wrong root type. Comparing the whole list also proves that nothing else
    // is reported.
    EXPECT_FALSE(data.LoadFromText("[1, 2]", "balance.json", problems));
    EXPECT_EQ(problems,
              std::vector<std::string>{"balance.json: /: expected an object, found array"});

    problems.clear();
    const auto missing = std::filesystem::temp_directory_path() / "holdfire-no-such-balance.json";
    EXPECT_FALSE(data.Load(missing.string(), problems));
    ASSERT_EQ(problems.size(), 1u);
    // The problem names the file without its directory, although Load was given the full path.
    EXPECT_EQ(problems[0].rfind("holdfire-no-such-balance.json: /: cannot be read", 0), 0u);
}

TEST(GameData, OptionalRuleFieldsKeepTheClassDefaults) {
    Json doc = AuthoredBalance();
    // These keys are removed from the copy, so the values checked below cannot come from the file.
    // The data object is new as well, which leaves the class defaults as their source: 0.2, an
    // empty name and false.
    doc["weaponDamageUpgrade"].erase("multiplierValue");
    doc["weaponDamageUpgrade"].erase("descs");
    doc["fullWeaponList"][1].erase("dualWield");
    GameData data;
    std::vector<std::string> problems;
    ASSERT_TRUE(data.LoadFromText(doc.dump(), "balance.json", problems)) << problems.front();
    EXPECT_FLOAT_EQ(data.weaponDamageUpgrade.multiplierValue, 0.2f);
    EXPECT_TRUE(data.weaponDamageUpgrade.descs.characterName.empty());
    EXPECT_FALSE(data.fullWeaponList[1].dualWield);
}

}  // namespace
}  // namespace hf::game
