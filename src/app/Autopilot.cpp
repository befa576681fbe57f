#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string_view>

#include "platform/core/StateDump.h"
#include "platform/ui/UiScripting.h"

namespace hf::app {
namespace {

using namespace dumpread;

// A person reacts in about a tenth of a second; looking more often only costs time.
constexpr double kLookSeconds = 0.1;
// What a player sees: the field, the open screens and the purse (not the save file, the sound
// settings or the scheduled notifications). The upgrade screen's cards are read only while it
// shows.
constexpr std::string_view kSectionsSeen[] = {"time",     "level",     "soldier",  "enemies",
                                              "feedback", "screens",   "wallet",   "ui",
                                              "squad",    "tutorials", "prestige", "away"};
constexpr std::string_view kUpgradeSection[] = {"upgrade"};
constexpr std::string_view kUpgradeCanvas = "UpgradeCanvas";
// A purchase that does not take must not keep the autopilot clicking the same card forever.
constexpr int kMaxPurchasesPerVisit = 40;
// Losing the same level again and again with nothing bought in between goes nowhere; losing it
// forty times goes nowhere either, whatever was bought.
constexpr int kMaxDefeatsWithoutPurchase = 15;
constexpr int kMaxDefeatsInARow = 40;
// The pace of a run is read over this many won levels: one round of a map's four sets.
constexpr std::size_t kPaceLevels = 4;
// Where the challenge levels' rewards start in the autopilot's memory of rewards.
constexpr int kChallengeRewardSlots = 1000;

std::string Seconds1(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", s);
    return buf;
}

// The middle value (the mean of the middle two for an even count); 0 for none.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

}  // namespace

std::string GroupThousands(long long value) {
    const bool negative = value < 0;
    // Through unsigned, so the most negative value has a magnitude too.
    const unsigned long long magnitude = negative ? 0ull - static_cast<unsigned long long>(value)
                                                  : static_cast<unsigned long long>(value);
    std::string digits = std::to_string(magnitude);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

std::string GroupAmount(double value) {
    if (std::isnan(value)) return "NaN";
    // Beyond what a 64-bit count holds (gold of a damaged or extreme game) the digits say
    // nothing more: the short scientific form instead of an overflowing conversion.
    if (std::fabs(value) >= 1e18) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.3g", value);
        return buf;
    }
    return GroupThousands(std::llround(value));
}

PilotHands UiHands() {
    PilotHands h;
    h.hold = [](std::string& error) { return ui::UiScripting::Hold(error); };
    h.release = [](std::string& error) { return ui::UiScripting::Release(error); };
    h.click = [](const std::string& path, std::string& error) {
        return ui::UiScripting::Click(path, error);
    };
    return h;
}

Autopilot::Autopilot(int levels, std::ostream& out, PilotHands hands, Tactics tactics,
                     std::uint64_t seed)
    : levels_(std::max(1, levels)), out_(out), hands_(hands), tactics_(tactics), whims_(seed) {}

bool Autopilot::Interrupt() {
    if (status_ == Status::Running) {
        Summary();
        status_ = Status::Done;
    }
    return won_ >= levels_;
}

Autopilot::Status Autopilot::Advance(double dt) {
    if (status_ != Status::Running) return status_;
    if (finishing_ && leaveNext_) {
        Summary();
        status_ = Status::Done;
        return status_;
    }
    if (now_ >= nextLook_) {
        nextLook_ = now_ + kLookSeconds;
        Look();
        if (status_ == Status::Stalled) Summary();
    }
    now_ += dt;
    return status_;
}

void Autopilot::Look() {
    Json dump = StateDump::Collect(kSectionsSeen);
    if (const Json* ui = Section(dump, "ui");
        ui && ui->is_object() && ui->contains(kUpgradeCanvas)) {
        Json upgrade = StateDump::Collect(kUpgradeSection);
        if (upgrade.contains("upgrade")) dump["upgrade"] = std::move(upgrade["upgrade"]);
    }
    if (stall_.Observe(ReadProgress(dump), now_)) {
        stallReport_ = "holdfire: autopilot: the game stalled (no progress for " +
                       Seconds1(stall_.limit()) + " s of game time) at " + Where(dump) +
                       "; last action: " + lastAction_;
        if (pressed_ && hands_.release) {
            std::string ignored;
            hands_.release(ignored);
        }
        status_ = Status::Stalled;
        return;
    }

    const bool upgradeOpen = Get<bool>(Section(dump, "upgrade"), "open", false);
    if (upgradeOpen && !wasUpgradeOpen_) {
        otherTabSeen_ = false;
        purchasesThisVisit_ = 0;
    }
    wasUpgradeOpen_ = upgradeOpen;

    Observed seen = ReadObserved(dump, pressed_, now_ - inputChangedAt_, otherTabSeen_, won_ + 1);
    if (seen.alertUp && !alertWasUp_) {
        alertSince_ = now_;
        signSeenAt_ =
            now_ + static_cast<double>(whims_.Range(static_cast<float>(tactics_.reactMinSeconds),
                                                    static_cast<float>(tactics_.reactMaxSeconds)));
        signMissed_ = tactics_.missSignChance > 0 &&
                      static_cast<double>(whims_.Value()) < tactics_.missSignChance;
    }
    alertWasUp_ = seen.alertUp;
    seen.alertFor = seen.alertUp ? now_ - alertSince_ : 0.0;
    Perceive(seen);
    if (!seen.weapons.empty()) Learn(seen.weapons);
    // A revive fills the bar again: the trip out starts over from there.
    if (seen.health > healthAtPress_) healthAtPress_ = seen.health;
    seen.healthAtPress = healthAtPress_;
    health_ = seen.health;
    seen.lessons = lessons_;
    seen.income = income_;
    seen.defeatsInARow = defeatsInARow_;
    CountGems(dump);
    Reckon(dump, seen);
    if (purchasesThisVisit_ >= kMaxPurchasesPerVisit) {
        seen.offers.clear();
        seen.weapons.clear();
        seen.goldBonusButton.clear();
    }
    TrackLevel(dump, seen);
    if (status_ != Status::Running) return;
    Act(Slip(Decide(seen, tactics_), seen));
}

void Autopilot::Perceive(Observed& seen) {
    if (!seen.alertUp) return;
    if (signMissed_ || now_ < signSeenAt_) {
        seen.alertUp = false;
        seen.alertFor = 0;
    }
}

Decision Autopilot::Slip(Decision d, const Observed& seen) {
    using K = Decision::Kind;
    if (tactics_.nervousPerSecond <= 0 || !seen.playing) return d;
    if (now_ < nervousUntil_) return d.kind == K::Hold ? Decision{} : d;
    if (pressed_ && seen.shooting && d.kind == K::Wait &&
        static_cast<double>(whims_.Value()) < tactics_.nervousPerSecond * kLookSeconds) {
        nervousUntil_ = now_ + static_cast<double>(
                                   whims_.Range(static_cast<float>(tactics_.nervousMinSeconds),
                                                static_cast<float>(tactics_.nervousMaxSeconds)));
        return {K::Release, {}};
    }
    return d;
}

void Autopilot::Reckon(const Json& dump, Observed& seen) {
    seen.runSeconds = now_ - runStart_;
    // The pace is the middle of the last few levels, so that one long boss level or one bad
    // level does not read as a wall; the level under way counts once it has taken longer.
    seen.levelSeconds = std::max(Median(recentSpans_), now_ - lastWinAt_);
    const Json* level = Section(dump, "level");
    const Json* prestige = Section(dump, "prestige");
    if (!prestige || !Get<bool>(Section(dump, "upgrade"), "open", false)) return;
    lookLevel_ = Get<int>(level, "currentLevel", 0);
    seen.prestigeLevel =
        lookLevel_ + (Get<bool>(level, "endGame", false) ? kChallengeRewardSlots : 0);
    seen.lastRunReached = lastRunReached_;
    lookReward_ = Get<int>(prestige, "reward", 0);
    lookChallenge_ = Get<bool>(level, "endGame", false);
    // Challenge levels are kept apart from the regular ones, in the order they are played.
    const int at = Get<bool>(level, "endGame", false)
                       ? kChallengeRewardSlots + Get<int>(level, "currentChallengeLevel", 0)
                       : Get<int>(level, "currentLevel", 0);
    if (at < 0 || at > 100000) return;
    const auto slot = static_cast<std::size_t>(at);
    if (rewardSeen_.size() <= slot) rewardSeen_.resize(slot + 1, -1);
    rewardSeen_[slot] = Get<int>(prestige, "reward", -1);
    const RewardTrend trend = ReadRewardTrend(rewardSeen_, slot);
    seen.rewardStep = trend.step;
    seen.rewardStepGrowth = trend.growth;
}

void Autopilot::CountGems(const Json& dump) {
    const Json* wallet = Section(dump, "wallet");
    const int gem = Get<int>(wallet, "gem", 0);
    const int prestiges = Get<int>(wallet, "prestigeCount", 0);
    if (firstPrestigeCount_ < 0) {
        firstPrestigeCount_ = prestiges;
    } else if (gem > lastGem_) {
        gemsEarned_ += gem - lastGem_;
    }
    // A new run: the clock of its sums starts again.
    if (prestiges - firstPrestigeCount_ > prestiges_) {
        out_ << "prestige " << (prestiges - firstPrestigeCount_) << " at level " << shopLevel_
             << ": " << shopReward_ << " gems, " << Seconds1(now_ - runStart_) << " s of this run, "
             << Seconds1(now_) << " s of game time\n"
             << std::flush;
        if (prestigeRecorder_) {
            prestigeRecorder_({shopLevel_, shopChallenge_, shopReward_, now_ - runStart_, now_});
        }
        lastRunReached_ = shopLevel_ + (shopChallenge_ ? kChallengeRewardSlots : 0);
        runStart_ = now_;
        lastWinAt_ = now_;
        recentSpans_.clear();
    }
    lastGem_ = gem;
    prestiges_ = prestiges - firstPrestigeCount_;
}

void Autopilot::Learn(const std::vector<WeaponCard>& cards) {
    for (const WeaponCard& card : cards) {
        if (card.index < 0 || card.index > 1000) continue;
        const auto i = static_cast<std::size_t>(card.index);
        if (lessons_.size() <= i) lessons_.resize(i + 1);
        if (lastCards_.size() <= i) lastCards_.resize(i + 1);
        const WeaponCard& before = lastCards_[i];
        // One upgrade between two looks: the card's numbers moved by exactly one step.
        if (before.index == card.index && !before.locked && !card.locked &&
            card.level == before.level + 1) {
            if (card.damage > before.damage) lessons_[i].step = card.damage - before.damage;
            if (before.price > 0 && card.price > before.price) {
                lessons_[i].growth = card.price / before.price;
            }
        }
        lastCards_[i] = card;
    }
}

void Autopilot::TrackLevel(const Json& dump, const Observed& seen) {
    const Json* level = Section(dump, "level");
    const Json* screens = Section(dump, "screens");
    const double gold = Get<double>(Section(dump, "wallet"), "gold", 0.0);
    // The revive offer shows over the result screen's panel; the level is not over yet.
    const bool resultOpen = Get<bool>(screens, "result", false) &&
                            !Get<bool>(screens, "revive", false) &&
                            !Get<bool>(screens, "reviving", false);

    if (seen.playing && !inLevel_ && !resultSeen_) {
        inLevel_ = true;
        challenge_ = Get<bool>(level, "endGame", false);
        level_ = challenge_ ? Get<int>(level, "currentChallengeLevel", 0)
                            : Get<int>(level, "currentLevel", 0);
        stages_ = 0;
        levelStart_ = now_;
    }
    if (inLevel_ && !resultSeen_) {
        stages_ = std::max(stages_, Get<int>(level, "currentSequence", 0) + 1);
    }
    if (inLevel_ && !resultSeen_ && resultOpen &&
        (!seen.winClaimButton.empty() || !seen.doubleButton.empty() ||
         !seen.loseClaimButton.empty())) {
        resultSeen_ = true;
        // The level's own verdict: the defeat panel's claim button can come a moment after the
        // result screen opens, and a defeat must not be counted as a win.
        resultWon_ = Get<bool>(level, "lastLevelWon", seen.loseClaimButton.empty()) &&
                     seen.loseClaimButton.empty();
        levelSeconds_ = now_ - levelStart_;
        goldBeforeClaim_ = gold;
    }
    if (resultSeen_ && !resultOpen) {
        const double paid = std::max(0.0, gold - goldBeforeClaim_);
        goldEarned_ += paid;
        if (resultWon_) {
            ++won_;
            if (recentSpans_.size() >= kPaceLevels) recentSpans_.erase(recentSpans_.begin());
            recentSpans_.push_back(now_ - lastWinAt_);
            lastWinAt_ = now_;
            defeatsInARow_ = 0;
            defeatsSincePurchase_ = 0;
            // What a won level pays, single: the yardstick for what is worth saving for.
            income_ = doubledThis_ ? paid / 2 : paid;
        } else {
            ++lost_;
            ++defeatsInARow_;
            ++defeatsSincePurchase_;
        }
        doubledThis_ = false;
        out_ << (challenge_ ? "challenge " : "level ") << level_ << ": " << stages_
             << (stages_ == 1 ? " stage, " : " stages, ") << (resultWon_ ? "won" : "lost")
             << ", gold " << GroupAmount(paid) << ", " << Seconds1(levelSeconds_) << " s\n"
             << std::flush;
        if (recorder_) {
            recorder_({level_, challenge_, resultWon_, stages_, levelSeconds_, now_, paid});
        }
        inLevel_ = false;
        resultSeen_ = false;
        if (won_ >= levels_) finishing_ = true;
        if (defeatsSincePurchase_ >= kMaxDefeatsWithoutPurchase ||
            defeatsInARow_ >= kMaxDefeatsInARow) {
            // Losing the same level over and over earns a little gold each time, so the purse
            // moves, but the run goes nowhere: that is a stall too.
            const bool bought = defeatsSincePurchase_ < kMaxDefeatsWithoutPurchase;
            stallReport_ = "holdfire: autopilot: the game stalled: " +
                           std::to_string(bought ? defeatsInARow_ : defeatsSincePurchase_) +
                           " defeats in a row" + (bought ? "" : " with nothing bought") + " at " +
                           Where(dump) + "; last action: " + lastAction_;
            status_ = Status::Stalled;
        }
    }
}

void Autopilot::Act(const Decision& d) {
    std::string error;
    switch (d.kind) {
        case Decision::Kind::Wait:
            return;
        case Decision::Kind::Hold:
            if (hands_.hold && hands_.hold(error)) {
                pressed_ = true;
                healthAtPress_ = health_;
                inputChangedAt_ = now_;
                lastAction_ = "hold";
            } else {
                lastAction_ = "hold refused: " + error;
            }
            return;
        case Decision::Kind::Release:
            if (hands_.release && hands_.release(error)) {
                lastAction_ = "release";
            } else {
                lastAction_ = "release refused: " + error;
            }
            // Whatever the surface said, the finger is off the glass now.
            pressed_ = false;
            inputChangedAt_ = now_;
            return;
        case Decision::Kind::Click: {
            const bool ok = hands_.click && hands_.click(d.path, error);
            lastAction_ = "click " + d.path + (ok ? "" : " refused: " + error);
            if (!ok) return;
            const std::string_view name = LastSegment(d.path);
            if (name == "characterTabButton" || name == "gunsTabButton") otherTabSeen_ = true;
            if (name == "doubleAccumulatedGoldButton") doubledThis_ = true;
            if (name == "confirmReviveButton") ++revives_;
            // The offer as it stood when taken: confirming moves the level back to the first.
            if (name == "prestigeGemButton") {
                shopLevel_ = lookLevel_;
                shopReward_ = lookReward_;
                shopChallenge_ = lookChallenge_;
            }
            if (name == "buyButton" || name == "upgradeButton" || name == "goldBonusDropButton" ||
                name == "hpBonusButton") {
                ++purchasesThisVisit_;
                ++purchases_;
                defeatsSincePurchase_ = 0;
            }
            // A different gun in hand is a different fight.
            if (name == "equipButton") {
                ++purchasesThisVisit_;
                defeatsSincePurchase_ = 0;
            }
            if (name == "finishButton" && finishing_) leaveNext_ = true;
            if (name.rfind("squadButton", 0) == 0) ++squadCalls_;
            return;
        }
    }
}

void Autopilot::Summary() {
    const Json dump = StateDump::Collect();
    const Json* wallet = Section(dump, "wallet");
    out_ << "autopilot (" << SkillName(tactics_.skill) << "): " << (won_ + lost_)
         << (won_ + lost_ == 1 ? " level" : " levels") << " played, " << won_ << " won, " << lost_
         << " lost, " << revives_ << (revives_ == 1 ? " death" : " deaths")
         << " undone by a revive; gold earned " << GroupAmount(goldEarned_) << ", " << purchases_
         << (purchases_ == 1 ? " purchase" : " purchases") << ", " << squadCalls_
         << (squadCalls_ == 1 ? " squad call" : " squad calls") << "; wallet gold "
         << GroupAmount(Get<double>(wallet, "gold", 0.0)) << ", gems " << Get<int>(wallet, "gem", 0)
         << "; " << prestiges_ << (prestiges_ == 1 ? " prestige, " : " prestiges, ") << gemsEarned_
         << " gems earned; " << Seconds1(now_) << " s of game time\n"
         << std::flush;
}

std::string Autopilot::Where(const Json& dump) const {
    const ProgressMark m = stall_.last();
    const Json* level = Section(dump, "level");
    const Json* soldier = Section(dump, "soldier");
    std::string where = "scene " + (m.scene.empty() ? std::string("(none)") : m.scene);
    where +=
        Get<bool>(level, "endGame", false)
            ? ", challenge level " + std::to_string(Get<int>(level, "currentChallengeLevel", 0))
            : ", level " + std::to_string(Get<int>(level, "currentLevel", 0));
    where += ", stage " + std::to_string(m.stage);
    where += ", screens: " + (m.screens.empty() ? std::string("none") : m.screens);
    if (soldier) {
        where += ", soldier " + std::to_string(Get<int>(soldier, "health", 0)) + "/" +
                 std::to_string(Get<int>(soldier, "maxHealth", 0)) +
                 (Get<bool>(soldier, "inCover", false)    ? " in cover"
                  : Get<bool>(soldier, "shooting", false) ? " shooting"
                                                          : " moving");
    } else {
        where += ", no soldier";
    }
    where += ", " + std::to_string(m.enemies) + (m.enemies == 1 ? " enemy" : " enemies") +
             " on the field";
    return where;
}

}  // namespace hf::app
