#include "app/AutopilotRules.h"

#include <algorithm>

namespace hf::app {
namespace {

// The next aim when shopping for guns: hitting this much harder than the best gun owned.
constexpr double kTargetGain = 1.2;
// Before an upgrade of a card has been seen, a player guesses from the card alone: an upgrade
// adds about a fifth of the gun's damage, a new gun's first upgrade costs about a tenth of its
// price, and each upgrade costs about a third more than the one before.
constexpr double kGuessStepOfDamage = 0.2;
constexpr double kGuessFirstUpgradeOfPrice = 0.1;
constexpr double kGuessGrowth = 1.3;
// The gold-per-level bonus is worth it while it costs a small part of what a level pays.
constexpr double kGoldBonusShareOfIncome = 0.3;

}  // namespace

const char* SkillName(Skill skill) {
    return skill == Skill::Casual ? "casual" : "expert";
}

std::optional<Skill> ParseSkill(std::string_view name) {
    if (name == "expert") return Skill::Expert;
    if (name == "casual") return Skill::Casual;
    return std::nullopt;
}

Tactics TacticsFor(Skill skill) {
    Tactics t;
    t.skill = skill;
    if (skill == Skill::Casual) {
        t.reactMinSeconds = 0.3;
        t.reactMaxSeconds = 0.6;
        t.missSignChance = 0.2;
        t.nervousPerSecond = 0.1;
        t.shopByTheCard = true;
        t.squadWhenReady = true;
        // A first-time player does not read a volley off the bar; he ducks for the sign or when
        // he is nearly dead.
        t.flinchDrop = 2.0f;
        t.lowHealth = 0.25f;
    }
    return t;
}

std::optional<Offer> ShinyOffer(const std::vector<Offer>& offers) {
    const Offer* best = nullptr;
    auto isNew = [](const Offer& o) { return o.path.ends_with("/buyButton"); };
    for (const Offer& o : offers) {
        if (!best || (isNew(o) && !isNew(*best)) ||
            (isNew(o) == isNew(*best) && o.price > best->price)) {
            best = &o;
        }
    }
    if (!best) return std::nullopt;
    return *best;
}

WeaponPlan PickWeaponByTheCard(const Observed& seen) {
    WeaponPlan plan;
    const WeaponCard* inHand = nullptr;
    const WeaponCard* bestOwned = nullptr;
    const WeaponCard* bestNew = nullptr;
    for (const WeaponCard& card : seen.weapons) {
        if (card.locked) {
            if (card.price <= seen.gold && !card.buyButton.empty() &&
                (!bestNew || card.damage > bestNew->damage)) {
                bestNew = &card;
            }
            continue;
        }
        if (card.equipped) inHand = &card;
        if (!bestOwned || card.damage > bestOwned->damage) bestOwned = &card;
    }
    if (!bestOwned) return plan;
    if (bestNew && bestNew->damage > bestOwned->damage) {
        plan.target = bestNew->index;
        plan.click = bestNew->buyButton;
        plan.damage = bestNew->damage;
        return plan;
    }
    plan.target = bestOwned->index;
    plan.damage = bestOwned->damage;
    if (bestOwned != inHand) {
        plan.click = bestOwned->equipButton;
    } else if (bestOwned->price <= seen.gold) {
        plan.click = bestOwned->upgradeButton;
    }
    return plan;
}

std::optional<Offer> BestOffer(const std::vector<Offer>& offers) {
    const Offer* best = nullptr;
    for (const Offer& o : offers) {
        if (!best || (o.gems && !best->gems) || (o.gems == best->gems && o.price < best->price)) {
            best = &o;
        }
    }
    if (!best) return std::nullopt;
    return *best;
}

WeaponPlan PlanWeapons(const Observed& seen) {
    WeaponPlan plan;
    double inHand = 0;
    for (const WeaponCard& card : seen.weapons) {
        if (!card.locked) inHand = std::max(inHand, card.damage);
    }
    if (inHand <= 0) return plan;
    plan.damage = inHand * kTargetGain;
    double bestCost = 0;
    for (const WeaponCard& card : seen.weapons) {
        const CardLesson lesson =
            card.index >= 0 && card.index < static_cast<int>(seen.lessons.size())
                ? seen.lessons[static_cast<std::size_t>(card.index)]
                : CardLesson{};
        const double step = lesson.step > 0 ? lesson.step : card.damage * kGuessStepOfDamage;
        const double growth = lesson.growth > 0 ? lesson.growth : kGuessGrowth;
        if (step <= 0) continue;
        // The gold it takes this gun to hit as hard as the target.
        double cost = card.locked ? card.price : 0.0;
        double damage = card.damage;
        double next = card.locked ? card.price * kGuessFirstUpgradeOfPrice : card.price;
        for (int i = 0; i < 1000 && damage < plan.damage; ++i) {
            cost += next;
            damage += step;
            next *= growth;
        }
        if (damage < plan.damage) continue;
        // Between equal ways there, the gun in hand.
        const bool better =
            plan.target < 0 || cost < bestCost - 1e-6 || (cost < bestCost + 1e-6 && card.equipped);
        if (better) {
            plan.target = card.index;
            bestCost = cost;
        }
    }
    const WeaponCard* target = nullptr;
    for (const WeaponCard& card : seen.weapons) {
        if (card.index == plan.target) target = &card;
    }
    if (!target) return plan;
    const bool affordable = target->price <= seen.gold;
    if (target->locked) {
        if (affordable) plan.click = target->buyButton;
        plan.saving = !affordable;
    } else if (!target->equipped) {
        plan.click = target->equipButton;
    } else {
        if (affordable) plan.click = target->upgradeButton;
        plan.saving = !affordable;
    }
    return plan;
}

RewardTrend ReadRewardTrend(std::span<const int> rewards, std::size_t at) {
    auto seenAt = [rewards](std::size_t i) { return i < rewards.size() ? rewards[i] : -1; };
    RewardTrend trend;
    const int reward = seenAt(at);
    if (reward < 0) return trend;
    if (at > 0 && seenAt(at - 1) >= 0) trend.step = std::max(0, reward - seenAt(at - 1));
    for (std::size_t i = at; i >= 1; --i) {
        if (seenAt(i) < 0 || seenAt(i - 1) < 0) break;
        if (seenAt(i) != seenAt(i - 1)) continue;
        const double x = static_cast<double>(at - i);
        if (x <= 0) return {};
        const double c = static_cast<double>(reward - seenAt(i)) / (x * x);
        trend.step = c * (2 * x + 1);
        trend.growth = 2 * c;
        break;
    }
    return trend;
}

double PrestigeRate(const Observed& seen, int levels) {
    const double k = std::max(0, levels);
    const double reward = seen.prestigeReward + k * std::max(0.0, seen.rewardStep) +
                          0.5 * k * (k - 1) * std::max(0.0, seen.rewardStepGrowth);
    const double seconds = seen.runSeconds + k * std::max(0.0, seen.levelSeconds);
    return seconds > 0 ? reward / seconds : 0.0;
}

bool WorthPrestige(const Observed& seen, const Tactics& tactics) {
    if (!seen.prestigeOffered || seen.prestigeReward <= 0) return false;
    if (seen.defeatsInARow >= tactics.stuckDefeats) return true;
    // The last run got this far weaker than this one is; pushing on to where it ended pays at
    // least as well as it did then.
    if (seen.prestigeLevel < seen.lastRunReached) return false;
    // Without a pace to go by (no level finished in this run yet), or before the reward has been
    // seen to grow, there is nothing to weigh: only a stall sends him back.
    if (seen.runSeconds <= 0 || seen.levelSeconds <= 0 || seen.rewardStep <= 0) return false;
    const double now = PrestigeRate(seen, 0);
    for (int k = 1; k <= tactics.prestigeLookahead; ++k) {
        if (PrestigeRate(seen, k) > now) return false;
    }
    return true;
}

Decision Decide(const Observed& seen, const Tactics& tactics) {
    using K = Decision::Kind;
    auto click = [](const std::string& path) { return Decision{K::Click, path}; };

    // The gate never refuses, so the tenfold take is always the better one.
    if (!seen.awayButton.empty()) return click(seen.awayButton);
    if (!seen.reviveButton.empty()) return click(seen.reviveButton);
    if (!seen.closeReminderButton.empty()) return click(seen.closeReminderButton);
    if (!seen.winClaimButton.empty() || !seen.doubleButton.empty()) {
        const bool doubleThis =
            tactics.doubleEvery > 0 && seen.winNumber % tactics.doubleEvery == 0;
        if (doubleThis && !seen.doubleButton.empty()) return click(seen.doubleButton);
        if (!seen.winClaimButton.empty()) return click(seen.winClaimButton);
        // The claim button comes a moment after the double button; a plain claim waits for it.
        return {};
    }
    if (!seen.loseClaimButton.empty()) return click(seen.loseClaimButton);
    if (seen.upgradeOpen) {
        if (!seen.confirmPrestigeButton.empty()) return click(seen.confirmPrestigeButton);
        // The gems land at the end of the scene; leaving before would start the level under it.
        if (seen.prestigeScene) return {};
        // Gems go to characters and health first; what is left decides whether to prestige.
        if (const std::optional<Offer> best =
                tactics.shopByTheCard ? ShinyOffer(seen.offers) : BestOffer(seen.offers)) {
            return click(best->path);
        }
        if (WorthPrestige(seen, tactics)) {
            if (!seen.prestigeButton.empty()) return click(seen.prestigeButton);
            // The first time, a tutorial holds the button back until the squad tab has been
            // looked at and the unlock has played there (the finish button waits meanwhile).
            if (!seen.characterTab && !seen.prestigeAvailable && !seen.otherTabButton.empty()) {
                return click(seen.otherTabButton);
            }
            if (seen.characterTab) {
                if (seen.prestigeAvailable && !seen.otherTabButton.empty()) {
                    return click(seen.otherTabButton);
                }
                if (seen.finishButton.empty()) return {};
            }
        }
        const WeaponPlan plan =
            tactics.shopByTheCard ? PickWeaponByTheCard(seen) : PlanWeapons(seen);
        if (!plan.click.empty()) return click(plan.click);
        // The casual player takes the gold bonus whenever the gold is there and no gun called.
        const double bonusBudget =
            tactics.shopByTheCard ? seen.gold : kGoldBonusShareOfIncome * seen.income;
        if (!seen.goldBonusButton.empty() && seen.goldBonusPrice >= 0 &&
            seen.goldBonusPrice <= seen.gold && seen.goldBonusPrice <= bonusBudget) {
            return click(seen.goldBonusButton);
        }
        if (!seen.otherTabSeen && seen.otherTabWorthALook && !seen.otherTabButton.empty()) {
            return click(seen.otherTabButton);
        }
        if (!seen.finishButton.empty()) return click(seen.finishButton);
        return {};
    }

    // The lessons say what to do: keep off while the enemy fires, call the squad when asked.
    if (!seen.squadLessonButton.empty()) return click(seen.squadLessonButton);
    if (seen.handsOff) return seen.pressed ? Decision{K::Release, {}} : Decision{};
    if (!seen.playing) return seen.pressed ? Decision{K::Release, {}} : Decision{};
    // A careful player calls a ready squad member for a tough stage or when the soldier is low;
    // on an easy stage the cooldown is worth more kept for later.
    const bool tough =
        (seen.shotDamage > 0 && seen.enemyHealthLeft >= tactics.toughShots * seen.shotDamage) ||
        seen.enemiesLeft >= tactics.toughCrowd;
    if (!seen.squadButton.empty() &&
        (tactics.squadWhenReady || tough || seen.health < tactics.lowHealth)) {
        return click(seen.squadButton);
    }
    const bool staleSign = seen.alertUp && seen.alertFor >= tactics.patienceSeconds;
    if (seen.alertUp && !staleSign) {
        return seen.pressed ? Decision{K::Release, {}} : Decision{};
    }
    if (seen.pressed && seen.shooting && seen.healthAtPress - seen.health >= tactics.flinchDrop) {
        return {K::Release, {}};
    }
    if (staleSign || seen.health < tactics.lowHealth) {
        // Short peeks between rests in cover: hurt, he keeps most shots on the wall; against an
        // enemy that waits for him, he still gets his own shots in.
        if (seen.pressed) {
            return seen.sinceInputChange >= tactics.peekSeconds ? Decision{K::Release, {}}
                                                                : Decision{};
        }
        return seen.sinceInputChange >= tactics.restSeconds ? Decision{K::Hold, {}} : Decision{};
    }
    if (seen.pressed) {
        // A press made while the soldier was still running into cover is swallowed; lift the
        // finger so that the next look presses again.
        if (!seen.shooting && seen.sinceInputChange >= tactics.repressSeconds) {
            return {K::Release, {}};
        }
        return {};
    }
    return {K::Hold, {}};
}

}  // namespace hf::app
