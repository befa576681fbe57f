/*
 * Turns a play-through, recorded one level try at a time, into a report: an SVG with six stacked
 * panels over a shared try axis, or an HTML page holding a table, text lines and that same SVG.
 * ReadHoldings reduces a JSON dump to a few counts, and Record compares them with those of the
 * previous try to work out spending and purchases, so tries have to be recorded in the order
 * played. The const methods then derive streaks, loss rates and run summaries from the stored
 * tries and prestiges. Svg draws through Chart, which appends markup to one string, so call order
 * is also painting order. WriteFile picks the format from the file name.
 */
#include "app/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string_view>

#include "platform/core/FileWrite.h"

namespace hf::app {
namespace {

using Json = nlohmann::ordered_json;

// ---- reading the dump ----

const Json* Object(const Json& j, const char* key) {
    // Gives null when the parent is not an object or the key is missing or holds something else.
    // Number and Total accept that null and answer 0, so a dump without a wallet reads as empty
    // holdings rather than throwing.
    if (!j.is_object()) return nullptr;
    const auto it = j.find(key);
    return it != j.end() && it->is_object() ? &*it : nullptr;
}

double Number(const Json* j, const char* key) {
    if (!j) return 0;
    const auto it = j->find(key);
    return it != j->end() && it->is_number() ? it->get<double>() : 0;
}

// Sum of a list of counts; with `ownedOnly`, the number of entries above zero.
int Total(const Json* j, const char* key, bool ownedOnly) {
    // For [3, 0, 2] the sum is 5, and with ownedOnly the result is 2. A null parent, a missing key
    // or a value that is not an array gives 0.
    if (!j) return 0;
    const auto it = j->find(key);
    if (it == j->end() || !it->is_array()) return 0;
    int n = 0;
    for (const Json& v : *it) {
        if (!v.is_number() && !v.is_boolean()) continue;
        // A list of flags works in either mode, because true becomes 1 and false 0. Entries that
        // are neither numbers nor booleans are skipped above, and negative counts add nothing
        // below.
        const int x = v.is_boolean() ? (v.get<bool>() ? 1 : 0) : v.get<int>();
        n += ownedOnly ? (x > 0 ? 1 : 0) : std::max(0, x);
    }
    return n;
}

// ---- drawing ----

constexpr double kWidth = 1200;
// The left margin holds the tick labels, which end 6 px before the frame, and the rotated panel
// titles at x = 18.
constexpr double kLeft = 90;
constexpr double kRight = 170;  // room for the legends
constexpr double kTop = 60;
constexpr double kPanel = 150;
constexpr double kGap = 46;
constexpr int kPanels = 6;

const char* const kWon = "#2e7d32";
const char* const kChallengeWon = "#6a1b9a";
const char* const kLost = "#c62828";
const char* const kBand = "#efe3f7";

// All four doubles are passed to snprintf whatever the format uses, and surplus arguments are
// ignored. Formats must therefore use floating-point conversions such as %.0f, even for counts: an
// integer given here is converted to double, and %d would be undefined behaviour. Results longer
// than 255 characters are cut.
std::string Fmt(const char* format, double a = 0, double b = 0, double c = 0, double d = 0) {
    char buf[256];
    std::snprintf(buf, sizeof buf, format, a, b, c, d);
    return buf;
}

// Makes text fit for element content and double-quoted attributes. Apply it once per piece of
// text, since a second pass would turn "&lt;" into "&amp;lt;". Finished markup, such as the result
// of Svg, has to be appended without it.
std::string Escape(std::string_view s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// "950", "12.5k", "3.1M", "2.0B"...
std::string Short(double v) {
    const double a = std::fabs(v);
    const char* units[] = {"", "k", "M", "B", "T", "q", "Q"};
    int u = 0;
    double x = a;
    // Divides by 1000 until the value is below 1000 or the units run out, so huge values keep the
    // last unit and simply grow longer. A scaled value below 10 keeps one decimal: 2500 gives
    // "2.5k" while 45000 gives "45k".
    while (x >= 1000 && u < 6) {
        x /= 1000;
        ++u;
    }
    char buf[32];
    if (u == 0) {
        std::snprintf(buf, sizeof buf, "%s%.0f", v < 0 ? "-" : "", x);
    } else {
        std::snprintf(buf, sizeof buf, "%s%.*f%s", v < 0 ? "-" : "", x < 10 ? 1 : 0, x, units[u]);
    }
    return buf;
}

// A round step giving about `ticks` divisions of [0, top].
double NiceStep(double top, int ticks) {
    // Callers add the step in a loop until they pass the top, so it must be positive; an empty
    // range gets 1.
    if (top <= 0) return 1;
    const double raw = top / ticks;
    // The raw step is rounded up to 1, 2, 5 or 10 times its power of ten. For top 130 and 4 ticks,
    // raw is 32.5 and mag is 10; 10 and 20 are too small, so the step is 50 and the ticks are 0,
    // 50 and 100.
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (raw <= m * mag) return m * mag;
    }
    // Reached just when floating-point rounding leaves raw slightly above 10 * mag.
    return 10 * mag;
}

// Vertical scale of one panel. max is a divisor in Y, so it must be above zero before anything is
// drawn; Svg ensures this by starting its maxima at 4 or 10.
struct Panel {
    double top = 0;  // y of the panel's top edge
    double max = 1;  // value at the top (linear) or its log10 (log)
    bool log = false;

