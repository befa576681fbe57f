#pragma once
// The balance report: one row per level played by the autopilot (won or lost), drawn as a chart a
// designer can read at a glance — game time per try, tries per won level, gold earned, spent and
// in the wallet, purchases of weapons, characters and bottom upgrades, prestiges and gems, with
// the challenge levels shaded. Written as an SVG file, or as one self-contained HTML page with the
// SVG inline and a short summary.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hf::app {

// One try at a level, as the autopilot finished it and as the purse and the save stood then.
struct LevelTry {
    int level = 0;  // the level's number as the game shows it (regular or challenge)
    bool challenge = false;
    bool won = false;
    int stages = 0;
    double seconds = 0;   // game time of the try
    double gameTime = 0;  // game time of the whole run at its end
    double goldPaid = 0;  // what its result screen paid
    // Filled by the report from the state (see Record): the purse after the result, the gold
    // spent since the try before, the tries at this level so far, and the running totals.
    double wallet = 0;
    double goldSpent = 0;
    int tries = 1;
    int gems = 0;
    int prestiges = 0;
    int weaponPurchases = 0;  // running totals over the run
    int characterPurchases = 0;
    int bottomPurchases = 0;
};

// What the save says was bought, summed (a prestige sets these back).
struct Holdings {
    int weapons = 0;     // weapons owned and their upgrades
    int characters = 0;  // characters unlocked and their upgrades
    int bottom = 0;      // gold drop, offline income and health upgrades
    int prestiges = 0;
    int gems = 0;
    double gold = 0;
};

// A prestige as the autopilot took it: the level it was taken at (the run's reach), the gems it
// paid, and the game time of the run it ended and of the whole play at that moment.
struct PrestigeTaken {
    int level = 0;
    bool challenge = false;
    int gems = 0;
    double runSeconds = 0;
    double gameTime = 0;
};

// The share of tries lost among the levels of one ten (0-9, 10-19, ...; challenge levels apart).
struct LossBand {
    int first = 0;
    bool challenge = false;
    int tries = 0;
    int lost = 0;
};

// The holdings a state dump's "wallet" section shows; zeros where absent.
Holdings ReadHoldings(const nlohmann::ordered_json& dump);

class BalanceReport {
  public:
    // A finished try with the holdings at its end: fills the derived fields and keeps it.
    void Record(LevelTry t, const Holdings& now);
    const std::vector<LevelTry>& tries() const { return tries_; }
    void RecordPrestige(const PrestigeTaken& p) { prestiges_.push_back(p); }
    const std::vector<PrestigeTaken>& prestiges() const { return prestiges_; }
    // Who played ("casual", "expert"); named in the title and the page.
    void SetProfile(std::string profile) { profile_ = std::move(profile); }

    // The curve: tries lost per ten levels, in the order the tens were first played; the gems
    // per hour of the whole play (prestige gems over game time); the revives counted apart.
    std::vector<LossBand> LossByTens() const;
    double GemsPerHour() const;
    void SetRevives(int revives) { revives_ = revives; }

    // The longest run of defeats at one level, the shortest won try (seconds; 0 without a win).
    int LongestLosingStreak() const;
    double FastestWin() const;

    std::string Svg() const;
    std::string Html() const;
    // Writes Html() for a name ending in ".html" or ".htm", else Svg(); false with a reason.
    bool WriteFile(const std::string& path, std::string& error) const;

  private:
    // The curve in words, one line per fact, for the chart's foot and the page.
    std::vector<std::string> CurveLines() const;

    std::vector<LevelTry> tries_;
    std::vector<PrestigeTaken> prestiges_;
    std::string profile_;
    int revives_ = 0;
    Holdings last_;
    bool hasLast_ = false;
    int weapons_ = 0, characters_ = 0, bottom_ = 0;
};

}  // namespace hf::app
