#pragma once
// The autopilot: plays the game the way a careful person would, from what a player sees on the
// screen — the sign over an enemy about to fire, the soldier's health bar, the enemies on the
// field and the buttons on the open screens — and gives input only as a player can: pressing the
// play area and clicking buttons.
//
// It is split in three so that each piece can be checked on its own:
//   - Decide(): the rule, a pure function from what is seen to one action;
//   - StallDetector: notices when nothing moves any more (a broken loop must not hang the run);
//   - Autopilot: reads the state dump each reaction period, remembers what it pressed, carries
//     out the decision and writes one line per finished level.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <span>
#include <vector>

#include <nlohmann/json.hpp>

namespace hf::app {

// Something to buy on the upgrade screen: a visible, clickable card or bottom button.
struct Offer {
    std::string path;  // the button, as UiScripting::Click resolves it
    double price = 0;
    bool gems = false;  // paid in gems (characters) rather than gold
};

// A weapon card of the upgrade screen as it shows: its damage per shot, the price of its next step
// (the unlock while locked, else the next upgrade) and which of its buttons take a click.
struct WeaponCard {
    int index = -1;
    bool locked = true;
    bool equipped = false;
    int level = 0;
    double damage = 0;
    double price = 0;
    std::string buyButton;      // empty when not clickable
    std::string upgradeButton;  // empty when not clickable
    std::string equipButton;    // empty when not clickable
};

// What one upgrade of a card turned out to give, learnt by watching its numbers change; 0 while
// not seen yet.
struct CardLesson {
    double step = 0;    // damage added by one upgrade
    double growth = 0;  // price of the next upgrade over the price of this one
};

// What the autopilot sees in one look at the screen, plus what it remembers of its own finger.
struct Observed {
    // The field: a stage is being played (soldier present, enemies on the field, no screen over
    // the play area).
    bool playing = false;
    bool alertUp = false;         // a sign over an enemy: it is about to fire
    double alertFor = 0;          // game seconds a sign has been up without a break
    float health = 1.0f;          // the soldier's health bar, 0..1
    bool shooting = false;        // the soldier stands at his shooting spot
    bool pressed = false;         // our finger is on the play area
    double sinceInputChange = 0;  // game seconds since the finger last went down or up
    float healthAtPress = 1.0f;   // the health bar when the finger last went down

    // Buttons on the open screens; empty when not visible or not clickable.
    std::string reviveButton;
    std::string winClaimButton;
    std::string doubleButton;
    std::string loseClaimButton;
    std::string closeReminderButton;
    std::string finishButton;
    std::string otherTabButton;  // the upgrade screen's tab that is not showing
    bool upgradeOpen = false;
    bool otherTabSeen = true;         // the other tab was looked at during this visit
    bool otherTabWorthALook = false;  // it sells something we could pay for
    std::vector<Offer> offers;        // affordable gem purchases on the showing tab
    std::vector<WeaponCard> weapons;  // the weapon cards, when the guns tab shows
    double gold = 0;
    int gem = 0;
    std::string goldBonusButton;  // the gold-per-level bonus, when clickable and affordable
    double goldBonusPrice = -1;
    // From the autopilot's memory: what upgrades gave (by weapon index) and the gold a won level
    // paid last time (0 before the first win).
    std::span<const CardLesson> lessons;
    double income = 0;
    int winNumber = 1;  // the number the win on the result screen would be (1-based)
};

struct Tactics {
    float lowHealth = 0.35f;      // below this the soldier only peeks out
    double peekSeconds = 1.5;     // how long a low-health peek lasts
    double restSeconds = 0.6;     // how long to stay in cover between peeks
    double repressSeconds = 1.0;  // holding without stepping out: the press was eaten, press again
    // A sign that stays up this long belongs to an enemy that holds its fire until the soldier
    // shows himself; it cannot be waited out, so he fights it in peeks.
    double patienceSeconds = 1.0;
    int doubleEvery = 3;  // double the reward on every n-th win
    // Losing this much of the bar in one trip out (a volley, a boss's burst) sends him back into
    // cover at once.
    float flinchDrop = 0.2f;
};

struct Decision {
    enum class Kind : std::uint8_t { Wait, Hold, Release, Click };
    Kind kind = Kind::Wait;
    std::string path;  // Click: the button