    // SVG y grows downwards, so larger values give smaller results. Values outside the scale are
    // clamped to the frame, and on a log scale anything below 1 sits on the bottom edge. With log
    // set and max 4, a value of 100 has log10 2, half the scale, and lands 75 px below the top.
    double Y(double v) const {
        const double f = log ? std::log10(std::max(1.0, v)) / max : v / max;
        return top + kPanel - std::clamp(f, 0.0, 1.0) * kPanel;
    }
};

// Builds the markup of the plot. Later calls paint over earlier ones, as SVG has no other stacking
// order here. The list of tries is held by reference, so it must outlive the chart and stay
// unchanged while drawing.
class Chart {
  public:
    explicit Chart(const std::vector<LevelTry>& tries) : tries_(tries) {
        // At least one slot, so that an empty report does not divide by zero in X, BarWidth and
        // XAxis.
        n_ = std::max<std::size_t>(1, tries.size());
        plot_ = kWidth - kLeft - kRight;
    }

    // Centre of the slot of try i, counted from 0. The plot is 1200 - 90 - 170 = 940 px wide, so
    // with 10 tries a slot takes 94 px and try 0 is centred at 90 + 47 = 137.
    double X(std::size_t i) const {
        return kLeft + (static_cast<double>(i) + 0.5) * plot_ / static_cast<double>(n_);
    }
    // Four fifths of a slot, which leaves a gap between neighbours. The floor of 0.6 px takes over
    // from 1254 tries on and keeps thin bars visible.
    double BarWidth() const { return std::max(0.6, plot_ / static_cast<double>(n_) * 0.8); }
    // Space for the title, the panels and the x axis: 60 + 6 * 196 + 30 = 1266. Svg adds the room
    // for the text lines below.
    double Height() const { return kTop + kPanels * (kPanel + kGap) + 30; }

    // Lets Svg append its own elements between the calls on the chart. The reference stays valid
    // while the string grows, because it names the string object and not its buffer.
    std::string& out() { return svg_; }

    // Frame, grid, y ticks and the panel's title along its y axis.
    void Axes(const Panel& p, const std::string& title) {
        svg_ +=
            Fmt("<g class=\"panel\"><rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" "
                "fill=\"none\" stroke=\"#999\"/>\n",
                kLeft, p.top, plot_, kPanel);
        if (p.log) {
            // On a log panel max is a whole exponent, so there is one tick per power of ten,
            // starting at 1.
            for (int e = 0; e <= static_cast<int>(p.max); ++e) {
                const double v = std::pow(10.0, e);
                Tick(p.Y(v), Short(v));
            }
        } else {
            const double step = NiceStep(p.max, 4);
            // Repeated addition can end a hair above max. The small tolerance keeps the tick at
            // the top edge from being lost to that rounding.
            for (double v = 0; v <= p.max * 1.0001; v += step) Tick(p.Y(v), Short(v));
        }
        svg_ += "<text class=\"axis-title\" transform=\"translate(" +
                Fmt("%.1f,%.1f", 18.0, p.top + kPanel / 2) +
                ") rotate(-90)\" text-anchor=\"middle\">" + Escape(title) + "</text></g>\n";
    }

