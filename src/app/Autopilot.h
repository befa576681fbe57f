#pragma once
// The autopilot: plays the game the way a careful person would, from what a player sees on the
// screen — the sign over an enemy about to fire, the soldier's health bar, the enemies on the
// field and the buttons on the open screens — and gives input only as a player can: pressing the
// play area and clicking buttons.
//
// It is split in three so that each piece can be checked on its own:
//   - AutopilotRules.h: Decide(), the rule, a pure function from what is seen to one action, and
//     the gold plans it uses;
//   - AutopilotObserve.h: the state dump read into what is seen and into a progress mark, and the
//     StallDetector that notices when nothing moves any more (a broken loop must not hang the run);
//   - this file's Autopilot: reads the state dump each reaction period, remembers what it
//     pressed, carries out the decision and writes one line per finished level.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AutopilotObserve.h"
#include "app/AutopilotRules.h"
#include "platform/core/Random.h"

namespace hf::app {

// "1,250" for 1250.
std::string GroupThousands(long long value);
// The same for an amount, rounded to whole units; "3.4e+38" from 1e18 up, "NaN" for NaN.
std::string GroupAmount(double value);

// Input hooks: the play area and buttons, as a player touches them. Tests may replace them.
struct PilotHands {
    bool (*hold)(std::string& error) = nullptr;
    bool (*release)(std::string& error) = nullptr;
    bool (*click)(const std::string& path, std::string& error) = nullptr;
};
PilotHands UiHands();

// A finished level as the autopilot saw it, for whoever records the run (the balance report).
struct LevelOutcome {
    int level = 0;
    bool challenge = false;
    bool won = false;
    int stages = 0;
    double seconds = 0;   // game time of the level
    double gameTime = 0;  // game time of the run so far
    double goldPaid = 0;  // what the result screen paid
};

// A prestige as the autopilot took it: the level it was offered at, the gems it paid, and the
// game time of the run it ended and of the whole play.
struct PrestigeOutcome {
    int level = 0;
    bool challenge = false;
    int gems = 0;
    double runSeconds = 0;
    double gameTime = 0;
};

class Autopilot {
  public:
    enum class Status { Running, Done, Stalled };
    using Recorder = std::function<void(const LevelOutcome&)>;
    using PrestigeRecorder = std::function<void(const PrestigeOutcome&)>;

    // `levels`: the number of won levels after which the run ends. `seed` feeds the player's own
    // whims (a casual player's reaction times and slips), apart from the game's random source.
    Autopilot(int levels, std::ostream& out, PilotHands hands = UiHands(), Tactics tactics = {},
              std::uint64_t seed = 0);

    // Once per frame, before the frame is stepped; `dt` is the frame's game time.
    Status Advance(double dt);
    Status status() const { return status_; }
    // Where the game stood when it stalled, one line.
    const std::string& stallReport() const { return stallReport_; }
    int levelsWon() const { return won_; }
    // Called at the end of every level, won or lost, after its line is written.
    void SetRecorder(Recorder recorder) { recorder_ = std::move(recorder); }
    // Called when a prestige's new run begins, after its line is written.
    void SetPrestigeRecorder(PrestigeRecorder recorder) { prestigeRecorder_ = std::move(recorder); }
    int levelsLost() const { return lost_; }
    int squadCalls() const { return squadCalls_; }
    // Deaths that the revive undid: the level went on, so they are not defeats.
    int revives() const { return revives_; }
    Skill skill() const { return tactics_.skill; }
    // The run is cut short (a stop signal): writes the summary of what was played, once. True
    // when the target number of wins was reached all the same.
    bool Interrupt();

  private:
    void Look();
    void TrackLevel(const nlohmann::ordered_json& dump, const Observed& seen);
    void Act(const Decision& d);
    // What a casual player's eyes and nerves make of the field: a sign seen late or not at all,
    // and now and then a finger lifted for nothing.
    void Perceive(Observed& seen);
    Decision Slip(Decision d, const Observed& seen);
    // The prestige sums of Observed, from what this run has shown.
    void Reckon(const nlohmann::ordered_json& dump, Observed& seen);
    void Summary();
    std::string Where(const nlohmann::ordered_json& dump) const;

    int levels_;
    std::ostream& out_;
    Recorder recorder_;
    PrestigeRecorder prestigeRecorder_;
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

    // What the shop has taught: per weapon index, what an upgrade gave, and the cards as last seen.
    std::vector<CardLesson> lessons_;
    std::vector<WeaponCard> lastCards_;
    double income_ = 0;
    bool doubledThis_ = false;  // the reward on the result screen was doubled
    void Learn(const std::vector<WeaponCard>& cards);
    // Prestiges made and gems gained since the run began, from the wallet in each look.
    void CountGems(const nlohmann::ordered_json& dump);
    int firstPrestigeCount_ = -1;
    int prestiges_ = 0;
    int lastGem_ = 0;
    long long gemsEarned_ = 0;

    RandomSource whims_;
    double signSeenAt_ = 0;  // when the sign up now is noticed
    bool signMissed_ = false;
    double nervousUntil_ = -1;
    // This run: when it began, when the last level was won, how long the last few levels took
    // (from one win to the next, defeats and shopping included), and the prestige reward seen at
    // each level (-1 where not seen; a level's reward never changes).
    double runStart_ = 0;
    double lastWinAt_ = 0;
    std::vector<double> recentSpans_;
    std::vector<int> rewardSeen_;
    // The level and the reward on the last look at the prestige panel, and as the offer was taken.
    int lookLevel_ = 0;
    int lookReward_ = 0;
    int shopLevel_ = 0;
    int shopReward_ = 0;
    bool lookChallenge_ = false;
    bool shopChallenge_ = false;
    int lastRunReached_ = 0;  // challenge levels counted from kChallengeRewardSlots on
    int revives_ = 0;

    int won_ = 0;
    int lost_ = 0;
    int defeatsInARow_ = 0;
    int defeatsSincePurchase_ = 0;  // losing again and again with the same kit
    double goldEarned_ = 0;
    int purchases_ = 0;
    int squadCalls_ = 0;
    bool finishing_ = false;  // the last win is in: leave after the upgrade screen
    bool leaveNext_ = false;  // the continue click was made; let it reach the game, then stop
};

}  // namespace hf::app