    friend bool operator==(const Decision&, const Decision&) = default;
};

// The rule. Screens come first (a revive, the result, the prestige reminder, the upgrade screen),
// then the field.
Decision Decide(const Observed& seen, const Tactics& tactics = {});

// The gold plan for the weapons. A careful player sets his next aim at hitting a fifth harder
// than the best gun he owns, asks which gun gets there for the least gold (unlocking it and
// upgrading it, judged from the cards and from what earlier upgrades gave), and takes the next
// step on that way: equip it, unlock it, upgrade it, or save when that step is not yet
// affordable.
struct WeaponPlan {
    int target = -1;      // the gun to carry; -1 when there are no cards
    std::string click;    // the next step, when it can be taken now
    bool saving = false;  // the next step is not affordable yet
    double damage = 0;    // the aim
};
WeaponPlan PlanWeapons(const Observed& seen);

// The cheapest purchase, gems before gold (the two are separate purses, so a gem purchase never
// keeps gold from a better use); nothing when the list is empty.
std::optional<Offer> BestOffer(const std::vector<Offer>& offers);

// What counts as progress: a changed stage, level, purse, enemy health or screen.
struct ProgressMark {
    std::string scene;
    int level = 0;
    int stage = 0;
    double gold = 0;
    int gem = 0;
    double enemyHealth = 0;
    int enemies = 0;
    std::string screens;  // the open screens, e.g. "result,revive"

    friend bool operator==(const ProgressMark&, const ProgressMark&) = default;
};

class StallDetector {
  public:
    explicit StallDetector(double limitSeconds = 120.0) : limit_(limitSeconds) {}
    // Feeds one observation at game time `now`; true once nothing has changed for the limit.
    bool Observe(const ProgressMark& mark, double now);
    double limit() const { return limit_; }
    double sinceChange(double now) const { return seen_ ? now - changedAt_ : 0.0; }
    const ProgressMark& last() const { return last_; }

  private:
    double limit_;
    bool seen_ = false;
    double changedAt_ = 0;
    ProgressMark last_;
};

// The pieces of a dump the autopilot reads, turned into its own terms. `pressed`,
// `sinceInputChange`, `otherTabSeen` and `winNumber` come from the autopilot's memory, and so
// does `alertFor`, which the caller fills in.
Observed ReadObserved(const nlohmann::ordered_json& dump, bool pressed, double sinceInputChange,
                      bool otherTabSeen, int winNumber);
ProgressMark ReadProgress(const nlohmann::ordered_json& dump);

// "1,250" for 1250.
std::string GroupThousands(long long value);

// Input hooks: the play area and buttons, as a player touches them. Tests may replace them.
struct PilotHands {
    bool (*hold)(std::string& error) = nullptr;
    bool (*release)(std::string& error) = nullptr;
    bool (*click)(const std::string& path, std::string& error) = nullptr;
};
PilotHands UiHands();

class Autopilot {
  public:
    enum class Status { Running, Done, Stalled };

    // `levels`: the number of won levels after which the run ends.
    Autopilot(int levels, std::ostream& out, PilotHands hands = UiHands(), Tactics tactics = {});

    // Once per frame, before the frame is stepped; `dt` is the frame's game time.
    Status Advance(double dt);
    Status status() const { return status_; }
    // Where the game stood when it stalled, one line.
    const std::string& stallReport() const { return stallReport_; }
    int levelsWon() const { return won_; }
    int levelsLost() const { return lost_; }

  private:
    void Look();
    void TrackLevel(const nlohmann::ordered_json& dump, const Observed& seen);
    void Act(const Decision& d);
    void Summary();
    std::string Where(const nlohmann::ordered_json& dump) const;

    int levels_;
    std::ostream& out_;
    PilotHands hands_;
    Tactics tactics_;
    Status status_ = Status::Running;
    StallDetector stall_;
    std::string stallReport_;

    double now_ = 0;
    double nextLook_ = 0;
    bool pressed_ = false;
    bool alertWasUp_ = false;
    double alertSince_ = 0;
    double inputChangedAt_ = 0;
    float health_ = 1.0f;  // the bar as last seen
    float healthAtPress_ = 1.0f;
    bool otherTabSeen_ = false;
    bool wasUpgradeOpen_ = false;
    int purchasesThisVisit_ = 0;
    std::string lastAction_ = "none";

    // The level being played.
    bool inLevel_ = false;
    bool resultSeen_ = false;
    bool resultWon_ = false;
    int level_ = 0;
    bool challenge_ = false;
    int stages_ = 0;
    double levelStart_ = 0;
    double levelSeconds_ = 0;
    double goldBeforeClaim_ = 0;
    bool claimPending_ = false;

    // What the shop has taught: per weapon index, what an upgrade gave, and the cards as last seen.
    std::vector<CardLesson> lessons_;
    std::vector<WeaponCard> lastCards_;
    double income_ = 0;
    bool doubledThis_ = false;  // the reward on the result screen was doubled
    void Learn(const std::vector<WeaponCard>& cards);

    int won_ = 0;
    int lost_ = 0;
    int defeatsInARow_ = 0;
    int defeatsSincePurchase_ = 0;  // losing again and again with the same kit
    double goldEarned_ = 0;
    int purchases_ = 0;
    bool finishing_ = false;  // the last win is in: leave after the upgrade screen
    bool leaveNext_ = false;  // the continue click was made; let it reach the game, then stop
};

}  // namespace hf::app
