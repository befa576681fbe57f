// The balance report: what it derives from the tries and holdings it is given, the structure of
// the chart it draws, the self-contained page, and the --report option.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FinishesInTime.h"
#include "TempPath.h"
#include "app/BalanceReport.h"
#include "app/CommandLine.h"

namespace hf::app {
namespace {

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa". The quoted patterns used below can't overlap, which makes the result a plain
// number of elements.
std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

// Fills in what a single try knows about itself. The fields that depend on earlier tries, such as
// the try number, the gold spent and the purchases, keep their defaults here, because Record has
// to work them out from the sequence of holdings.
LevelTry Try(int level, bool won, double seconds, double paid, bool challenge = false) {
    LevelTry t;
    t.level = level;
    t.won = won;
    t.seconds = seconds;
    t.goldPaid = paid;
    t.challenge = challenge;
    return t;
}

// The holdings as they stand after a try, once its gold is paid and any shopping is done. The
// counts are levels of ownership at that moment, not purchases, so a purchase shows up as the
// difference between two of these in a row.
Holdings Hold(double gold, int weapons, int characters, int bottom, int prestiges = 0,
              int gems = 0) {
    Holdings h;
    h.gold = gold;
    h.weapons = weapons;
    h.characters = characters;
    h.bottom = bottom;
    h.prestiges = prestiges;
    h.gems = gems;
    return h;
}

// Level 1 won; level 2 lost twice then won; a challenge try; then a prestige that empties the
// purse and sets the kit back, and a purchase after it.
BalanceReport Sample() {
    // The order of the records matters, since each try is compared with the holdings of the one
    // before it. Spending is the old purse plus the pay minus the new purse: 100 + 10 - 20 = 90
    // for the second record, and 230 + 500 - 400 = 330 for the challenge try.
    BalanceReport r;
    r.Record(Try(1, true, 25, 100), Hold(100, 1, 1, 0));
    r.Record(Try(2, false, 12, 10), Hold(20, 2, 1, 1));  // bought 90: a weapon and a bottom
    r.Record(Try(2, false, 14, 10), Hold(30, 2, 1, 1));
    r.Record(Try(2, true, 31, 200), Hold(230, 2, 1, 1));
    r.Record(Try(1, true, 40, 500, true), Hold(400, 2, 2, 1));  // bought 330: a character
    // By the same sum this record would look like 400 + 50 - 50 = 400 gold spent. The prestige
    // count going from 0 to 1 is what marks the purse as emptied instead.
    r.Record(Try(3, true, 22, 50), Hold(50, 2, 1, 0, 1, 7));    // prestige: 2 weapons again
    return r;
}

// Checks the derived fields of each try against a table in the order the tries were recorded. The
// size is asserted first because the loop and the lines after it index both arrays.
TEST(BalanceReportTest, TriesSpendingAndPurchasesFollowTheHoldings) {
    const BalanceReport r = Sample();
    const std::vector<LevelTry>& t = r.tries();
    ASSERT_EQ(t.size(), 6u);
    struct Expect {
        int tries;
        double spent;
        int weapons, characters, bottom;
    };
    // The kit held at the first try is a starting point and counts as no purchase. The totals then
    // run on across the prestige: weapons go from 1 to 1 + 2 = 3 and characters from 1 to 1 + 1 =
    // 2, while the bottom stays at 1 + 0. Challenge levels have a try count of their own, so
    // challenge level 1 is at its first try although regular level 1 was played before.
    const Expect expect[] = {
        {1, 0, 0, 0, 0},  // the first try has nothing before it
        {1, 90, 1, 0, 1},  {2, 0, 1, 0, 1}, {3, 0, 1, 0, 1},
        {1, 330, 1, 1, 1}, {1, 0, 3, 2, 1},  // after the prestige: not spending, and the kit counts
                                             // from zero
    };
    for (std::size_t i = 0; i < t.size(); ++i) {
        EXPECT_EQ(t[i].tries, expect[i].tries) << i;
        EXPECT_DOUBLE_EQ(t[i].goldSpent, expect[i].spent) << i;
        EXPECT_EQ(t[i].weaponPurchases, expect[i].weapons) << i;
        EXPECT_EQ(t[i].characterPurchases, expect[i].characters) << i;
        EXPECT_EQ(t[i].bottomPurchases, expect[i].bottom) << i;
    }
    EXPECT_EQ(t[5].prestiges, 1);
    EXPECT_EQ(t[5].gems, 7);
    EXPECT_DOUBLE_EQ(t[4].wallet, 400);
    // The two defeats at level 2 make the streak, and the win that follows ends it.
    EXPECT_EQ(r.LongestLosingStreak(), 2);
    // The defeats after 12 and 14 seconds are shorter but don't count; of the wins at 25, 31, 40
    // and 22 seconds the last is the fastest.
    EXPECT_DOUBLE_EQ(r.FastestWin(), 22);
}

TEST(BalanceReportTest, TheChartHasOneMarkPerTryAndEveryPanelNamed) {
    const std::string svg = Sample().Svg();
    EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    // The closing quote is part of the pattern, so the marks of class "tries" are not counted as
    // class "try".
    EXPECT_EQ(Count(svg, "class=\"try\""), 6u);
    EXPECT_EQ(Count(svg, "class=\"tries\""), 6u);
    EXPECT_EQ(Count(svg, "<circle "), 6u);
    EXPECT_EQ(Count(svg, "class=\"panel\""), 6u);
    EXPECT_EQ(Count(svg, "class=\"challenge\""), 1u);  // one run of challenge tries
    EXPECT_EQ(Count(svg, "class=\"prestige\""), 1u);
    for (const char* title :
         {"Game time per try (s)", "Tries per level", "Gold (log scale)", "Purchases (total)",
          "Gems; prestiges", "Level played", "Tries, in the order played", "weapons", "characters",
          "bottom upgrades", "earned (total)", "spent (total)", "wallet"}) {
        // With the angle brackets the title has to be the whole text of an element, so "wallet"
        // inside a longer label would not do.
        EXPECT_NE(svg.find(std::string(">") + title + "<"), std::string::npos) << title;
    }
    EXPECT_NE(svg.find("6 tries"), std::string::npos);
    // The sample has four wins, at levels 1, 2 and 3 and at challenge level 1; the defeats at
    // level 2 add nothing.
    EXPECT_NE(svg.find("4 levels won"), std::string::npos);
    // Every element opened is closed (the file must parse).
    EXPECT_EQ(Count(svg, "<text"), Count(svg, "</text>"));
    EXPECT_EQ(Count(svg, "<g "), Count(svg, "</g>"));
}

// Two runs: levels 8 to 12 with two defeats at 11, a prestige at 12 after half an hour, then 1
// to 2 and a challenge try; a revive along the way.
TEST(BalanceReportTest, TheCurveIsReadPerTenLevelsPerRunAndPerHour) {
    BalanceReport r;
    r.SetProfile("casual");
    r.SetRevives(3);
    double clock = 0;
    // The clock moves on before it is stored, so gameTime is the moment the try ended. The
    // holdings stay the same throughout, which leaves RecordPrestige as the one sign of where a
    // run ends.
    auto play = [&](int level, bool won, bool challenge = false) {
        LevelTry t = Try(level, won, 60, 10, challenge);
        clock += 60;
        t.gameTime = clock;
        r.Record(t, Hold(0, 0, 0, 0));
    };
    for (int level : {8, 9, 10}) play(level, true);
    play(11, false);
    play(11, false);
    play(11, true);
    // Six tries of 60 s have been played, so the clock stands at 360 s, which the report prints as
    // 0.10 h. The run's own length is given separately as 1800 s, or 30 minutes, and 90 gems in
    // that time make 180 an hour.
    r.RecordPrestige({12, false, 90, 1800, clock});
    play(1, true);
    play(2, true);
    play(0, true, true);
    const std::vector<LossBand> bands = r.LossByTens();
    // Regular levels fall into bands by tens over both runs together, and the challenge try gets a
    // band of its own after them. Level 10 and the three tries at 11 make the 4 of the second
    // band.
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_EQ(bands[0].first, 0);
    EXPECT_EQ(bands[0].tries, 4);  // 8, 9, 1, 2
    EXPECT_EQ(bands[0].lost, 0);
    EXPECT_EQ(bands[1].first, 10);
    EXPECT_EQ(bands[1].tries, 4);
    EXPECT_EQ(bands[1].lost, 2);
    EXPECT_TRUE(bands[2].challenge);
    // 90 gems in 540 s of play.
    EXPECT_DOUBLE_EQ(r.GemsPerHour(), 90 * 3600.0 / 540);

    const std::string svg = r.Svg();
    // The 0.13 h is the end of the eighth try, 480 s; the challenge try that follows is not a
    // regular level and leaves it alone.
    for (const char* line :
         {"Progression (casual):",
          "Tries lost per ten levels: 0-9: 0 % (0/4); 10-19: 50 % (2/4);"
          " challenge 0-9: 0 % (0/1)",
          "Deaths undone by a revive: 3", "Gems per hour of play: 600",
          "Every regular level won after 0.13 h of play",
          "Run 1: reached level 12, prestiged after 30.0 min (0.10 h into the play) for 90 gems, "
          "180 an hour",
          "Run 2 (still going): at challenge level 1"}) {
        EXPECT_NE(svg.find(line), std::string::npos) << line << "\n"
                                                     << svg.substr(svg.size() - 2000);
    }
    EXPECT_EQ(Count(svg, "<text"), Count(svg, "</text>"));
    const std::string html = r.Html();
    EXPECT_NE(html.find("<th>Player</th><td>casual</td>"), std::string::npos);
    EXPECT_NE(html.find("<li>Run 1: reached level 12"), std::string::npos);
}

// With no tries there is no smallest or largest value to scale an axis by. A range or ratio taken
// from nothing would show up in the coordinates as "nan" or "inf", which a viewer can't draw.
TEST(BalanceReportTest, AnEmptyRunStillDrawsItsAxes) {
    const std::string svg = BalanceReport().Svg();
    EXPECT_EQ(Count(svg, "class=\"panel\""), 6u);
    EXPECT_EQ(Count(svg, "class=\"try\""), 0u);
    EXPECT_EQ(svg.find("nan"), std::string::npos);
    EXPECT_EQ(svg.find("inf"), std::string::npos);
}

TEST(BalanceReportTest, ThePageIsOneFileWithTheChartInline) {
    const std::string html = Sample().Html();
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_EQ(Count(html, "<svg "), 1u);
    // Each of these would make a browser fetch something else, and the page would then depend on
    // more than its own file.
    for (const char* external : {"<script", "<link", "src=", "<img", "url("}) {
        EXPECT_EQ(html.find(external), std::string::npos) << external;
    }
    EXPECT_NE(html.find("Longest losing streak"), std::string::npos);
}

TEST(BalanceReportTest, WritesBySuffixAndReportsAFolderThatIsNotThere) {
    const auto dir = hf::test::TempPath("hf-balance-report-test");
    std::filesystem::create_directories(dir);
    std::string error;
    const BalanceReport r = Sample();
    ASSERT_TRUE(r.WriteFile((dir / "r.svg").string(), error)) << error;
    ASSERT_TRUE(r.WriteFile((dir / "r.html").string(), error)) << error;
    std::stringstream svg, html;
    svg << std::ifstream(dir / "r.svg").rdbuf();
    html << std::ifstream(dir / "r.html").rdbuf();
    // The file must hold exactly what the call returns, so the drawing also has to come out the
    // same each time it is asked for.
    EXPECT_EQ(svg.str(), r.Svg());
    EXPECT_EQ(html.str(), r.Html());
    EXPECT_FALSE(r.WriteFile((dir / "missing" / "r.svg").string(), error));
    EXPECT_NE(error.find("missing"), std::string::npos);

    // A FIFO given as the report ended the run waiting for a reader that never came.
    const auto fifo = dir / "report.svg";
    // The name ends in .svg so that the suffix is accepted and the refusal has to come from the
    // kind of file.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for writing blocks until something opens it for reading, hence the time
    // limit. The outcome comes back as a number, 0 when the write was refused for the expected
    // reason, and no value means the time ran out.
    const auto run = test::ExitWithin(10, [&] {
        std::string e;
        const bool refused = !r.WriteFile(fifo.string(), e) &&
                             e.find("not a regular file (a FIFO)") != std::string::npos;
        return refused ? 0 : 1;
    });
    ASSERT_TRUE(run.has_value()) << "blocked on the FIFO";
    EXPECT_EQ(*run, 0);
    // The refusal must leave the FIFO in place, neither removed nor replaced by a report.
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    std::filesystem::remove_all(dir);
}

TEST(BalanceReportTest, HoldingsAreReadFromTheWallet) {
    const auto dump = nlohmann::ordered_json::parse(R"({
        "wallet": {"gold": 1234.5, "gem": 3, "prestigeCount": 2,
                   "weaponOwned": [true, true, false, true], "weaponUpgradeCountList": [4, 2, 0, 0],
                   "characterUpgradesUnlockedList": [1, 0], "characterUpgradesCountList": [3, 0],
                   "goldDropUpgradeCount": 1, "offlineIncomeUpgradeCount": 2, "hpUpgradeCount": 5}})");
    const Holdings h = ReadHoldings(dump);
    EXPECT_DOUBLE_EQ(h.gold, 1234.5);
    EXPECT_EQ(h.gems, 3);
    EXPECT_EQ(h.prestiges, 2);
    // Three weapons are owned and 4 + 2 upgrades were bought on them; characters add up the same
    // way from the unlocked and the upgrade lists. The bottom is the sum of its three counters, 1
    // + 2 + 5 = 8.
    EXPECT_EQ(h.weapons, 3 + 6);
    EXPECT_EQ(h.characters, 1 + 3);
    EXPECT_EQ(h.bottom, 8);
    // A dump without the sections, or with the wrong types, reads as nothing.
    const Holdings none = ReadHoldings(
        nlohmann::ordered_json::parse(R"({"wallet": {"weaponOwned": "x", "gold": "many"}})"));
    EXPECT_EQ(none.weapons, 0);
    EXPECT_DOUBLE_EQ(none.gold, 0);
}

TEST(BalanceReportTest, TheReportOptionNeedsTheAutopilotAndAKnownSuffix) {
    struct Case {
        std::vector<std::string> args;
        bool run;
        const char* error;
    };
    // Each refused row has one thing wrong, so the message can't come from another check. A bare
    // ".svg" ends in the right suffix but has no name before it, and is refused as well. The
    // report file is the last argument in every row, which the loop relies on.
    const Case cases[] = {
        {{"--headless", "--autoplay", "--report", "out.svg"}, true, ""},
        {{"--headless", "--autoplay", "--report", "out.html"}, true, ""},
        {{"--headless", "--report", "out.svg"}, false, "add --autoplay"},
        {{"--autoplay", "--report", "out.png"}, false, "must end in .svg or .html"},
        {{"--autoplay", "--report", ".svg"}, false, "must end in .svg or .html"},
    };
    for (const Case& c : cases) {
        const ParseResult r = ParseCommandLine(c.args);
        EXPECT_EQ(r.run, c.run) << c.args.back();
        if (c.run) {
            EXPECT_EQ(r.options.reportFile, c.args.back());
        } else {
            EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
        }
    }
}

}  // namespace
}  // namespace hf::app