    void Tick(double y, const std::string& label) {
        svg_ += Fmt("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#e4e4e4\"/>",
                    kLeft, y, kLeft + plot_, y);
        svg_ += Fmt("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"end\" class=\"tick\">", kLeft - 6,
                    y + 4) +
                Escape(label) + "</text>\n";
    }

    // Places an entry in the right margin beside its panel. Rows count from 0 and are 18 px apart,
    // so entries of one panel need different row numbers.
    void Legend(const Panel& p, int row, const char* color, const std::string& label,
                bool dashed = false) {
        const double x = kLeft + plot_ + 14;
        const double y = p.top + 14 + row * 18;
        svg_ += Fmt("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke-width=\"4\" ", x,
                    y - 4, x + 18, y - 4) +
                "stroke=\"" + color + "\"" + (dashed ? " stroke-dasharray=\"4 3\"" : "") + "/>";
        svg_ += Fmt("<text x=\"%.1f\" y=\"%.1f\" class=\"legend\">", x + 24, y) + Escape(label) +
                "</text>\n";
    }

    void Guide(const Panel& p, double v, const std::string& label) {
        const double y = p.Y(v);
        svg_ += Fmt(
            "<line class=\"guide\" x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#555\" "
            "stroke-dasharray=\"6 4\"/>",
            kLeft, y, kLeft + plot_, y);
        svg_ += Fmt("<text x=\"%.1f\" y=\"%.1f\" class=\"tick\">", kLeft + 4, y - 3) +
                Escape(label) + "</text>\n";
    }

    // Draws from the value down to the panel's bottom edge, centred on the try's slot. A value
    // above the scale fills the panel and does not run into the one above, because Y clamps it.
    void Bar(const Panel& p, std::size_t i, double v, const char* color, const char* cls) {
        const double y = p.Y(v);
        svg_ += std::string("<rect class=\"") + cls + "\" " +
                Fmt("x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" ", X(i) - BarWidth() / 2,
                    y, BarWidth(), std::max(0.0, p.top + kPanel - y)) +
                "fill=\"" + color + "\"/>\n";
    }

    // Calls value exactly once per try, from first to last. Svg relies on this: its gold curves
    // pass functions that add to a running total, so an extra call or another order would distort
    // the line.
    template <class F>
    void Line(const Panel& p, const char* color, F value, bool dashed = false) {
        svg_ += std::string("<polyline fill=\"none\" stroke-width=\"2\" stroke=\"") + color + "\"" +
                (dashed ? " stroke-dasharray=\"5 3\"" : "") + " points=\"";
        for (std::size_t i = 0; i < tries_.size(); ++i) {
            svg_ += Fmt("%.1f,%.1f ", X(i), p.Y(value(tries_[i])));
        }
        svg_ += "\"/>\n";
    }

    // Light bands behind every run of challenge tries, over all panels.
    void ChallengeBands(double top, double bottom) {
        // X gives slot centres, so half a slot is added on both sides to cover the run's full
        // width. With 10 tries and challenges at indexes 2 to 4, the band starts at 325 - 47 = 278
        // and is 188 + 94 = 282 px wide, exactly three slots.
        const double half = plot_ / static_cast<double>(n_) / 2;
        for (std::size_t i = 0; i < tries_.size();) {
            if (!tries_[i].challenge) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < tries_.size() && tries_[j].challenge) ++j;
            svg_ += Fmt("<rect class=\"challenge\" x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" "
                        "height=\"%.1f\" ",
                        X(i) - half, top, X(j - 1) - X(i) + 2 * half, bottom - top) +
                    "fill=\"" + kBand + "\"/>\n";
            // Continues after the run, so that a run yields one rectangle instead of one per try.
            i = j;
        }
    }

    void XAxis(double y) {
        // Marks stand on slot borders, not centres: the mark labelled 20 comes after the twentieth
        // bar. With no tries the step is 1 and just the 0 is drawn.
        const double step = NiceStep(static_cast<double>(tries_.size()), 10);
        for (double v = 0; v <= static_cast<double>(tries_.size()); v += step) {
            const double x = kLeft + v * plot_ / static_cast<double>(n_);
            svg_ += Fmt("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#999\"/>",
                        x, y, x, y + 5);
            svg_ += Fmt("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\" class=\"tick\">", x,
                        y + 18) +
                    Short(v) + "</text>\n";
        }
    }

