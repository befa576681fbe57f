#include <gtest/gtest.h>

#include <algorithm>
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
// ten minutes so far and now taking a minute and a half a level, the reward having grown two gems
// a level lately and a half gem faster each level.
Observed Shop(int reward, int gems, double levelSeconds = 90) {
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

// Twenty levels more at a minute and a half each: (60 + 40 + 95) / 2400 s beats 60 / 600 s? No:
// 0.081 < 0.1 (nor does any shorter push), so at that pace pushing on earns less than prestiging
// now; at twenty seconds a level it earns more: 195 / 1000 s = 0.195.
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
         with(Shop(60, 200, 20), [](Observed& o) { o.defeatsInARow = 4; }), prestige},
        {"three defeats in a row is not stuck yet",
         with(Shop(60, 200, 20), [](Observed& o) { o.defeatsInARow = 3; }), leave},
        {"short of where the last run ended: push on, however slow",
         with(Shop(60, 0),
              [](Observed& o) {
                  o.prestigeLevel = 16;
                  o.lastRunReached = 17;
              }),
         leave},
        {"past where the last run ended, slow: prestige",
         with(Shop(60, 0),
              [](Observed& o) {
                  o.prestigeLevel = 17;
                  o.lastRunReached = 17;
              }),
         prestige},
        {"stuck short of where the last run ended: prestige",
         with(Shop(60, 0),
              [](Observed& o) {
                  o.prestigeLevel = 16;
                  o.lastRunReached = 17;
                  o.defeatsInARow = 4;
              }),
         prestige},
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

// The prestige rewards a run shows, 50 while the reward stands still up to level 12, then as the
// balance data makes them: 52, 54, ... with a jump at 19.
TEST(AutopilotEconomyTest, TheRewardsTrendIsReadFromWhereItLastStoodStill) {
    std::vector<int> seen(20, -1);
    for (int l = 10; l <= 12; ++l) seen[static_cast<std::size_t>(l)] = 50;
    for (int l = 13; l <= 18; ++l) seen[static_cast<std::size_t>(l)] = 50 + 2 * (l - 12);
    seen[19] = 78;
    const struct {
        std::size_t at;
        double step, growth;
    } cases[] = {
        {12, 0, 0},                       // standing still: nothing to go by
        {13, 2.0 * 3, 2.0 * 2},           // 2 over one level: c = 2
        {16, 0.5 * 9, 0.5 * 2},           // 8 over four levels: c = 0.5
        {19, 28.0 / 49 * 15, 56.0 / 49},  // the jump lifts the curve
    };
    for (const auto& c : cases) {
        const RewardTrend t = ReadRewardTrend(seen, c.at);
        EXPECT_DOUBLE_EQ(t.step, c.step) << c.at;
        EXPECT_DOUBLE_EQ(t.growth, c.growth) << c.at;
    }
    // Without a level where it stood still, the last step, not growing; nothing without a reward.
    const std::vector<int> rising = {-1, 60, 64, 70};
    EXPECT_DOUBLE_EQ(ReadRewardTrend(rising, 3).step, 6);
    EXPECT_DOUBLE_EQ(ReadRewardTrend(rising, 3).growth, 0);
    EXPECT_DOUBLE_EQ(ReadRewardTrend(rising, 0).step, 0);
    EXPECT_DOUBLE_EQ(ReadRewardTrend(rising, 9).step, 0);
}

TEST(AutopilotEconomyTest, TheRateOfARunGrowsWithTheRewardAndFallsWithTime) {
    Observed o = Shop(60, 0);
    EXPECT_DOUBLE_EQ(PrestigeRate(o, 0), 60.0 / 600.0);
    EXPECT_DOUBLE_EQ(PrestigeRate(o, 1), 62.0 / 690.0);
    EXPECT_DOUBLE_EQ(PrestigeRate(o, 10), (60.0 + 20.0 + 22.5) / 1500.0);
    o.runSeconds = 0;
    o.levelSeconds = 0;
    EXPECT_EQ(PrestigeRate(o, 0), 0.0);
}

TEST(AutopilotEconomyTest, TheAwayPanelIsTakenTenfoldBeforeAnythingElse) {
    // The revive button and a running level are set as well, so the away button has to win over
    // both.
    Observed o;
    o.awayButton = "AwayCanvas/awayUI/awayDoubleButton";
    o.reviveButton = "ResultCanvas/reviveUI/confirmReviveButton";
    o.playing = true;
    EXPECT_EQ(Decide(o), (Decision{K::Click, o.awayButton}));
}

// The curve a first-time player meets, from a fresh data folder: the casual autopilot plays past
// its first prestige. Levels are lost now and then but none over and over, the first prestige
// comes once progress has slowed (not where the button first lights), and its gems are spent. A
// content change that flattens the curve (nothing lost, or a prestige taken at the first chance)
// fails here. (The 200-level runs of the README's figures are too long for the sanitizer build.)
TEST(AutopilotEconomyTest, ACasualPlayersFirstRunsKeepTheirCurve) {
    const std::filesystem::path data = hf::test::TempPath("holdfire-autopilot-curve-test");
    std::filesystem::remove_all(data);
    Options options;
    options.headless = true;
    options.autoplay = true;
    options.skill = Skill::Casual;
    options.levels = 26;
    options.dataDir = data.string();
    std::ostringstream out, err;
    ASSERT_EQ(RunProgram(options, RealGameBoot(AssetsDir()), out, err), 0) << err.str();
    const std::string text = out.str();

    int tries = 0, lost = 0, streak = 0, longest = 0;
    std::istringstream lines(text);
    const std::regex levelLine(R"(^level (\d+): \d+ stages?, (won|lost),)");
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, levelLine)) continue;
        ++tries;
        const bool won = m[2] == "won";
        lost += won ? 0 : 1;
        streak = won ? 0 : streak + 1;
        longest = std::max(longest, streak);
    }
    ASSERT_GE(tries, 26) << text;
    const double lossRate = static_cast<double>(lost) / tries;
    EXPECT_GE(lossRate, 0.05) << lost << " of " << tries << " tries lost\n" << text;
    EXPECT_LE(lossRate, 0.20) << lost << " of " << tries << " tries lost\n" << text;
    EXPECT_LE(longest, 4) << "a level lost " << longest << " times in a row\n" << text;

    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, std::regex(R"(prestige 1 at level (\d+): (\d+) gems)")))
        << "no prestige in the first runs\n"
        << text;
    EXPECT_GE(std::stoi(m[1]), 15) << text;
    EXPECT_LE(std::stoi(m[1]), 30) << text;
    ASSERT_TRUE(std::regex_search(
        text, m,
        std::regex(
            R"(autopilot \(casual\): .*, (\d+) deaths? undone by a revive;.*; (\d+) prestiges?, (\d+) gems earned)")))
        << text;
    const int gemsEarned = std::stoi(m[3]);
    EXPECT_GT(gemsEarned, 0);

    const auto save = nlohmann::ordered_json::parse(std::ifstream(data / "PlayerSave"));
    const auto& player = save["playerData"];
    EXPECT_EQ(player["playerPrestigeCount"].get<int>(), std::stoi(m[2]));
    EXPECT_LT(player["playerGem"].get<int>(), gemsEarned) << "the gems were spent";
    std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace hf::app
