/*
 * Checks the autopilot from its command line options, through its readings and decisions, to whole
 * games. Field() and UpgradeDump() supply the two kinds of input: an Observed for Decide and the
 * weapon planners, and a JSON dump that ReadObserved turns into an Observed. The table tests
 * change a few values per row and name the row in a failure's trace. The stall tests pass time in
 * as numbers, so two minutes of standstill need no real waiting. The game tests call RunProgram on
 * a data folder that they empty first; the last one launches twice on the same folder, because the
 * second launch must find the save of the first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "TempPath.h"
#include "app/App.h"
#include "app/Autopilot.h"
#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"

namespace hf::app {
namespace {

using Json = nlohmann::ordered_json;
using K = Decision::Kind;

// One command line and what parsing must make of it. For a refused line autoplay, levels and skill
// are not compared, so the false and 0 in those rows are fillers; an accepted line ignores
// errorPart in the same way.
struct OptionCase {
    std::vector<std::string> args;
    bool run;
    bool autoplay;
    int levels;
    const char* errorPart;  // for refusals
    // Last and defaulted, so a row without --skill can leave it out; such an accepted row thereby
    // checks that parsing yields Expert when no skill is named.
    Skill skill = Skill::Expert;
};

// The rows fix three rules between options: --levels and --skill are refused without --autoplay,
// --autoplay and --script exclude each other, and --autoplay does not need --headless. Without
// --levels the count is 5.
TEST(AutopilotOptionsTest, AutoplayAndLevelsAreReadOrRefused) {
    // The bad counts fail in different ways: 0 and -2 are whole numbers below the minimum, 2.5 and
    // 3x have characters left over after the digits, the empty text has no digits, and 99999999999
    // does not fit a 32-bit int. Skill names are case-sensitive, so Casual is refused.
    const OptionCase cases[] = {
        {{"--headless"}, true, false, 5, ""},
        {{"--headless", "--autoplay"}, true, true, 5, ""},
        {{"--headless", "--autoplay", "--levels", "13"}, true, true, 13, ""},
        {{"--autoplay", "--levels", "1"}, true, true, 1, ""},
        {{"--headless", "--levels", "3"}, false, false, 0, "add --autoplay"},
        {{"--autoplay", "--levels", "0"}, false, false, 0, "1 or more"},
        {{"--autoplay", "--levels", "-2"}, false, false, 0, "1 or more"},
        {{"--autoplay", "--levels", "2.5"}, false, false, 0, "'2.5' is not a whole number"},
        {{"--autoplay", "--levels", "3x"}, false, false, 0, "'3x'"},
        {{"--autoplay", "--levels", ""}, false, false, 0, "whole number"},
        {{"--autoplay", "--levels", "99999999999"}, false, false, 0, "whole number"},
        {{"--autoplay", "--script", "a.txt"}, false, false, 0, "choose one"},
        {{"--autoplay", "--skill", "casual"}, true, true, 5, "", Skill::Casual},
        {{"--autoplay", "--skill", "expert"}, true, true, 5, "", Skill::Expert},
        {{"--autoplay", "--skill", "Casual"}, false, false, 0, "'Casual' is not expert or casual"},
        {{"--autoplay", "--skill", ""}, false, false, 0, "is not expert or casual"},
        {{"--headless", "--skill", "casual"}, false, false, 0, "add --autoplay"},
    };
    for (const OptionCase& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        const ParseResult r = ParseCommandLine(c.args);
        // An ASSERT, because the checks below depend on it: with the wrong outcome neither the
        // options nor the message would mean anything. It ends the whole test, so later rows are
        // not tried.
        ASSERT_EQ(r.run, c.run) << r.err;
        if (c.run) {
            EXPECT_EQ(r.options.autoplay, c.autoplay);
            EXPECT_EQ(r.options.levels, c.levels);
            EXPECT_EQ(r.options.skill, c.skill);
        } else {
            EXPECT_EQ(r.exitCode, 2);
            // Looks for a fragment, so the wording around it may change freely. A refusal row
            // needs a non-empty fragment, since an empty one is found in any string.
            EXPECT_NE(r.err.find(c.errorPart), std::string::npos) << r.err;
            // The first newline must also be the last character, which makes the message exactly
            // one line. An empty message would slip through, as npos equals 0 - 1 in size_t, but
            // the fragment check above catches that.
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
        }
    }
}

// A stage in play with the finger off the glass and nothing to worry about.
Observed Field() {
    Observed o;
    o.playing = true;
    o.health = 1.0f;
    // Long enough to count as rested: the low-health row that keeps this 5 peeks, while the one
    // that sets 0.3 stays in cover. Rows about a fresh press or release must therefore set their
    // own time.
    o.sinceInputChange = 5;
    return o;
}

// One row of the rule table: a situation and the single step that Decide must answer with. The
// path matters for clicks and is empty for the finger moves.
struct DecideCase {
    const char* what;
    Observed seen;
    Decision expected;
};

TEST(AutopilotDecideTest, TheRuleTable) {
    // Builds a new Field() for each row and hands it to the change by reference, so a row lists
    // just its differences and nothing carries over to the next one.
    auto with = [](auto change) {
        Observed o = Field();
        change(o);
        return o;
    };
    // Wait leaves the finger where it is, so it is the right answer both for a soldier who should
    // go on shooting and for one who should stay in cover.
    const Decision hold{K::Hold, {}}, release{K::Release, {}}, wait{K::Wait, {}};
    const DecideCase cases[] = {
        {"safe and in cover: hold", Field(), hold},
        {"safe and already shooting: keep holding",
         with([](Observed& o) { o.pressed = o.shooting = true; }), wait},
        {"a sign goes up while shooting: release",
         with([](Observed& o) { o.pressed = o.shooting = o.alertUp = true; }), release},
        {"a fresh sign while in cover: stay", with([](Observed& o) {
             o.alertUp = true;
             // Together with the next row this brackets the patience for a sign: after 0.3 s the
             // soldier still stays down, after 5 s he peeks although the sign is up. Without such
             // a limit a sign that never drops would keep him in cover for good.
             o.alertFor = 0.3;
         }),
         wait},
        {"a sign that will not drop: peek anyway", with([](Observed& o) {
             o.alertUp = true;
             o.alertFor = 5;
         }),
         hold},
        {"low health after a peek: release", with([](Observed& o) {
             o.pressed = o.shooting = true;
             // The peek is 5 s old here, from Field(), so low health ends it. The next row has the
             // same health but a peek of 0.2 s, which is allowed to go on.
             o.health = 0.2f;
         }),
         release},
        {"low health, peek just begun: keep it", with([](Observed& o) {
             o.pressed = o.shooting = true;
             // Health at the press equals health now, so nothing was lost on this trip and the
             // rule about a heavy volley cannot be what decides this row.
             o.health = o.healthAtPress = 0.2f;
             o.sinceInputChange = 0.2;
         }),
         wait},
        {"low health, resting: stay in cover", with([](Observed& o) {
             o.health = 0.2f;
             o.sinceInputChange = 0.3;
         }),
         wait},
        {"low health, rested: peek", with([](Observed& o) { o.health = 0.2f; }), hold},
        {"a volley took a fifth of the bar on this trip out: back into cover",
         with([](Observed& o) {
             o.pressed = o.shooting = true;
             o.healthAtPress = 0.9f;
             // 0.9 - 0.65 = 0.25 of the bar is gone, more than a fifth, so he ducks at once
             // although the press is just 0.3 s old and 0.65 is not low health. In the next row
             // the loss is 0.9 - 0.8 = 0.1 and he stays out.
             o.health = 0.65f;
             o.sinceInputChange = 0.3;
         }),
         release},
        {"a scratch on this trip out: keep shooting", with([](Observed& o) {
             o.pressed = o.shooting = true;
             o.healthAtPress = 0.9f;
             o.health = 0.8f;
         }),
         wait},
        {"a swallowed press: lift to press again", with([](Observed& o) {
             o.pressed = true;
             // The finger is down but no shooting has followed for 1.5 s, so the press is taken as
             // lost, and only a release makes a new press possible. At 0.3 s, in the next row, the
             // same picture still counts as normal delay.
             o.sinceInputChange = 1.5;
         }),
         release},
        {"a press still on its way out: wait", with([](Observed& o) {
             o.pressed = true;
             o.sinceInputChange = 0.3;
         }),
         wait},
        {"a ready squad member on a tough stage: call it", with([](Observed& o) {
             o.squadButton = "SquadButtons/squadUIPoolParent/squadButton2";
             o.shotDamage = 10;
             // Toughness is weighed in shots: 150 / 10 = 15 shots is worth a call, while 40 / 10 =
             // 4 shots in the next row is not, and the soldier simply peeks.
             o.enemyHealthLeft = 150;
         }),
         Decision{K::Click, "SquadButtons/squadUIPoolParent/squadButton2"}},
        {"a ready squad member on an easy stage: keep it for later", with([](Observed& o) {
             o.squadButton = "SquadButtons/squadUIPoolParent/squadButton2";
             o.shotDamage = 10;
             o.enemyHealthLeft = 40;
         }),
         hold},
        {"low health and a ready squad member: call it", with([](Observed& o) {
             o.squadButton = "SquadButtons/squadUIPoolParent/squadButton1";
             // No enemy health or shot damage is set, so low health by itself is reason enough.
             // The same health without a ready button gives a peek in the rested row above, which
             // shows that the call comes before the finger moves.
             o.health = 0.2f;
         }),
         Decision{K::Click, "SquadButtons/squadUIPoolParent/squadButton1"}},
        {"a crowd on the field and a ready squad member: call it", with([](Observed& o) {
             o.squadButton = "SquadButtons/squadUIPoolParent/squadButton3";
             // The head count is a reason of its own: four enemies bring the call without any
             // figure for their health.
             o.enemiesLeft = 4;
         }),
         Decision{K::Click, "SquadButtons/squadUIPoolParent/squadButton3"}},
        {"a tough stage with no member ready: fight on", with([](Observed& o) {
             o.shotDamage = 10;
             // 500 / 10 = 50 shots would justify a call, but squadButton is empty, so the rule
             // falls through to the ordinary peek instead of clicking an empty path.
             o.enemyHealthLeft = 500;
         }),
         hold},
        {"field empty between stages: let go", with([](Observed& o) {
             o.playing = false;
             o.pressed = true;
         }),
         release},
        {"revive offered: accept",
         with([](Observed& o) {
             o.playing = false;
             o.reviveButton = "ResultCanvas/reviveUI/confirmReviveButton";
         }),
         {K::Click, "ResultCanvas/reviveUI/confirmReviveButton"}},
        {"win, first: claim",
         with([](Observed& o) {
             o.playing = false;
             o.winClaimButton = "R/claim";
             o.doubleButton = "R/double";
             // The win's number picks the button: with both on show the first win is claimed
             // plainly and the third, two rows' worth of the same screen later, is doubled.
             o.winNumber = 1;
         }),
         {K::Click, "R/claim"}},
        {"win, third: double",
         with([](Observed& o) {
             o.playing = false;
             o.winClaimButton = "R/claim";
             o.doubleButton = "R/double";
             o.winNumber = 3;
         }),
         {K::Click, "R/double"}},
        {"win, claim button not yet there: wait", with([](Observed& o) {
             o.playing = false;
             // The double button alone is not enough. Until the claim button is there too the
             // pilot waits, so it does not act on a half-built result screen.
             o.doubleButton = "R/double";
             o.winNumber = 2;
         }),
         wait},
        {"defeat: claim the consolation",
         with([](Observed& o) {
             o.playing = false;
             o.loseClaimButton = "R/lose";
         }),
         {K::Click, "R/lose"}},
        {"upgrade screen: buy the cheapest, gems first",
         with([](Observed& o) {
             o.playing = false;
             o.upgradeOpen = true;
             o.finishButton = "U/finish";
             // The gem offer at 90 goes ahead of the gold offers at 40 and 500: the currency is
             // compared first, and price only ranks offers within the same currency.
             o.offers = {{"U/w1", 500, false}, {"U/w0", 40, false}, {"U/c0", 90, true}};
         }),
         {K::Click, "U/c0"}},
        {"upgrade screen, the gun in hand is the best way on: upgrade it",
         with([](Observed& o) {
             o.playing = false;
             o.upgradeOpen = true;
             o.finishButton = "U/finish";
             o.gold = 100;
             // At 78 the upgrade fits into the 100 gold. The bonus at 50 would fit as well, so the
             // row also shows that a payable weapon step goes before the bonus.
             o.weapons = {{0, false, true, 3, 16, 78, "", "U/w0/up", ""}};
             o.goldBonusButton = "U/bonus";
             o.goldBonusPrice = 50;
             o.income = 400;
         }),
         {K::Click, "U/w0/up"}},
        {"upgrade screen, saving for a gun: the gold bonus only when it is cheap",
         with([](Observed& o) {
             o.playing = false;
             o.upgradeOpen = true;
             o.finishButton = "U/finish";
             o.gold = 100;
             // The upgrade costs 178 against 100 gold and its button is empty, so the plan is to
             // save. The bonus may still be bought, because its price of 100 is a quarter of the
             // income of 400.
             o.weapons = {{0, false, true, 3, 16, 178, "", "", ""}};
             o.goldBonusButton = "U/bonus";
             o.goldBonusPrice = 100;
             o.income = 400;
         }),
         {K::Click, "U/bonus"}},
        {"upgrade screen, saving and the bonus is dear: continue",
         with([](Observed& o) {
             o.playing = false;
             o.upgradeOpen = true;
             o.finishButton = "U/finish";
             o.gold = 100;
             o.weapons = {{0, false, true, 3, 16, 178, "", "", ""}};
             o.goldBonusButton = "U/bonus";
             o.goldBonusPrice = 100;
             // The one change from the row before: 100 is now half of the income of 200, too much
             // to take from the savings. The limit lies somewhere between a quarter and a half.
             o.income = 200;
         }),
         {K::Click, "U/finish"}},
        {"upgrade screen, nothing affordable, squad worth a look: switch tab",
         with([](Observed& o) {
             o.playing = false;
             o.upgradeOpen = true;
             o.finishButton = "U/finish";
             o.otherTabButton = "U/tab";
             o.otherTabSeen = false;
             // The visit needs this flag as well as an unseen tab; the last row offers the tab
             // button without the flag, and the pilot leaves the shop instead.
             o.otherTabWorthALook = true;
         }),
         {K::Click, "U/tab"}},
        {"the ducking lesson: the finger comes off",
         with([](Observed& o) { o.pressed = o.handsOff = true; }), release},
        {"the ducking lesson: and stays off", with([](Observed& o) { o.handsOff = true; }), wait},
        {"the squad lesson: call the squad",
         with([](Observed& o) { o.squadLessonButton = "SquadButtons/p/squadButton1"; }),
         {K::Click, "SquadButtons/p/squadButton1"}},
        {"upgrade screen, nothing left: continue",
         with([](Observed& o) {
             o.playing = false;
             o.upgradeOpen = true;
             o.finishButton = "U/finish";
             o.otherTabButton = "U/tab";
         }),
         {K::Click, "U/finish"}},
    };
    for (const DecideCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Decision d = Decide(c.seen);
        // Compared as ints so that a failure prints plain numbers for the two kinds.
        EXPECT_EQ(static_cast<int>(d.kind), static_cast<int>(c.expected.kind));
        EXPECT_EQ(d.path, c.expected.path);
    }
}

// A small dump as the game writes it, with one upgrade-screen visit.
Json UpgradeDump(double gold, int gem) {
    // The purse is spliced into the text: to_string writes the gold with six decimals, so 120
    // becomes 120.000000 and parses as a floating-point number, while the gems stay an integer.
    // The button flags are fixed and do not follow the purse, which lets a test offer a clickable
    // button that the gold cannot pay for.
    return Json::parse(R"({
      "wallet": {"gold": )" +
                       std::to_string(gold) + R"(, "gem": )" + std::to_string(gem) + R"(},
      "soldier": {"health": 80, "maxHealth": 100, "shooting": false},
      "enemies": [],
      "feedback": {"alertSigns": [], "soldierHealthBar": null},
      "screens": {"loading": false, "result": false, "revive": false},
      "upgrade": {"open": true, "tab": "guns",
        "weapons": [{"index": 0, "locked": false, "level": 3, "damage": 16.0, "price": 40.0, "equipped": true},
                    {"index": 1, "locked": true, "level": 0, "damage": 13.0, "price": 500.0, "equipped": false},
                    {"index": 2, "locked": false, "level": 1, "damage": 20.0, "price": 30.0, "equipped": false}],
        "characters": [{"index": 0, "locked": true, "price": 5}],
        "bottom": {"goldDropPrice": 100.0, "offlineIncomePrice": 20.0, "hpPrice": 60, "hpMaxed": false}},
      "ui": {"UpgradeCanvas": {"labels": [], "buttons": {
        "list/weaponUI_0/upgradeButton": true,
        "list/weaponUI_1/buyButton": true,
        "list/weaponUI_2/upgradeButton": false,
        "list/weaponUI_2/equipButton": true,
        "bottomUpgrade/goldBonusDropButton": true,
        "bottomUpgrade/offlineIncomeBonusButton": true,
        "bottomUpgrade/hpBonusButton": false,
        "container/upgradeTabController/characterTabButton": true,
        "finishButton": true}}}
    })");
}

TEST(AutopilotReadTest, TheShopIsReadFromTheCardsAndTheirClickableButtons) {
    const Observed o = ReadObserved(UpgradeDump(120, 0), false, 0, false, 1);
    ASSERT_TRUE(o.upgradeOpen);
    EXPECT_FALSE(o.playing);
    // The health bar is null in this dump, so the value comes from the soldier himself: 80 / 100 =
    // 0.8.
    EXPECT_FLOAT_EQ(o.health, 0.8f);
    EXPECT_EQ(o.finishButton, "UpgradeCanvas/finishButton");
    EXPECT_EQ(o.otherTabButton, "UpgradeCanvas/container/upgradeTabController/characterTabButton");
    EXPECT_FALSE(o.otherTabWorthALook);  // 0 gems, the cheapest character costs 5
    EXPECT_DOUBLE_EQ(o.gold, 120);
    // Every card, with the buttons that take a click; damage as the card shows it.
    ASSERT_EQ(o.weapons.size(), 3u);
    EXPECT_EQ(o.weapons[0].upgradeButton, "UpgradeCanvas/list/weaponUI_0/upgradeButton");
    EXPECT_TRUE(o.weapons[0].equipped);
    EXPECT_DOUBLE_EQ(o.weapons[0].damage, 16);
    // The button is reported although the gun costs 500 and the purse holds 120. The reading says
    // what can be clicked; whether it can be paid for is left to the plan.
    EXPECT_EQ(o.weapons[1].buyButton, "UpgradeCanvas/list/weaponUI_1/buyButton");
    EXPECT_TRUE(o.weapons[1].locked);
    EXPECT_EQ(o.weapons[2].equipButton, "UpgradeCanvas/list/weaponUI_2/equipButton");
    EXPECT_TRUE(o.weapons[2].upgradeButton.empty());  // not clickable on that card
    // The gold bonus is affordable; offline income pays nothing during a run; health costs gems
    // and its button is not clickable.
    EXPECT_EQ(o.goldBonusButton, "UpgradeCanvas/bottomUpgrade/goldBonusDropButton");
    EXPECT_DOUBLE_EQ(o.goldBonusPrice, 100);
    EXPECT_TRUE(o.offers.empty());

    // Nine gems cover the character's price of 5, which is what makes the other tab worth a look;
    // with 0 gems above it was not.
    const Observed rich = ReadObserved(UpgradeDump(1000, 9), false, 0, false, 1);
    EXPECT_TRUE(rich.otherTabWorthALook);
    EXPECT_TRUE(rich.offers.empty());  // the character is on the other tab
    // 50 gold is short of the bonus price of 100. The dump still marks that button as clickable,
    // so the reader has to compare the price itself and leave the path empty.
    const Observed poor = ReadObserved(UpgradeDump(50, 0), false, 0, false, 1);
    EXPECT_TRUE(poor.goldBonusButton.empty());
}

// One shop for a weapon planner and the plan it must return. The expert and the casual tests share
// this type; the casual one leaves lessons empty in its rows and does not pass them on.
struct PlanCase {
    const char* what;
    double gold;
    std::vector<WeaponCard> cards;
    std::vector<CardLesson> lessons;
    // Position of the gun the plan is about, or -1 when there are no cards. It is set even when
    // nothing can be clicked, as in the rows that save.
    int target;
    const char* click;  // "" when saving or nothing to do
    // Needed beside click, because an empty click has two meanings: the expert holding gold back
    // for a target, or a plan with nothing to do now.
    bool saving;
};

// Cards: index, locked, equipped, level, damage, price, buy, upgrade, equip.
TEST(AutopilotPlanTest, TheCheapestWayToAFifthMoreDamage) {
    // A fifth more than 40 damage is 48. The locked gun starts at 50 and gets there with one
    // purchase of 1600, while the gun in hand asks 1400 for its next step alone, so the plan waits
    // at 300 gold and buys at 1700. In the carry row the owned gun shows 38, less than the 40 in
    // hand, and wins through its lesson and its price of 100; it is equipped before it is
    // upgraded.
    const PlanCase cases[] = {
        {"one gun: upgrade it",
         100,
         {{0, false, true, 2, 14, 64, "", "up0", ""}},
         {},
         0,
         "up0",
         false},
        {"one gun, upgrade too dear: save",
         50,
         {{0, false, true, 2, 14, 64, "", "up0", ""}},
         {},
         0,
         "",
         true},
        // The pistol at 40 needs several dear upgrades for +20 %; the rifle starts past that.
        {"a new gun that starts stronger beats many upgrades: save for it",
         300,
         {{0, false, true, 15, 40, 1400, "", "up0", ""},
          {1, true, false, 0, 50, 1600, "buy1", "", ""}},
         {{2, 1.27}},
         1,
         "",
         true},
        {"and buy it once affordable",
         1700,
         {{0, false, true, 15, 40, 1400, "", "up0", ""},
          {1, true, false, 0, 50, 1600, "buy1", "", ""}},
         {{2, 1.27}},
         1,
         "buy1",
         false},
        // A gun that starts weaker but grows fast: its upgrades, learnt, make it the cheaper way.
        {"an owned gun that grows faster: carry it",
         100,
         {{0, false, true, 15, 40, 1400, "", "up0", ""},
          {1, false, false, 2, 38, 100, "", "up1", "eq1"}},
         {{2, 1.27}, {9, 1.27}},
         1,
         "eq1",
         false},
        {"no cards: nothing", 100, {}, {}, -1, "", false},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.what);
        Observed o;
        o.upgradeOpen = true;
        o.gold = c.gold;
        o.weapons = c.cards;
        o.lessons = c.lessons;
        const WeaponPlan plan = PlanWeapons(o);
        EXPECT_EQ(plan.target, c.target);
        EXPECT_EQ(plan.click, c.click);
        EXPECT_EQ(plan.saving, c.saving);
    }
}

// The casual player's shop: the card with the biggest damage he can pay for, the hardest-hitting
// gun he owns in hand, else an upgrade of it; no saving towards a plan.
TEST(AutopilotCasualTest, ShopsByWhatTheCardsShow) {
    // With 600 gold the gun at 500 is taken although the one at 900 hits harder, because price
    // limits the choice first. A gun with 30 damage is passed over for an upgrade of the one with
    // 40. Carrying an owned gun costs nothing, so it works with 10 gold. In the last row the
    // target stays at the gun in hand, but saving is false.
    const PlanCase cases[] = {
        {"a new gun he can pay for that hits harder: buy it",
         600,
         {{0, false, true, 15, 40, 1400, "", "up0", ""},
          {1, true, false, 0, 50, 500, "buy1", "", ""},
          {2, true, false, 0, 60, 900, "buy2", "", ""}},
         {},
         1,
         "buy1",
         false},
        {"the new gun hits softer than the one in hand: upgrade instead",
         600,
         {{0, false, true, 15, 40, 400, "", "up0", ""},
          {1, true, false, 0, 30, 500, "buy1", "", ""}},
         {},
         0,
         "up0",
         false},
        {"a harder gun owned but not in hand: carry it",
         10,
         {{0, false, true, 15, 40, 400, "", "up0", ""},
          {1, false, false, 0, 50, 500, "", "", "eq1"}},
         {},
         1,
         "eq1",
         false},
        {"nothing affordable: nothing, and no saving either",
         10,
         {{0, false, true, 15, 40, 400, "", "up0", ""},
          {1, true, false, 0, 50, 500, "buy1", "", ""}},
         {},
         0,
         "",
         false},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.what);
        Observed o;
        o.upgradeOpen = true;
        o.gold = c.gold;
        o.weapons = c.cards;
        const WeaponPlan plan = PickWeaponByTheCard(o);
        EXPECT_EQ(plan.target, c.target);
        EXPECT_EQ(plan.click, c.click);
        EXPECT_EQ(plan.saving, c.saving);
    }

    // Chosen so that the two pickers can be told apart: the new character is also the cheapest
    // offer, and once it is removed the dearest offer (30) and the cheapest (12) are different
    // ones.
    const std::vector<Offer> gems = {{"UpgradeCanvas/x/characterUI_2/upgradeButton", 20, true},
                                     {"UpgradeCanvas/x/hpBonusButton", 12, true},
                                     {"UpgradeCanvas/x/characterUI_3/buyButton", 9, true},
                                     {"UpgradeCanvas/x/characterUI_1/upgradeButton", 30, true}};
    EXPECT_EQ(ShinyOffer(gems)->path, gems[2].path) << "a new face first";
    EXPECT_EQ(ShinyOffer({gems[0], gems[1], gems[3]})->path, gems[3].path) << "then the dearest";
    // The same pick as the casual player's, for another reason: 9 is the lowest price. The
    // shortened list below separates them, with 12 for the expert against 30 for the casual
    // player.
    EXPECT_EQ(BestOffer(gems)->path, gems[2].path) << "the expert: the cheapest";
    EXPECT_EQ(BestOffer({gems[0], gems[1], gems[3]})->path, gems[1].path);
    // An empty list gives an empty optional, so a caller must check before using the offer; the
    // lines above may dereference directly because their lists have entries.
    EXPECT_FALSE(ShinyOffer({}).has_value());
}

TEST(AutopilotCasualTest, CallsTheSquadWheneverAButtonIsReady) {
    Observed easy = Field();
    easy.pressed = easy.shooting = true;
    easy.squadButton = "SquadButtons/squadUIPoolParent/squadButton1";
    easy.shotDamage = 10;
    // 20 / 10 = 2 shots with one enemy left and full health, so none of the expert's reasons for a
    // call applies and the profile alone decides.
    easy.enemyHealthLeft = 20;
    easy.enemiesLeft = 1;
    // The default Decision means wait: the soldier is already shooting and goes on doing so.
    EXPECT_EQ(Decide(easy, TacticsFor(Skill::Expert)), Decision{})
        << "an easy stage: the expert keeps the cooldown";
    EXPECT_EQ(Decide(easy, TacticsFor(Skill::Casual)),
              (Decision{Decision::Kind::Click, easy.squadButton}));
}

TEST(AutopilotCasualTest, TheProfilesAreNamedAndDiffer) {
    for (const Skill skill : {Skill::Expert, Skill::Casual}) {
        // Name and parser must agree in both directions; a profile whose name did not parse back
        // could be printed in a report but not chosen on the command line.
        EXPECT_EQ(ParseSkill(SkillName(skill)), skill);
    }
    const Tactics expert = TacticsFor(Skill::Expert), casual = TacticsFor(Skill::Casual);
    EXPECT_EQ(expert.reactMaxSeconds, 0.0);
    EXPECT_FALSE(expert.shopByTheCard);
    EXPECT_EQ(casual.reactMinSeconds, 0.3);
    EXPECT_EQ(casual.reactMaxSeconds, 0.6);
    // The chances are held only to being above zero, so they can be tuned without touching this
    // test, while the reaction times above are fixed to exact values.
    EXPECT_GT(casual.missSignChance, 0.0);
    EXPECT_GT(casual.nervousPerSecond, 0.0);
    EXPECT_TRUE(casual.shopByTheCard && casual.squadWhenReady);
}

TEST(AutopilotReadTest, TheFieldIsReadFromSignsBarAndEnemies) {
    Json dump = UpgradeDump(0, 0);
    dump["upgrade"]["open"] = false;
    // Removes the shop's buttons along with closing it, so nothing on the upgrade screen can
    // answer for the field.
    dump["ui"] = Json::object();
    dump["enemies"] = Json::parse(R"([{"name": "a", "health": 3.0, "dead": false}])");
    dump["feedback"]["alertSigns"] = Json::array({"a"});
    // The soldier's own figures still say 80 / 100, so reading 0.25 below proves that the bar on
    // screen goes first when it is present.
    dump["feedback"]["soldierHealthBar"] = 0.25;
    const Observed o = ReadObserved(dump, true, 1, false, 1);
    EXPECT_TRUE(o.playing);
    EXPECT_TRUE(o.alertUp);
    EXPECT_FLOAT_EQ(o.health, 0.25f);
    EXPECT_EQ(Decide(o).kind, K::Release);

    // The result screen ends play by itself, although an enemy is still alive and the shop is
    // closed.
    dump["screens"]["result"] = true;
    EXPECT_FALSE(ReadObserved(dump, true, 1, false, 1).playing);
}

TEST(AutopilotReadTest, TheLessonsAreReadFromTheTutorialsAndTheCallButtons) {
    Json dump = UpgradeDump(0, 0);
    dump["upgrade"]["open"] = false;
    // The call button is clickable throughout, and the dump has no squad section. The lesson flag
    // alone decides whether the button is reported as squadLessonButton, and the path comes from
    // this button list.
    dump["ui"] = Json::parse(R"({"SquadButtons": {"labels": [],
        "buttons": {"squadUIPoolParent/squadButton2": true}}})");
    dump["tutorials"] = Json::parse(R"({"tutTwoOngoing": true, "tutSixOngoing": false})");
    Observed o = ReadObserved(dump, true, 1, false, 1);
    EXPECT_TRUE(o.handsOff);
    EXPECT_TRUE(o.squadLessonButton.empty());
    dump["tutorials"] = Json::parse(R"({"tutTwoOngoing": false, "tutSixOngoing": true})");
    o = ReadObserved(dump, true, 1, false, 1);
    EXPECT_FALSE(o.handsOff);
    EXPECT_EQ(o.squadLessonButton, "SquadButtons/squadUIPoolParent/squadButton2");
}

// The first squad button that is shown, off cooldown and clickable; the enemies' health and the
// equipped gun's shot for judging the stage.
TEST(AutopilotReadTest, TheSquadIsReadFromItsButtonsAndTheStage) {
    Json dump = UpgradeDump(0, 0);
    dump["upgrade"]["open"] = false;
    // The dead enemy's 50 must not count: 30 + 12 = 42 health on two enemies.
    dump["enemies"] = Json::parse(R"([{"name": "a", "health": 30.0, "dead": false},
                                      {"name": "b", "health": 12.0, "dead": false},
                                      {"name": "c", "health": 50.0, "dead": true}])");
    dump["ui"] = Json::parse(R"({"SquadButtons": {"labels": [], "buttons": {
        "squadUIPoolParent/squadButton1": false, "squadUIPoolParent/squadButton2": true,
        "squadUIPoolParent/squadButton3": true}}})");
    // Each button tests another condition: the first is on cooldown and not clickable, the second
    // is clickable but not shown, and the third passes on all counts. Taking the first clickable
    // one from the button list would wrongly give the second.
    dump["squad"] = Json::parse(R"({"buttons": [
        {"index": 1, "visible": true, "interactable": false, "onCooldown": true},
        {"index": 2, "visible": false, "interactable": true, "onCooldown": false},
        {"index": 3, "visible": true, "interactable": true, "onCooldown": false}]})");
    Observed o = ReadObserved(dump, false, 1, false, 1);
    EXPECT_EQ(o.squadButton, "SquadButtons/squadUIPoolParent/squadButton3");
    EXPECT_DOUBLE_EQ(o.enemyHealthLeft, 42);
    EXPECT_EQ(o.enemiesLeft, 2);
    // The shot is the damage on the equipped card, read even though the shop is closed. Looking it
    // up here keeps the test right if the figures in UpgradeDump change.
    double equipped = 0;
    for (const Json& w : dump["upgrade"]["weapons"]) {
        if (w["equipped"]) equipped = w["damage"].get<double>();
    }
    EXPECT_DOUBLE_EQ(o.shotDamage, equipped);

    // Position 2 holds the button with index 3. It stays visible and interactable, so the cooldown
    // alone has to rule it out.
    dump["squad"]["buttons"][2]["onCooldown"] = true;
    EXPECT_TRUE(ReadObserved(dump, false, 1, false, 1).squadButton.empty());
    dump.erase("squad");  // an older game without a squad: nothing to call, nothing breaks
    EXPECT_TRUE(ReadObserved(dump, false, 1, false, 1).squadButton.empty());
}

TEST(AutopilotStallTest, NoChangeForTheLimitIsAStallAndAChangeResetsIt) {
    StallDetector d(120.0);
    ProgressMark m;
    m.scene = "Harbor";
    m.enemyHealth = 5;
    // The first observation starts the clock and cannot be a stall, as there is nothing earlier to
    // compare it with.
    EXPECT_FALSE(d.Observe(m, 0.0));
    EXPECT_FALSE(d.Observe(m, 119.9));
    m.enemyHealth = 4;  // a hit lands
    EXPECT_FALSE(d.Observe(m, 119.95));
    // The hit at 119.95 restarted the count, so 239.5 - 119.95 = 119.55 s is still under the
    // limit, and 240.0 - 119.95 = 120.05 s in the next line is over it.
    EXPECT_FALSE(d.Observe(m, 239.5));
    EXPECT_TRUE(d.Observe(m, 240.0));
    // A change of screen counts as progress just as a change of enemy health does, and it also
    // ends a stall already reported. The count then runs from 240.5, which gives 250.5 - 240.5 =
    // 10.
    m.screens = "result";
    EXPECT_FALSE(d.Observe(m, 240.5));
    EXPECT_DOUBLE_EQ(d.sinceChange(250.5), 10.0);
}

TEST(AutopilotStallTest, APilotFacingAFrozenGameStopsAndSaysWhere) {
    std::ostringstream out;
    PilotHands none;
    Autopilot pilot(1, out, none);
    Autopilot::Status status = Autopilot::Status::Running;
    int frames = 0;
    // The bound of 12000 frames is 200 s of game time, well past the limit of 120 s, so a pilot
    // that never reports a stall fails the ASSERT below instead of looping forever.
    while (status == Autopilot::Status::Running && frames < 60 * 200) {
        status = pilot.Advance(1.0 / 60.0);
        ++frames;
    }
    ASSERT_EQ(status, Autopilot::Status::Stalled);
    // The margin of 0.25 s is 15 frames; it leaves room for the rounding of summed sixtieths and
    // for a start a few frames late.
    EXPECT_NEAR(frames / 60.0, 120.0, 0.25);
    EXPECT_NE(pilot.stallReport().find("no progress for 120.0 s"), std::string::npos)
        << pilot.stallReport();
    EXPECT_NE(pilot.stallReport().find("level 0, stage 0, screens: none"), std::string::npos)
        << pilot.stallReport();
}

TEST(AutopilotFormatTest, ThousandsAreGrouped) {
    // The rows sit at the edges: 999 is the last number without a comma, 1234567 needs two, and
    // the minus sign is not counted as a digit, so -45000 does not gain a comma in the wrong
    // place.
    EXPECT_EQ(GroupThousands(0), "0");
    EXPECT_EQ(GroupThousands(999), "999");
    EXPECT_EQ(GroupThousands(1250), "1,250");
    EXPECT_EQ(GroupThousands(1234567), "1,234,567");
    EXPECT_EQ(GroupThousands(-45000), "-45,000");
}

TEST(AutopilotGameTest, WinsTheFirstLevelOfAFreshGame) {
    const std::filesystem::path data = hf::test::TempPath("holdfire-autopilot-test");
    // A failed ASSERT returns before the cleanup at the end, so an earlier run may have left a
    // save here, and the game would then not be a fresh one.
    std::filesystem::remove_all(data);
    Options options;
    options.headless = true;
    options.autoplay = true;
    options.levels = 1;
    options.dataDir = data.string();
    std::ostringstream out, err;
    EXPECT_EQ(RunProgram(options, RealGameBoot(AssetsDir()), out, err), 0) << err.str();
    const std::string text = out.str();
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        text, m, std::regex(R"(level 0: (\d+) stages?, won, gold (\d+), [0-9.]+ s)")))
        << text;
    EXPECT_GE(std::stoi(m[1]), 1);
    EXPECT_GT(std::stoi(m[2]), 0);
    // No skill was set above, so this also checks that Options starts out as expert. The counts
    // cover the singular form too: one level, not levels.
    EXPECT_NE(text.find("autopilot (expert): 1 level played, 1 won, 0 lost"), std::string::npos)
        << text;
    std::filesystem::remove_all(data);
}

// A file that is absent or empty makes the parser throw, which fails the calling test with an
// exception rather than giving it an empty object.
Json ReadAsset(const std::string& name) {
    std::ifstream in(AssetsDir() + "/" + name);
    return Json::parse(in);
}

// P(n) of a weapon card: R(R(base × 1.27^n) × 1), single precision as the cards compute it.
double UpgradePrice(double base, int n) {
    // Both arguments of pow are float, so the power and the product stay in single precision;
    // computed in double, a price close to a half could round the other way. With base 40 and n =
    // 2 this is 40 × 1.6129 = 64.516.
    const float grown = static_cast<float>(base) * std::pow(1.27f, static_cast<float>(n));
    // Rounds to the nearest whole number, and exact halves to the even one in the default rounding
    // mode, so 64.516 becomes 65. The outer rounding meets a whole number already and leaves it as
    // it is.
    return std::nearbyint(static_cast<double>(std::nearbyint(grown)));
}

// The whole first loop from a fresh data folder, and the next launch bringing it back: level 0
// won with the starting gun and paid exactly its reward times the two gold multipliers, a weapon
// upgrade bought at its price, level 1 started, and the save restoring level, purse, weapon level
// and the character multiplier.
TEST(AutopilotGameTest, AFreshGamesFirstLoopIsPaidBoughtAndRestoredExactly) {
    const std::filesystem::path data = hf::test::TempPath("holdfire-autopilot-loop-test");
    std::filesystem::remove_all(data);
    const Json levels = ReadAsset("levels.json");
    const Json balance = ReadAsset("balance.json");
    // The expected figures come from the same assets the game boots with, so a change to the
    // balance moves both sides and the test keeps checking the rule rather than fixed amounts.
    const double reward = levels["levelProgress"][0]["reward"].get<double>();
    const Json& goldRule = balance["goldUpgrade"];
    const double pistolBase = balance["fullWeaponList"][0]["upgradePrice"].get<double>();

    Options options;
    options.headless = true;
    options.autoplay = true;
    options.levels = 1;
    options.dataDir = data.string();
    std::ostringstream out, err;
    ASSERT_EQ(RunProgram(options, RealGameBoot(AssetsDir()), out, err), 0) << err.str();
    std::smatch m;
    const std::string text = out.str();
    ASSERT_TRUE(std::regex_search(text, m, std::regex(R"(level 0: \d+ stages?, won, gold (\d+),)")))
        << text;
    // A fresh wallet: the gold rule at count 0 and no gold bonus bought yet.
    const double paid = std::stod(m[1]);
    // The last factor is the gold bonus, still at 1 because none has been bought. The product is
    // rounded down, so a fraction of a coin is dropped, and the result must match exactly.
    EXPECT_EQ(paid, std::floor(reward * goldRule["baseValue"].get<double>() * 1.0)) << text;

    // The next launch, as a player opening the game again.
    const std::filesystem::path script = data / "look.txt";
    // The stream is a temporary that is destroyed at the semicolon, which flushes and closes the
    // file before the second launch reads it. The script lies in the data folder and goes with it
    // at the end.
    std::ofstream(script) << "wait 4\ndump\nquit\n";
    Options again;
    again.headless = true;
    again.dataDir = data.string();
    // This launch is driven by the script and leaves autoplay off. The command line refuses the
    // two together, and a pilot at work could spend gold before the dump is taken.
    again.scriptFile = script.string();
    again.seed = 11;  // the same run every time
    std::ostringstream out2, err2;
    ASSERT_EQ(RunProgram(again, RealGameBoot(AssetsDir()), out2, err2), 0) << err2.str();
    const std::string dumpText = out2.str();
    // Skips whatever was printed ahead of the first brace. The parser accepts nothing but white
    // space after the closing brace, so output behind the dump would fail here.
    const Json dump = Json::parse(dumpText.substr(dumpText.find('{')));
    EXPECT_EQ(dump["level"]["currentLevel"], 1);
    const Json& wallet = dump["wallet"];
    const int pistolLevel = wallet["weaponUpgradeCountList"][0].get<int>();
    // Without an upgrade the sum below would be 0 and the price check would merely compare the
    // starting price, so the purchase has to be proved first.
    ASSERT_GE(pistolLevel, 1) << "no weapon upgrade was bought";
    double spent = 0;
    // Level n has cost P(0) up to P(n-1): for level 2 that is P(0) + P(1), and P(2) is the price
    // the card shows next. Prices and pay are whole numbers, so the doubles can be compared
    // exactly, and the equality also shows that the run spent gold on nothing else.
    for (int k = 0; k < pistolLevel; ++k) spent += UpgradePrice(pistolBase, k);
    EXPECT_EQ(wallet["gold"].get<double>(), paid - spent);
    EXPECT_EQ(dump["upgrade"]["weapons"][0]["price"].get<double>(),
              UpgradePrice(pistolBase, pistolLevel));
    // The gold rule's multiplier is rebuilt from its saved count.
    const int captain = wallet["characterUpgradesCountList"][0].get<int>();
    // Each saved step adds multiplierValue to the base, so a count of 2 gives baseValue + 2 ×
    // multiplierValue. A count of 0 or below gives the plain base.
    const double expected = captain <= 0 ? goldRule["baseValue"].get<double>()
                                         : goldRule["baseValue"].get<double>() +
                                               goldRule["multiplierValue"].get<double>() * captain;
    EXPECT_NEAR(wallet["enemyGoldDropMultiplier"].get<double>(), expected, 1e-5);
    std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace hf::app