  private:
    const std::vector<LevelTry>& tries_;
    std::size_t n_ = 1;
    double plot_ = 0;
    std::string svg_;
};

}  // namespace

// Builds the snapshot that Record compares with the previous one. Missing or mistyped entries
// count as 0.
Holdings ReadHoldings(const Json& dump) {
    Holdings h;
    const Json* w = Object(dump, "wallet");
    h.gold = Number(w, "gold");
    h.gems = static_cast<int>(Number(w, "gem"));
    h.prestiges = static_cast<int>(Number(w, "prestigeCount"));
    // Owned entries and upgrade counts go into one number, so that a rise in it can be read as
    // purchases. Two owned weapons with upgrade counts of 4 and 2 give 2 + 6 = 8.
    h.weapons = Total(w, "weaponOwned", true) + Total(w, "weaponUpgradeCountList", false);
    h.characters = Total(w, "characterUpgradesUnlockedList", true) +
                   Total(w, "characterUpgradesCountList", false);
    h.bottom =
        static_cast<int>(Number(w, "goldDropUpgradeCount") +
                         Number(w, "offlineIncomeUpgradeCount") + Number(w, "hpUpgradeCount"));
    return h;
}

// Completes the try with values derived from the change in holdings, then stores it. The holdings
// must be those after the try's payout, since goldPaid is added to the previous purse before
// comparing.
void BalanceReport::Record(LevelTry t, const Holdings& now) {
    t.wallet = now.gold;
    t.gems = now.gems;
    t.prestiges = now.prestiges;
    // The first call has nothing to compare with, so it sets the baseline: what the player already
    // owned is not counted as bought.
    if (hasLast_) {
        // A prestige gives up the purse on purpose: that is not spending.
        const bool prestiged = now.prestiges > last_.prestiges;
        // With 100 gold before, 50 paid and 30 left, 120 was spent. Gold that came from elsewhere
        // could make the difference negative, which is cut to 0.
        t.goldSpent = prestiged ? 0.0 : std::max(0.0, last_.gold + t.goldPaid - now.gold);
        // A prestige sets the kit back: only what was bought since counts, never a loss.
        weapons_ += std::max(0, now.weapons - (prestiged ? 0 : last_.weapons));
        characters_ += std::max(0, now.characters - (prestiged ? 0 : last_.characters));
        bottom_ += std::max(0, now.bottom - (prestiged ? 0 : last_.bottom));
    }
    if (!tries_.empty()) {
        const LevelTry& before = tries_.back();
        // Repeats count while the previous try was lost on the same level of the same kind, so two
        // defeats and a win are numbered 1, 2, 3, and the next try starts at 1 again. The very
        // first try keeps the number it came with.
        const bool same = before.level == t.level && before.challenge == t.challenge && !before.won;
        t.tries = same ? before.tries + 1 : 1;
    }
    // The totals run over the whole play and are copied into the try, which lets the purchase
    // curves read them directly.
    t.weaponPurchases = weapons_;
    t.characterPurchases = characters_;
    t.bottomPurchases = bottom_;
    // Has to come after the comparisons above, which need the previous holdings.
    last_ = now;
    hasLast_ = true;
    tries_.push_back(t);
}

// Uses the numbering made by Record, where a lost try's number is its place in the run of defeats.
// A streak therefore belongs to one level, and the winning try does not lengthen it: lost, lost,
// won gives 2.
int BalanceReport::LongestLosingStreak() const {
    int longest = 0;
    for (const LevelTry& t : tries_) {
        if (!t.won) longest = std::max(longest, t.tries);
    }
    return longest;
}

double BalanceReport::FastestWin() const {
    // 0 means no win found yet, and is also the result when nothing was won.
    double fastest = 0;
    for (const LevelTry& t : tries_) {
        if (t.won && (fastest == 0 || t.seconds < fastest)) fastest = t.seconds;
    }
    return fastest;
}

