// The squad in the shipped game, headless: every unlocked member called once in level 3 hurts
// the enemies, and the used-squad list of the save comes back on the next launch.
#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "TempPath.h"
#include "app/App.h"
#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"

namespace hf::app {
namespace {

using Json = nlohmann::json;

// Level 3, every character unlocked at its first level, the captain played with the first gun.
constexpr const char* kSave =
    R"({"lastActiveTime":"12/24/2026 21:11:56","levelData":{"currentLevel":3,)"
    R"("currentLevelSequence":0,"currentChallengeLevel":0,"highestChallengeLevel":0,)"
    R"("usedSquadIndex":[]},"playerData":{"endGame":false,"playerGem":0,"playerGold":0.0,)"
    R"("playerPrestigeCount":0,"playerHighestLevel":3,"goldDropUpgradeCount":0,)"
    R"("offlineIncomeUpgradeCount":0,"hpUpgradeCount":0,"equippedWeaponIndex":0,)"
    R"("equippedCharacterIndex":0,"shownPlayerPrestigeReminder":false,"weaponOwnedList":[0],)"
    R"("weaponOwnedBeforeList":[],"weaponUpgradeCount":[0,0,0,0,0,0,0,0,0],)"
    R"("characterUpgradeUnlockedList":[0,1,2,3,4],"characterUpgradeCountList":[1,1,1,1,1]},)"
    R"("audioData":{"bgmMuted":false,"sfxMuted":false},"tutorialData":{"tutorialDones":[]}})";

class SquadGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // One folder per test: ctest runs them side by side.
        dir = hf::test::TempPath(std::string("holdfire-squad-") +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "PlayerSave") << kSave;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Runs `script` headless on the data folder; every dump line it printed, in order.
    std::vector<Json> Run(const std::string& script, double seconds) {
        const std::filesystem::path file = dir / "script.txt";
        std::ofstream(file) << script;
        Options options;
        options.headless = true;
        options.dataDir = dir.string();
        options.scriptFile = file.string();
        options.seconds = seconds;
        options.seed = 11;  // the same run every time
        std::ostringstream out, err;
        EXPECT_EQ(RunProgram(options, RealGameBoot(AssetsDir()), out, err), 0) << err.str();
        std::vector<Json> dumps;
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty() && line.front() == '{') dumps.push_back(Json::parse(line));
        }
        return dumps;
    }

    static double EnemyHealth(const Json& dump) {
        double sum = 0;
        for (const Json& e : dump["enemies"]) sum += e["health"].get<double>();
        return sum;
    }

    std::filesystem::path dir;
};

TEST_F(SquadGameTest, EachMemberCalledOnceInLevelThreeDealsDamage) {
    // The soldier never shoots: whatever the enemies lose, the squad took.
    std::string script = "wait 4\ndump\n";
    for (int i = 1; i <= 4; ++i) {
        script += "click SquadButtons/squadUIPoolParent/squadButton" + std::to_string(i) +
                  "\nwait 0.05\ndump\nwait 2.6\ndump\n";
    }
    script += "quit\n";
    const std::vector<Json> dumps = Run(script, 30);
    ASSERT_EQ(dumps.size(), 9u);
    EXPECT_EQ(dumps[0]["level"]["currentLevel"], 3);
    // The captain's and the four called members' buttons.
    for (const Json& d : dumps) ASSERT_EQ(d["squad"]["buttons"].size(), 5u) << d["squad"];
    for (const Json& b : dumps[0]["squad"]["buttons"]) {
        // The captain has no ability; every other unlocked character has a button to press.
        EXPECT_EQ(b["visible"], b["index"] != 0) << b;
    }
    for (int call = 0; call < 4; ++call) {
        const Json& before = dumps[static_cast<std::size_t>(2 * call)];
        const Json& during = dumps[static_cast<std::size_t>(2 * call + 1)];
        const Json& after = dumps[static_cast<std::size_t>(2 * call + 2)];
        // Every button is off while the assist runs, the pressed one counting down.
        for (const Json& b : during["squad"]["buttons"]) EXPECT_FALSE(b["interactable"]) << b;
        EXPECT_TRUE(during["squad"]["buttons"][call + 1]["onCooldown"]);
        EXPECT_FALSE(during["squad"]["assisting"].is_null()) << "call " << call;
        const bool stageWon =
            after["level"]["currentSequence"] != before["level"]["currentSequence"];
        const bool hurt = EnemyHealth(after) < EnemyHealth(before) - 1e-3;
        EXPECT_TRUE(stageWon || hurt)
            << "call " << call << ": " << before["enemies"] << " -> " << after["enemies"];
        // The assist is over: the others are pressable again, the pressed one is not.
        EXPECT_TRUE(after["squad"]["assisting"].is_null()) << "call " << call;
        EXPECT_FALSE(after["squad"]["buttons"][call + 1]["interactable"]);
    }
}

