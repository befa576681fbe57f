#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "TempPath.h"
#include "app/App.h"
#include "app/AutopilotRules.h"
#include "app/HeadlessRunner.h"

namespace hf::app {
namespace {

using K = Decision::Kind;

constexpr const char* kGem =
    "UpgradeCanvas/weaponUpgradeScrollRect/prestigeUI/bounceAnim/prestigeGemButton";
constexpr const char* kConfirm =
    "UpgradeCanvas/prestigePopUpPanel/prestigePopupUI/confirmPrestigeButton";
constexpr const char* kFinish = "UpgradeCanvas/finishButton";
constexpr const char* kSquad = "UpgradeCanvas/container/upgradeTabController/characterTabButton";
constexpr const char* kGuns = "UpgradeCanvas/container/upgradeTabController/gunsTabButton";
constexpr const char* kHealth = "UpgradeCanvas/bottomUpgrade/squadTab/hpBonusButton";

// The upgrade screen with nothing worth buying and prestige on offer, in a run that has played
// ten minutes at a minute a level so far, the reward having grown two gems a level lately and a
// half gem faster each level.
Observed Shop(int reward, int gems, double levelSeconds = 60) {
    Observed o;
    o.upgradeOpen = true;
    o.finishButton = kFinish;
    o.prestigeButton = kGem;
    o.prestigeOffered = o.prestigeAvailable = true;
    o.prestigeReward = reward;
    o.gem = gems;
    o.runSeconds = 600;
    o.levelSeconds = levelSeconds;
    o.rewardStep = 2;
    o.rewardStepGrowth = 0.5;
    return o;
}

// Ten levels more at a minute each: (60 + 20 + 22.5) / 1200 s beats 60 / 600 s? No: 0.085 < 0.1,
// so at that pace pushing on earns less than prestiging now; at twenty seconds a level it earns
// more: (60 + 20 + 22.5) / 800 s = 0.128.
TEST(AutopilotEconomyTest, PrestigesWhenItsGemsPerHourBeatPushingOnOrTheRunIsStuck) {
    auto with = [](Observed o, auto change) {
        change(o);
        return o;
    };
    const Decision prestige{K::Click, kGem}, leave{K::Click, kFinish};
    const struct {
        const char* what;
        Observed seen;
        Decision expected;
    } cases[] = {
        {"the pace has slowed: prestige pays more per hour", Shop(60, 0), prestige},
        // The old rule took this one: any reward doubles no gems at all.
        {"levels still go fast: push on, lit button or not", Shop(60, 0, 20), leave},
        {"the reward jumps ahead: push on",
         with(Shop(60, 500), [](Observed& o) { o.rewardStep = 30; }), leave},
        {"stuck on a level, however fast the rest went",
         with(Shop(60, 200, 20), [](Observed& o) { o.defeatsInARow = 3; }), prestige},
        {"no level won yet in this run: nothing to weigh",
         with(Shop(60, 0), [](Observed& o) { o.levelSeconds = 0; }), leave},
        {"the reward has not started to grow",
         with(Shop(60, 0),
              [](Observed& o) {
                  o.rewardStep = 0;
                  o.rewardStepGrowth = 0;
              }),
         leave},
        {"not offered",
         with(Shop(60, 0),
              [](Observed& o) {
                  o.prestigeButton.clear();
                  o.prestigeOffered = o.prestigeAvailable = false;
              }),
         leave},
        {"held by its tutorial: look at the squad tab",
         with(Shop(60, 0),
              [](Observed& o) {
                  o.prestigeButton.clear();
                  o.prestigeAvailable = false;
                  o.otherTabButton = kSquad;
              }),
         Decision{K::Click, kSquad}},
        {"the unlock plays on the squad tab: wait",
         with(Shop(60, 0),
              [](Observed& o) {
                  o.prestigeButton.clear();
                  o.prestigeAvailable = false;
                  o.characterTab = true;
                  o.finishButton.clear();
                  o.otherTabButton = kGuns;
              }),
         Decision{}},
        {"unlocked: back to the guns tab",
         with(Shop(60, 0),
              [](Observed& o) {
                  o.prestigeButton.clear();
                  o.characterTab = true;
                  o.otherTabButton = kGuns;
              }),
         Decision{K::Click, kGuns}},
        {"a reward of nothing", Shop(0, 0), leave},
        {"gems go to health first",
         with(Shop(60, 10),
              [](Observed& o) {
                  o.offers.push_back({kHealth, 5, true});
              }),
         Decision{K::Click, kHealth}},
        {"the pop-up asks: confirm",
         with(Shop(60, 0), [](Observed& o) { o.confirmPrestigeButton = kConfirm; }),
         Decision{K::Click, kConfirm}},
        {"the scene runs: wait for the gems",
         with(Shop(60, 0), [](Observed& o) { o.prestigeScene = true; }), Decision{}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Decide(c.seen), c.expected) << c.what;
    }
}

TEST(AutopilotEconomyTest, TheRateOfARunGrowsWithTheRewardAndFallsWithTime) {
    Observed o = Shop(60, 0);
    EXPECT_DOUBLE_EQ(PrestigeRate(o, 0), 60.0 / 600.0);
    EXPECT_DOUBLE_EQ(PrestigeRate(o, 1), 62.0 / 660.0);
    EXPECT_DOUBLE_EQ(PrestigeRate(o, 10), (60.0 + 20.0 + 22.5) / 1200.0);
    o.runSeconds = 0;
    o.levelSeconds = 0;
    EXPECT_EQ(PrestigeRate(o, 0), 0.0);
}

TEST(AutopilotEconomyTest, TheAwayPanelIsTakenTenfoldBeforeAnythingElse) {
    Observed o;
    o.awayButton = "AwayCanvas/awayUI/awayDoubleButton";
    o.reviveButton = "ResultCanvas/reviveUI/confirmReviveButton";
    o.playing = true;
    EXPECT_EQ(Decide(o), (Decision{K::Click, o.awayButton}));
}

// From a fresh data folder through the first prestige level and one level past it: the run
// prestiges, spends the gems on health and on a character, and its summary counts both. (The
// sixty-level run, `holdfire --headless --autoplay --levels 60`, is too long for the sanitizer
// build's suite.)
TEST(AutopilotEconomyTest, AFirstPrestigeIsMadeAndItsGemsSpent) {
    const std::filesystem::path data = hf::test::TempPath("holdfire-autopilot-economy-test");
    std::filesystem::remove_all(data);
    Options options;
    options.headless = true;
    options.autoplay = true;
    options.levels = 20;
    options.dataDir = data.string();
    std::ostringstream out, err;
    ASSERT_EQ(RunProgram(options, RealGameBoot(AssetsDir()), out, err), 0) << err.str();
    std::smatch m;
    const std::string text = out.str();
    ASSERT_TRUE(std::regex_search(text, m, std::regex(R"((\d+) prestiges?, (\d+) gems earned)")))
        << text;
    EXPECT_GE(std::stoi(m[1]), 1);
    EXPECT_GT(std::stoi(m[2]), 0);
    const auto save = nlohmann::ordered_json::parse(std::ifstream(data / "PlayerSave"));
    const auto& player = save["playerData"];
    EXPECT_EQ(player["playerPrestigeCount"].get<int>(), std::stoi(m[1]));
    EXPECT_GE(player["hpUpgradeCount"].get<int>(), 1) << "a health upgrade bought with gems";
    int characterLevels = 0;
    for (const auto& n : player["characterUpgradeCountList"]) characterLevels += n.get<int>();
    EXPECT_GE(characterLevels, 1) << "a character upgrade bought with gems";
    std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace hf::app