std::vector<LossBand> BalanceReport::LossByTens() const {
    std::vector<LossBand> bands;
    for (const LevelTry& t : tries_) {
        // Rounds down to the start of the ten by integer division: level 37 goes to 30. Negative
        // levels count as 0. Regular and challenge levels with the same numbers get separate
        // bands.
        const int first = std::max(0, t.level) / 10 * 10;
        auto it = std::find_if(bands.begin(), bands.end(), [&](const LossBand& b) {
            return b.first == first && b.challenge == t.challenge;
        });
        if (it == bands.end()) {
            bands.push_back({first, t.challenge, 0, 0});
            // push_back may move the elements and invalidate the old iterator, so it is taken
            // anew.
            it = bands.end() - 1;
        }
        ++it->tries;
        it->lost += t.won ? 0 : 1;
    }
    std::sort(bands.begin(), bands.end(), [](const LossBand& a, const LossBand& b) {
        // Regular bands come first, then challenge bands, both by rising level.
        return a.challenge != b.challenge ? !a.challenge : a.first < b.first;
    });
    return bands;
}

// Takes the last try's gameTime, in seconds, as the length of the play. Prestiges worth 120 gems
// in total over 7200 s give 60. Without tries or time the rate is 0, which avoids a division by
// zero.
double BalanceReport::GemsPerHour() const {
    const double hours = tries_.empty() ? 0 : tries_.back().gameTime / 3600;
    if (hours <= 0) return 0;
    double gems = 0;
    for (const PrestigeTaken& p : prestiges_) gems += p.gems;
    return gems / hours;
}

// Plain text shared by Svg and Html. It is not escaped here, so both escape the lines when they
// insert them.
std::vector<std::string> BalanceReport::CurveLines() const {
    std::vector<std::string> lines;
    std::string bands = "Tries lost per ten levels:";
    for (const LossBand& b : LossByTens()) {
        // Three defeats in 12 tries on levels 30 to 39 read "30-39: 25 % (3/12);".
        bands += std::string(b.challenge ? " challenge " : " ") +
                 Fmt("%.0f-%.0f: %.0f %% ", b.first, b.first + 9,
                     100.0 * b.lost / std::max(1, b.tries)) +
                 Fmt("(%.0f/%.0f);", b.lost, b.tries);
    }
    if (!bands.empty() && bands.back() == ';') bands.pop_back();
    lines.push_back(bands);
    lines.push_back("Deaths undone by a revive: " + std::to_string(revives_) +
                    " (the level went on; not counted as lost)");
    lines.push_back(Fmt("Gems per hour of play: %.0f", GemsPerHour()));
    // The last regular level is first won just before the first challenge level starts.
    const auto firstChallenge =
        std::find_if(tries_.begin(), tries_.end(), [](const LevelTry& t) { return t.challenge; });
    if (firstChallenge != tries_.end()) {
        // gameTime is taken at the end of a try, so subtracting the try's own seconds gives the
        // moment it began: 7260 s less 60 s is 2.00 h.
        lines.push_back(Fmt("Every regular level won after %.2f h of play",
                            (firstChallenge->gameTime - firstChallenge->seconds) / 3600));
    }
    // Lists at most the first 12 finished runs; the rest are summed up in one line.
    const std::size_t shown = std::min<std::size_t>(prestiges_.size(), 12);
    for (std::size_t i = 0; i < shown; ++i) {
        const PrestigeTaken& p = prestiges_[i];
        // The hourly rate scales the gems by the run's length: 40 gems in 1200 s make 120 an hour.
        // A run of zero length shows 0.
        lines.push_back(
            "Run " + std::to_string(i + 1) + ": reached " +
            (p.challenge ? "challenge level " : "level ") + std::to_string(p.level) +
            Fmt(", prestiged after %.1f min (%.2f h into the play) for %.0f gems, %.0f an hour",
                p.runSeconds / 60, p.gameTime / 3600, p.gems,
                p.runSeconds > 0 ? p.gems * 3600 / p.runSeconds : 0));
    }
    if (prestiges_.size() > shown) {
        lines.push_back("... and " + std::to_string(prestiges_.size() - shown) + " more runs");
    }
    // The run under way when the play stopped.
    const double start = prestiges_.empty() ? 0 : prestiges_.back().gameTime;
    // -1 means that no try has been seen since the last prestige; the line on the current run is
    // then left out.
    int reached = -1;
    bool challenge = false;
    for (const LevelTry& t : tries_) {
        // Tries that ended at or before the last prestige belong to a finished run.
        if (t.gameTime <= start) continue;
        // Winning a level opens the next, so a win on level 12 counts as being at 13.
        const int at = t.level + (t.won ? 1 : 0);
        // Any challenge level ranks above any regular one, whatever the numbers. Once a challenge
        // try is seen, regular ones no longer change the result: 61 followed by challenge level 2
        // reports challenge level 2.
        if (t.challenge > challenge || (t.challenge == challenge && at > reached)) {
            reached = at;
            challenge = t.challenge;
        }
    }
    if (reached >= 0) {
        lines.push_back("Run " + std::to_string(prestiges_.size() + 1) + " (still going): at " +
                        (challenge ? "challenge level " : "level ") + std::to_string(reached));
    }
    return lines;
}