TEST_F(SquadGameTest, TheUsedSquadListSurvivesARestart) {
    // Two calls, then a stage start copies them into the saved list; the game saves on quit.
    const std::vector<Json> first =
        Run("wait 4\nclick SquadButtons/squadUIPoolParent/squadButton1\nwait 2.6\n"
            "click SquadButtons/squadUIPoolParent/squadButton2\nwait 3\ndump\nquit\n",
            30);
    ASSERT_EQ(first.size(), 1u);
    const Json used = first[0]["squad"]["usedSquadList"];
    ASSERT_FALSE(used.empty()) << first[0]["squad"];

    // The read save holds the list; the stage start keeps it while the cooldowns run again.
    const std::vector<Json> second = Run("wait 4\ndump\nquit\n", 10);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0]["save"]["levelData"]["usedSquadIndex"], used);
    EXPECT_EQ(second[0]["squad"]["usedSquadList"], used);
    for (const Json& i : used) {
        const Json& b = second[0]["squad"]["buttons"][i.get<int>()];
        EXPECT_TRUE(b["onCooldown"]) << b;
        EXPECT_FALSE(b["interactable"]) << b;
        EXPECT_GT(b["cooldownLeft"].get<double>(), 0) << b;
    }
}

// The twin pistols' shooting clip fires the off hand too: one bullet from each gun per cycle.
TEST_F(SquadGameTest, TwinPistolsFireBothGunsEachShot) {
    std::string save = kSave;
    auto swap = [&save](const std::string& from, const std::string& to) {
        save.replace(save.find(from), from.size(), to);
    };
    swap(R"("equippedWeaponIndex":0)", R"("equippedWeaponIndex":1)");
    swap(R"("weaponOwnedList":[0])", R"("weaponOwnedList":[0,1])");
    std::ofstream(dir / "PlayerSave") << save;
    const std::vector<Json> dumps = Run("wait 4\nhold\nwait 1.2\ndump\nrelease\nquit\n", 10);
    ASSERT_EQ(dumps.size(), 1u);
    const Json& shots = dumps[0]["squad"]["soldierShots"];
    const int main = shots["main"].get<int>();
    const int off = shots["offHand"].get<int>();
    EXPECT_GE(main, 2) << shots;
    // The look may fall between a cycle's two shots.
    EXPECT_TRUE(off == main || off == main - 1) << shots;
}

// On level 3 with the whole squad unlocked the autopilot meets stages a careful player calls
// help for, and its summary says how often it did.
TEST_F(SquadGameTest, TheAutopilotCallsTheSquadAndCountsItsCalls) {
    Options options;
    options.headless = true;
    options.autoplay = true;
    options.levels = 1;
    options.dataDir = dir.string();
    std::ostringstream out, err;
    ASSERT_EQ(RunProgram(options, RealGameBoot(AssetsDir()), out, err), 0) << err.str();
    std::smatch m;
    const std::string text = out.str();
    ASSERT_TRUE(std::regex_search(text, m, std::regex(R"(, (\d+) squad calls?;)"))) << text;
    EXPECT_GE(std::stoi(m[1]), 1) << text;
    EXPECT_NE(text.find("1 level played, 1 won"), std::string::npos) << text;
}

}  // namespace
}  // namespace hf::app
