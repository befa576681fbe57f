/*
 * Plays a whole prestige through the real game, headless, and checks what it pays, resets and
 * keeps. The test writes a save and a script into a data folder of its own, runs the program on
 * them and reads three dumps from its output: one in the shop before the prestige and two after
 * it. The expected reward is worked out from the same balance.json that ships with the game, so it
 * follows changes to those numbers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TempPath.h"
#include "app/App.h"
#include "app/HeadlessRunner.h"
#include "lifecycle/SaveData.h"
#include "lifecycle/SaveDataJson.h"
#include "platform/core/Clock.h"

namespace hf::app {
namespace {

using Json = nlohmann::ordered_json;

// A missing or broken file makes parse throw, which fails the test at once instead of letting it
// go on with empty values.
Json ReadAsset(const std::string& name) {
    std::ifstream in(AssetsDir() + "/" + name);
    return Json::parse(in);
}

// A player one level short of the prestige level, with a strong gun, gems, a second character
// and health bought, plays that level by script, prestiges from the upgrade screen and watches
// the scene to its end.
TEST(PrestigeScriptTest, AScriptedPrestigePaysTheFormulaOnceAndResetsTheRun) {
    const std::filesystem::path data = hf::test::TempPath("holdfire-prestige-script-test");
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    const Json balance = ReadAsset("balance.json");
    const int start = balance["minPrestigeLevel"].get<int>();

    game::SaveData save;
    save.lastActiveTime = game::FormatSaveTime(Clock::Now());
    save.levelData.currentLevel = start;
    game::PlayerData& p = save.playerData;
    p.playerHighestLevel = start;
    p.playerGem = 3;
    p.playerGold = 5000;
    p.weaponOwnedList = {0};
    // Strong enough for the prestige level's enemies within the script's four trips out.
    p.weaponUpgradeCount = {300};
    // The two lists go together by position: character 0 has 2 upgrades and character 1 has 1. The
    // same numbers are looked for after the prestige.
    p.characterUpgradeUnlockedList = {0, 1};
    p.characterUpgradeCountList = {2, 1};
    p.hpUpgradeCount = 2;
    // The tutorials were seen long ago, including the one that first holds prestige back.
    save.tutorialData.tutorialDones.assign(7, true);
    std::ofstream(data / "PlayerSave") << game::SaveDataToJson(save).dump();

    std::string script = "wait 5\n";
    // Each trip is 1.5 s of holding and 0.5 s of rest, 8 s in all.
    for (int i = 0; i < 4; ++i) script += "hold\nwait 1.5\nrelease\nwait 0.5\n";
    // The first dump is taken in the shop, the second 10 s after the confirmation and the third 5
    // s later, so a reward paid a second time would show.
    script +=
        "wait 4\n"
        "click ResultCanvas/winResultUI/winClaimAccumulatedGoldButton\n"
        "wait 3\n"
        "dump\n"
        "click UpgradeCanvas/weaponUpgradeScrollRect/prestigeUI/bounceAnim/prestigeGemButton\n"
        "wait 1\n"
        "click UpgradeCanvas/prestigePopUpPanel/prestigePopupUI/confirmPrestigeButton\n"
        "wait 10\n"
        "dump\n"
        "wait 5\n"
        "dump\n"
        "quit\n";
    std::ofstream(data / "prestige.txt") << script;

    Options options;
    options.headless = true;
    options.dataDir = data.string();
    options.scriptFile = (data / "prestige.txt").string();
    options.seed = 0x853c49e6748fea9bull;  // the run this script was written against
    std::ostringstream out, err;
    ASSERT_EQ(RunProgram(options, RealGameBoot(AssetsDir()), out, err), 0) << err.str();
    std::vector<Json> dumps;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        // The output may hold other lines; only those that open with a brace are taken as dumps.
        if (!line.empty() && line.front() == '{') dumps.push_back(Json::parse(line));
    }
    ASSERT_EQ(dumps.size(), 3u) << out.str();

    // The level was won: the next one counts for the reward.
    const Json& before = dumps[0];
    ASSERT_TRUE(before["upgrade"]["open"].get<bool>()) << "the script did not reach the shop";
    const int level = before["level"]["currentLevel"].get<int>();
    ASSERT_EQ(level, start + 1);
    int passed = 0;
    // Counts the thresholds strictly below the level: with thresholds of 5 and 10, level 10 has
    // passed one.
    for (const Json& t : balance["gemMultiplierIncreaseWhenLevelReached"]) {
        if (level > t.get<int>()) ++passed;
    }
    // One level was won, so level - start is 1. A starting reward of 10 with 2 thresholds passed
    // would give 2 * (10 + 1 * 2) = 24.
    const int reward =
        2 * (balance["startingPrestigeGemReward"].get<int>() + (level - start) * passed);
    EXPECT_EQ(before["prestige"]["reward"].get<int>(), reward);
    EXPECT_TRUE(before["prestige"]["available"].get<bool>());
    // Read just before the prestige rather than taken as the 3 in the save, so gems gained on the
    // way do not upset the sum.
    const int gems = before["wallet"]["gem"].get<int>();

    for (const Json* after : {&dumps[1], &dumps[2]}) {
        const Json& wallet = (*after)["wallet"];
        EXPECT_EQ(wallet["gem"].get<int>(), gems + reward) << "credited exactly once";
        EXPECT_EQ(wallet["gold"].get<double>(), 0);
        EXPECT_EQ(wallet["prestigeCount"].get<int>(), 1);
        EXPECT_EQ(wallet["hpUpgradeCount"].get<int>(), 2);
        EXPECT_EQ(wallet["characterUpgradesUnlockedList"], Json::parse("[0,1]"));
        EXPECT_EQ(wallet["characterUpgradesCountList"][0].get<int>(), 2);
        EXPECT_EQ(wallet["characterUpgradesCountList"][1].get<int>(), 1);
        // With at least two cards the loop below meets a locked weapon too, not just weapon 0,
        // whose 300 upgrades must be back at 0.
        ASSERT_GE((*after)["upgrade"]["weapons"].size(), 2u) << "the dump lists the weapon cards";
        for (const Json& w : (*after)["upgrade"]["weapons"]) {
            const int index = w["index"].get<int>();
            EXPECT_EQ(w["locked"].get<bool>(), index != 0) << index;
            EXPECT_EQ(w["level"].get<int>(), 0) << index;
        }
        EXPECT_EQ((*after)["level"]["currentLevel"].get<int>(), 1);
        EXPECT_EQ((*after)["level"]["currentSequence"].get<int>(), 0);
        EXPECT_TRUE((*after)["level"]["connected"].get<bool>());
        EXPECT_FALSE((*after)["prestige"]["scene"].get<bool>());
    }
    // A failed ASSERT returns before this line and leaves the save and the script behind to be
    // looked at.
    std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace hf::app