// Works in two passes: the first finds the largest values for the scales, the second paints the
// panels from top to bottom.
std::string BalanceReport::Svg() const {
    Chart c(tries_);
    std::string& s = c.out();
    int won = 0;
    // The starting values keep the scales usable with few or no tries. They also keep the guides
    // at 10 s and at 3 tries inside their panels, and a gold maximum of at least 10 makes the log
    // scale at least 1 high.
    double maxSeconds = 10, maxTries = 4, maxGold = 10, maxBuys = 4, maxGems = 4, maxLevel = 4;
    double earned = 0, spent = 0;
    for (const LevelTry& t : tries_) {
        won += t.won ? 1 : 0;
        earned += t.goldPaid;
        spent += t.goldSpent;
        maxSeconds = std::max(maxSeconds, t.seconds);
        maxTries = std::max(maxTries, static_cast<double>(t.tries));
        // Compares the running totals, not single payouts, because the gold panel plots totals.
        maxGold = std::max({maxGold, earned, spent, t.wallet});
        maxBuys = std::max({maxBuys, static_cast<double>(t.weaponPurchases),
                            static_cast<double>(t.characterPurchases),
                            static_cast<double>(t.bottomPurchases)});
        maxGems = std::max(maxGems, static_cast<double>(t.gems));
        maxLevel = std::max(maxLevel, static_cast<double>(t.level));
    }
    const double gameTime = tries_.empty() ? 0 : tries_.back().gameTime;
    const std::vector<std::string> curve = CurveLines();
    // The text lines below the plot are 17 px apart, so the page grows with their number. The loop
    // that writes them uses the same spacing, and the two must change together.
    const double height = c.Height() + 30 + 17 * static_cast<double>(curve.size());
    s +=
        Fmt("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" viewBox=\"0 "
            "0 %.0f %.0f\" "
            "font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"12\">\n",
            kWidth, height, kWidth, height);
    s += "<style>.tick{fill:#444;font-size:11px}.legend{fill:#222}.axis-title{fill:#222;font-"
         "weight:bold}"
         ".title{font-size:18px;font-weight:bold}</style>\n";
    s += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    s += "<text class=\"title\" x=\"90\" y=\"28\">" +
         Escape("Progression" + (profile_.empty() ? std::string() : " (" + profile_ + ")") + ": " +
                std::to_string(won) + " levels won in " + std::to_string(tries_.size()) +
                " tries, " + Fmt("%.1f", gameTime / 3600) + " h of game time") +
         "</text>\n";
    s += "<text x=\"90\" y=\"46\" class=\"legend\">" +
         Escape("Longest losing streak " + std::to_string(LongestLosingStreak()) +
                " tries; fastest win " + Fmt("%.1f", FastestWin()) +
                " s; shaded: challenge levels") +
         "</text>\n";

    Panel p[kPanels];
    for (int i = 0; i < kPanels; ++i) p[i].top = kTop + i * (kPanel + kGap);
    const double bottom = p[kPanels - 1].top + kPanel;
    // Comes before the panels so that bars, lines and grid are painted over the shading.
    c.ChallengeBands(kTop, bottom);

    // 1. Game time per try.
    p[0].max = std::ceil(maxSeconds / NiceStep(maxSeconds, 4)) * NiceStep(maxSeconds, 4);
    c.Axes(p[0], "Game time per try (s)");
    c.Guide(p[0], 10, "10 s");
    for (std::size_t i = 0; i < tries_.size(); ++i) {
        const LevelTry& t = tries_[i];
        c.Bar(p[0], i, t.seconds, !t.won ? kLost : t.challenge ? kChallengeWon : kWon, "try");
    }
    c.Legend(p[0], 0, kWon, "won");
    c.Legend(p[0], 1, kChallengeWon, "challenge won");
    c.Legend(p[0], 2, kLost, "lost");

    // 2. Tries per level, at the try that won it (and the defeats piling up before).
    p[1].max = std::ceil(maxTries);
    c.Axes(p[1], "Tries per level");
    c.Guide(p[1], 3, "3");
    for (std::size_t i = 0; i < tries_.size(); ++i) {
        const LevelTry& t = tries_[i];
        // The height is the running number of the try, so a series of defeats climbs like a
        // staircase up to the win.
        c.Bar(p[1], i, t.tries, t.won ? (t.challenge ? kChallengeWon : kWon) : kLost, "tries");
    }
    c.Legend(p[1], 0, kWon, "won at try N");
    c.Legend(p[1], 1, kLost, "defeat N in a row");

    // 3. Gold, on a log scale: it grows by orders of magnitude.
    p[2].log = true;
    // The top is the next whole power of ten: 35000 has a log10 of about 4.5, so the panel ends at
    // exponent 5, or 100k.
    p[2].max = std::ceil(std::log10(maxGold));
    c.Axes(p[2], "Gold (log scale)");
    {
        // The curves need running totals, while the tries hold single amounts. The functions
        // capture these sums by reference and add to them as Line walks through the tries.
        double e = 0;
        c.Line(p[2], "#f9a825", [&e](const LevelTry& t) { return e += t.goldPaid; });
        double sp = 0;
        c.Line(p[2], "#1565c0", [&sp](const LevelTry& t) { return sp += t.goldSpent; });
        c.Line(
            p[2], "#555555", [](const LevelTry& t) { return t.wallet; }, true);
    }
    c.Legend(p[2], 0, "#f9a825", "earned (total)");
    c.Legend(p[2], 1, "#1565c0", "spent (total)");
    c.Legend(p[2], 2, "#555555", "wallet", true);

    // 4. Purchases.
    p[3].max = std::ceil(maxBuys / NiceStep(maxBuys, 4)) * NiceStep(maxBuys, 4);
    c.Axes(p[3], "Purchases (total)");
    c.Line(p[3], "#d84315", [](const LevelTry& t) { return t.weaponPurchases; });
    c.Line(p[3], "#00838f", [](const LevelTry& t) { return t.characterPurchases; });
    c.Line(p[3], "#6d4c41", [](const LevelTry& t) { return t.bottomPurchases; });
    c.Legend(p[3], 0, "#d84315", "weapons");
    c.Legend(p[3], 1, "#00838f", "characters");
    c.Legend(p[3], 2, "#6d4c41", "bottom upgrades");

    // 5. Prestiges and gems.
    p[4].max = std::ceil(maxGems / NiceStep(maxGems, 4)) * NiceStep(maxGems, 4);
    c.Axes(p[4], "Gems; prestiges");
    c.Line(p[4], "#00897b", [](const LevelTry& t) { return t.gems; });
    // Every prestige gets its line; with many, only every tenth gets its number.
    const int lastPrestige = tries_.empty() ? 0 : tries_.back().prestiges;
    const int labelEvery = lastPrestige > 20 ? 10 : 1;
    for (std::size_t i = 1; i < tries_.size(); ++i) {
        // A prestige shows as a rise between neighbouring tries, so its line stands at the first
        // try recorded after it. A rise of more than one still gives a single line, with the later
        // number.
        if (tries_[i].prestiges <= tries_[i - 1].prestiges) continue;
        const bool labelled = tries_[i].prestiges % labelEvery == 0;
        s +=
            Fmt("<line class=\"prestige\" x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" "
                "stroke=\"#ad1457\" "
                "stroke-width=\"2\"/>",
                c.X(i), p[4].top, c.X(i), p[4].top + kPanel);
        if (labelled) {
            s += Fmt("<text x=\"%.1f\" y=\"%.1f\" class=\"tick\">P%.0f</text>\n", c.X(i) + 3,
                     p[4].top + 12, tries_[i].prestiges);
        }
    }
    c.Legend(p[4], 0, "#00897b", "gems");
    c.Legend(p[4], 1, "#ad1457", "prestige");

    // 6. The level played.
    p[5].max = std::ceil(maxLevel / NiceStep(maxLevel, 4)) * NiceStep(maxLevel, 4);
    c.Axes(p[5], "Level played");
    for (std::size_t i = 0; i < tries_.size(); ++i) {
        const LevelTry& t = tries_[i];
        // Colour tells regular from challenge levels here; unlike in the bars, defeats are not
        // marked.
        s += Fmt("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"1.8\" ", c.X(i), p[5].Y(t.level)) +
             "fill=\"" + (t.challenge ? kChallengeWon : kWon) + "\"/>";
    }
    s += "\n";
    c.Legend(p[5], 0, kWon, "regular level");
    c.Legend(p[5], 1, kChallengeWon, "challenge level");

    c.XAxis(bottom);
    s += Fmt("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\" class=\"axis-title\">",
             kLeft + (kWidth - kLeft - kRight) / 2, bottom + 36) +
         "Tries, in the order played</text>\n";
    for (std::size_t i = 0; i < curve.size(); ++i) {
        s += Fmt("<text class=\"curve\" x=\"%.1f\" y=\"%.1f\">", kLeft,
                 bottom + 66 + 17 * static_cast<double>(i)) +
             Escape(curve[i]) + "</text>\n";
    }
    s += "</svg>\n";
    return s;
}

