/*
 * Checks how the autopilot spends and earns between levels. The first two tests fill an Observed
 * by hand and compare the single Decision that Decide returns, with no game running. The last one
 * plays the real game headless in its own data folder, then compares the printed summary with the
 * save file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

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

// The upgrade screen with nothing worth buying and prestige on offer.
Observed Shop(int reward, int gems) {
    Observed o;
    o.upgradeOpen = true;
    o.finishButton = kFinish;
    o.prestigeButton = kGem;
    o.prestigeOffered = o.prestigeAvailable = true;
    o.prestigeReward = reward;
    o.gem = gems;
    return o;
}

TEST(AutopilotEconomyTest, PrestigesWhenTheRewardDoublesTheGemsOrTheRunIsStuck) {
    // Takes the state by value, so each case changes its own copy and none affects another.
    auto with = [](Observed o, auto change) {
        change(o);
        return o;
    };
    const Decision prestige{K::Click, kGem}, leave{K::Click, kFinish};
    // The rule at its edges: a reward of 50 is taken with 50 gems held but not with 51, and a
    // reward of 0 is refused even with no gems. Three defeats in a row override the comparison, so
    // 50 is taken with 200 held. An empty Decision means the autopilot clicks nothing and waits.
    const struct {
        const char* what;
        Observed seen;
        Decision expected;
    } cases[] = {
        {"no gems: any reward doubles them", Shop(50, 0), prestige},
        {"the reward equals the gems held", Shop(50, 50), prestige},
        {"the reward is less than the gems held", Shop(50, 51), leave},
        {"stuck on a level", with(Shop(50, 200), [](Observed& o) { o.defeatsInARow = 3; }),
         prestige},
        {"not offered",
         with(Shop(50, 0),
              [](Observed& o) {
                  o.prestigeButton.clear();
                  // Both flags go down here. In the tutorial cases below only prestigeAvailable
                  // does, and that difference is what sends the autopilot to the other tab.
                  o.prestigeOffered = o.prestigeAvailable = false;
              }),
         leave},
        {"held by its tutorial: look at the squad tab",
         with(Shop(50, 0),
              [](Observed& o) {
                  o.prestigeButton.clear();
                  o.prestigeAvailable = false;
                  o.otherTabButton = kSquad;
              }),
         Decision{K::Click, kSquad}},
        {"the unlock plays on the squad tab: wait",
         with(Shop(50, 0),
              [](Observed& o) {
                  o.prestigeButton.clear();
                  o.prestigeAvailable = false;
                  o.characterTab = true;
                  // With no finish button either, the gun tab is the only button in sight, and it
                  // must still be left alone while prestige is unavailable.
                  o.finishButton.clear();
                  o.otherTabButton = kGuns;
              }),
         Decision{}},
        {"unlocked: back to the guns tab",
         with(Shop(50, 0),
              [](Observed& o) {
                  o.prestigeButton.clear();
                  // Here prestigeAvailable stays true, which is all that separates this case from
                  // the waiting one above.
                  o.characterTab = true;
                  o.otherTabButton = kGuns;
              }),
         Decision{K::Click, kGuns}},
        {"a reward of nothing", Shop(0, 0), leave},
        {"gems go to health first",
         with(Shop(50, 10),
              [](Observed& o) {
                  // A reward of 50 against 10 gems would be enough to prestige, so this shows that
                  // the offer is taken before it.
                  o.offers.push_back({kHealth, 5, true});
              }),
         Decision{K::Click, kHealth}},
        {"the pop-up asks: confirm",
         with(Shop(50, 0), [](Observed& o) { o.confirmPrestigeButton = kConfirm; }),
         Decision{K::Click, kConfirm}},
        {"the scene runs: wait for the gems",
         with(Shop(50, 0), [](Observed& o) { o.prestigeScene = true; }), Decision{}},
    };
    for (const auto& c : cases) {
        // The case's description is printed on failure, since the loop alone would not tell which
        // one failed.
        EXPECT_EQ(Decide(c.seen), c.expected) << c.what;
    }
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

// From a fresh data folder through the first prestige level and one level past it: the run
// prestiges, spends the gems on health and on a character, and its summary counts both. (The
// sixty-level run, `holdfire --headless --autoplay --levels 60`, is too long for the sanitizer
// build's suite.)
TEST(AutopilotEconomyTest, AFirstPrestigeIsMadeAndItsGemsSpent) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / "holdfire-autopilot-economy-test";
    // A run that stopped at a failed assertion leaves its folder behind, and an old save would
    // spoil the counts compared below.
    std::filesystem::remove_all(data);
    Options options;
    options.headless = true;
    options.autoplay = true;
    options.levels = 13;
    options.dataDir = data.string();
    std::ostringstream out, err;
    ASSERT_EQ(RunProgram(options, RealGameBoot(AssetsDir()), out, err), 0) << err.str();
    std::smatch m;
    // Kept in a named string because the match results point into it; searching a temporary would
    // leave them dangling.
    const std::string text = out.str();
    // Has to be an assertion that stops the test, as the lines below read both captured numbers.
    ASSERT_TRUE(std::regex_search(text, m, std::regex(R"((\d+) prestiges?, (\d+) gems earned)")))
        << text;
    EXPECT_GE(std::stoi(m[1]), 1);
    EXPECT_GT(std::stoi(m[2]), 0);
    const auto save = nlohmann::ordered_json::parse(std::ifstream(data / "PlayerSave"));
    const auto& player = save["playerData"];
    // The save started empty, so its total must equal the number of prestiges this one run
    // reported.
    EXPECT_EQ(player["playerPrestigeCount"].get<int>(), std::stoi(m[1]));
    EXPECT_GE(player["hpUpgradeCount"].get<int>(), 1) << "a health upgrade bought with gems";
    int characterLevels = 0;
    // Added up over all characters, so the test does not depend on which one the autopilot chose
    // to upgrade.
    for (const auto& n : player["characterUpgradeCountList"]) characterLevels += n.get<int>();
    EXPECT_GE(characterLevels, 1) << "a character upgrade bought with gems";
    std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace hf::app