// Joins the summary table, the text lines and the drawing into one page without external
// resources. The text lines appear twice, as a list and inside the drawing.
std::string BalanceReport::Html() const {
    int won = 0;
    double earned = 0, spent = 0;
    for (const LevelTry& t : tries_) {
        won += t.won ? 1 : 0;
        earned += t.goldPaid;
        spent += t.goldSpent;
    }
    // An empty report falls back to a default LevelTry, so the rows on the final state need no
    // special case.
    const LevelTry last = tries_.empty() ? LevelTry{} : tries_.back();
    std::string h =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<title>Holdfire balance report</title>"
        "<style>body{font-family:DejaVu Sans,Arial,sans-serif;margin:24px;color:#222}"
        "td,th{padding:2px 12px;text-align:left}</style></head><body>\n"
        "<h1>Holdfire balance report</h1>\n<table>\n";
    auto row = [&h](const std::string& k, const std::string& v) {
        h += "<tr><th>" + Escape(k) + "</th><td>" + Escape(v) + "</td></tr>\n";
    };
    if (!profile_.empty()) row("Player", profile_);
    row("Tries", std::to_string(tries_.size()));
    row("Levels won", std::to_string(won));
    row("Game time", Fmt("%.0f s", last.gameTime));
    row("Gold earned / spent", Short(earned) + " / " + Short(spent));
    row("Wallet at the end", Short(last.wallet));
    row("Prestiges / gems at the end",
        std::to_string(last.prestiges) + " / " + std::to_string(last.gems));
    row("Longest losing streak", std::to_string(LongestLosingStreak()) + " tries");
    row("Fastest win", Fmt("%.1f s", FastestWin()));
    h += "</table>\n<ul>\n";
    for (const std::string& line : CurveLines()) h += "<li>" + Escape(line) + "</li>\n";
    // Svg returns finished markup with its texts already escaped, so it goes in as it is.
    h += "</ul>\n" + Svg() + "</body></html>\n";
    return h;
}

// The suffix test is case-sensitive, and any name not ending in .html or .htm gets the bare SVG.
// error is set on failure and left alone on success.
bool BalanceReport::WriteFile(const std::string& path, std::string& error) const {
    const auto ends = [&path](std::string_view suffix) {
        // The length is checked first because the unsigned subtraction would wrap around for a
        // path shorter than the suffix.
        return path.size() >= suffix.size() &&
               path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    const std::string text = ends(".html") || ends(".htm") ? Html() : Svg();
    // Written beside the target and renamed over it: a FIFO or a device named as the report
    // is refused instead of hanging the end of the run, and a killed run leaves no half file.
    std::string why;
    if (!WriteFileReplacing(path, text, &why)) {
        error = "holdfire: --report: cannot write '" + path + "': " + why;
        return false;
    }
    return true;
}

}  // namespace hf::app
