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

using Json = nlohmann::ordered_json;

// A person reacts in about a tenth of a second; looking more often only costs time.
constexpr double kLookSeconds = 0.1;
// What a player sees: the field, the open screens and the purse (not the save file, the sound
// settings or the scheduled notifications). The upgrade screen's cards are read only while it
// shows.
constexpr std::string_view kSectionsSeen[] = {"time",     "level",   "soldier", "enemies",
                                              "feedback", "screens", "wallet",  "ui"};
constexpr std::string_view kUpgradeSection[] = {"upgrade"};
constexpr std::string_view kUpgradeCanvas = "UpgradeCanvas";
// A purchase that does not take must not keep the autopilot clicking the same card forever.
constexpr int kMaxPurchasesPerVisit = 40;
// Losing the same level again and again with nothing bought in between goes nowhere; losing it
// forty times goes nowhere either, whatever was bought.
constexpr int kMaxDefeatsWithoutPurchase = 15;
constexpr int kMaxDefeatsInARow = 40;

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

const Json* Section(const Json& dump, const char* name) {
    const auto it = dump.find(name);
    return it == dump.end() || it->is_null() ? nullptr : &*it;
}

template <class T>
T Get(const Json* section, const char* key, T fallback) {
    if (!section || !section->is_object()) return fallback;
    const auto it = section->find(key);
    if (it == section->end() || it->is_null()) return fallback;
    if constexpr (std::is_same_v<T, bool>) {
        return it->is_boolean() ? it->template get<bool>() : fallback;
    } else if constexpr (std::is_arithmetic_v<T>) {
        return it->is_number() ? it->template get<T>() : fallback;
    } else {
        return it->is_string() ? it->template get<T>() : fallback;
    }
}

std::string_view LastSegment(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// "…/weaponUI_3/buyButton" -> 3 for the prefix "weaponUI_"; -1 when the path has no such card.
int CardIndex(std::string_view path, std::string_view prefix) {
    const std::size_t at = path.find(prefix);
    if (at == std::string_view::npos) return -1;
    int index = 0;
    bool any = false;
    for (std::size_t i = at + prefix.size(); i < path.size() && path[i] != '/'; ++i) {
        if (path[i] < '0' || path[i] > '9') return -1;
        index = index * 10 + (path[i] - '0');
        any = true;
        if (index > 100000) return -1;
    }
    return any ? index : -1;
}

const Json* CardEntry(const Json* upgrade, const char* list, int index) {
    if (!upgrade || index < 0) return nullptr;
    const auto it = upgrade->find(list);
    if (it == upgrade->end() || !it->is_array()) return nullptr;
    for (const Json& card : *it) {
        if (card.is_object() && Get<int>(&card, "index", -1) == index) return &card;
    }
    return nullptr;
}

// One visible button of the "ui" section: its full path and whether it takes a click.
struct SeenButton {
    std::string path;
    bool interactable = false;
};

std::vector<SeenButton> VisibleButtons(const Json* ui) {
    std::vector<SeenButton> out;
    if (!ui || !ui->is_object()) return out;
    for (const auto& [canvas, content] : ui->items()) {
        // A second canvas of the same name is dumped as "Name#2"; its objects are still "Name/…".
        const std::string root = canvas.substr(0, canvas.find('#'));
        const auto buttons = content.find("buttons");
        if (buttons == content.end() || !buttons->is_object()) continue;
        for (const auto& [path, interactable] : buttons->items()) {
            out.push_back(
                {root + "/" + path, interactable.is_boolean() && interactable.get<bool>()});
        }
    }
    return out;
}

std::string Clickable(const std::vector<SeenButton>& buttons, std::string_view name) {
    for (const SeenButton& b : buttons) {
        if (b.interactable && LastSegment(b.path) == name) return b.path;
    }
    return {};
}

std::string OpenScreens(const Json* screens, const Json* upgrade) {
    std::string out;
    if (screens && screens->is_object()) {
        for (const auto& [name, open] : screens->items()) {
            if (open.is_boolean() && open.get<bool>()) out += (out.empty() ? "" : ",") + name;
        }
    }
    if (Get<bool>(upgrade, "open", false)) out += std::string(out.empty() ? "" : ",") + "upgrade";
    return out;
}

std::string Seconds1(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", s);
    return buf;
}

}  // namespace

std::string GroupThousands(long long value) {
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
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

Decision Decide(const Observed& seen, const Tactics& tactics) {
    using K = Decision::Kind;
    auto click = [](const std::string& path) { return Decision{K::Click, path}; };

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
        if (const std::optional<Offer> best = BestOffer(seen.offers)) return click(best->path);
        const WeaponPlan plan = PlanWeapons(seen);
        if (!plan.click.empty()) return click(plan.click);
        if (!seen.goldBonusButton.empty() && seen.goldBonusPrice >= 0 &&
            seen.goldBonusPrice <= seen.gold &&
            seen.goldBonusPrice <= kGoldBonusShareOfIncome * seen.income) {
            return click(seen.goldBonusButton);
        }
        if (!seen.otherTabSeen && seen.otherTabWorthALook && !seen.otherTabButton.empty()) {
            return click(seen.otherTabButton);
        }
        if (!seen.finishButton.empty()) return click(seen.finishButton);
        return {};
    }

    if (!seen.playing) return seen.pressed ? Decision{K::Release, {}} : Decision{};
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

bool StallDetector::Observe(const ProgressMark& mark, double now) {
    if (!seen_ || !(mark == last_)) {
        seen_ = true;
        last_ = mark;
        changedAt_ = now;
        return false;
    }
    return now - changedAt_ >= limit_;
}

Observed ReadObserved(const Json& dump, bool pressed, double sinceInputChange, bool otherTabSeen,
                      int winNumber) {
    Observed o;
    o.pressed = pressed;
    o.sinceInputChange = sinceInputChange;
    o.otherTabSeen = otherTabSeen;
    o.winNumber = winNumber;

    const Json* level = Section(dump, "level");
    const Json* soldier = Section(dump, "soldier");
    const Json* feedback = Section(dump, "feedback");
    const Json* screens = Section(dump, "screens");
    const Json* upgrade = Section(dump, "upgrade");
    const Json* wallet = Section(dump, "wallet");
    const std::vector<SeenButton> buttons = VisibleButtons(Section(dump, "ui"));

    int enemies = 0;
    if (const Json* list = Section(dump, "enemies"); list && list->is_array()) {
        for (const Json& e : *list) enemies += Get<bool>(&e, "dead", false) ? 0 : 1;
    }
    if (feedback && feedback->is_object()) {
        const auto signs = feedback->find("alertSigns");
        o.alertUp = signs != feedback->end() && signs->is_array() && !signs->empty();
    }
    // The bar over the soldier when it shows, else the HUD's numbers.
    const double bar = Get<double>(feedback, "soldierHealthBar", -1.0);
    const double maxHealth = Get<double>(soldier, "maxHealth", 0.0);
    if (bar >= 0) {
        o.health = static_cast<float>(bar);
    } else if (maxHealth > 0) {
        o.health = static_cast<float>(Get<double>(soldier, "health", maxHealth) / maxHealth);
    }
    o.shooting = Get<bool>(soldier, "shooting", false);

    const bool screenOver =
        Get<bool>(screens, "loading", false) || Get<bool>(screens, "result", false) ||
        Get<bool>(screens, "revive", false) || Get<bool>(screens, "mainMenu", false) ||
        Get<bool>(upgrade, "open", false);
    o.playing = soldier != nullptr && enemies > 0 && !screenOver &&
                !Get<bool>(level, "gameOver", false) && Get<double>(soldier, "health", 0.0) > 0;

    o.reviveButton = Clickable(buttons, "confirmReviveButton");
    o.winClaimButton = Clickable(buttons, "winClaimAccumulatedGoldButton");
    o.doubleButton = Clickable(buttons, "doubleAccumulatedGoldButton");
    o.loseClaimButton = Clickable(buttons, "loseClaimAccumulatedGoldButton");
    o.closeReminderButton = Clickable(buttons, "closeEncouragePrestigePanel");
    // The rate prompt: a player who just wants to play says "later".
    if (o.closeReminderButton.empty())
        o.closeReminderButton = Clickable(buttons, "rateLaterButton");

    o.upgradeOpen = Get<bool>(upgrade, "open", false);
    if (!o.upgradeOpen) return o;
    o.finishButton = Clickable(buttons, "finishButton");
    const bool characterTab = Get<std::string>(upgrade, "tab", "guns") == "characters";
    o.otherTabButton = Clickable(buttons, characterTab ? "gunsTabButton" : "characterTabButton");

    const double gold = Get<double>(wallet, "gold", 0.0);
    const double gem = Get<double>(wallet, "gem", 0.0);
    // Gems buy characters only; from the guns tab the squad tab is worth a look when some
    // character's price is within the gems we hold.
    if (!characterTab && upgrade->contains("characters") && (*upgrade)["characters"].is_array()) {
        for (const Json& c : (*upgrade)["characters"]) {
            const double price = Get<double>(&c, "price", -1.0);
            if (price >= 0 && price <= gem) o.otherTabWorthALook = true;
        }
    }
    if (characterTab) {
        o.otherTabWorthALook = false;
        // Back on the guns tab the gold offers are, so the first tab is always worth returning to.
        if (!o.otherTabButton.empty()) o.otherTabWorthALook = true;
    }

    o.gold = gold;
    o.gem = static_cast<int>(gem);
    // The weapon cards show on the guns tab; their buttons are found by the card's index.
    if (!characterTab && upgrade->contains("weapons") && (*upgrade)["weapons"].is_array()) {
        for (const Json& w : (*upgrade)["weapons"]) {
            if (!w.is_object()) continue;
            WeaponCard card;
            card.index = Get<int>(&w, "index", -1);
            card.locked = Get<bool>(&w, "locked", true);
            card.equipped = Get<bool>(&w, "equipped", false);
            card.level = Get<int>(&w, "level", 0);
            card.damage = Get<double>(&w, "damage", 0.0);
            card.price = Get<double>(&w, "price", -1.0);
            if (card.index < 0 || card.price < 0) continue;
            o.weapons.push_back(std::move(card));
        }
    }
    const Json* bottom = upgrade->contains("bottom") ? &(*upgrade)["bottom"] : nullptr;
    for (const SeenButton& b : buttons) {
        if (!b.interactable || b.path.rfind("UpgradeCanvas/", 0) != 0) continue;
        const std::string_view name = LastSegment(b.path);
        if (name == "buyButton" || name == "upgradeButton" || name == "equipButton") {
            if (const int w = CardIndex(b.path, "weaponUI_"); w >= 0) {
                for (WeaponCard& card : o.weapons) {
                    if (card.index != w) continue;
                    if (name == "buyButton") card.buyButton = b.path;
                    if (name == "upgradeButton") card.upgradeButton = b.path;
                    if (name == "equipButton") card.equipButton = b.path;
                }
            } else if (const int c = CardIndex(b.path, "characterUI_"); c >= 0) {
                if (name == "equipButton") continue;
                const Json* card = CardEntry(upgrade, "characters", c);
                const double price = Get<double>(card, "price", -1.0);
                if (price >= 0 && price <= gem) o.offers.push_back({b.path, price, true});
            }
            continue;
        }
        // Offline income pays only while the game is closed, which an autopilot never does.
        if (name == "goldBonusDropButton") {
            const double price = Get<double>(bottom, "goldDropPrice", -1.0);
            if (price >= 0 && price <= gold) {
                o.goldBonusButton = b.path;
                o.goldBonusPrice = price;
            }
        }
        // More health is paid in gems.
        if (name == "hpBonusButton" && !Get<bool>(bottom, "hpMaxed", false)) {
            const double price = Get<double>(bottom, "hpPrice", -1.0);
            if (price >= 0 && price <= gem) o.offers.push_back({b.path, price, true});
        }
    }
    return o;
}

ProgressMark ReadProgress(const Json& dump) {
    ProgressMark m;
    const Json* time = Section(dump, "time");
    if (time && time->contains("scene")) m.scene = Get<std::string>(&(*time)["scene"], "name", "");
    const Json* level = Section(dump, "level");
    const bool challenge = Get<bool>(level, "endGame", false);
    m.level = challenge ? 100000 + Get<int>(level, "currentChallengeLevel", 0)
                        : Get<int>(level, "currentLevel", 0);
    m.stage = Get<int>(level, "currentSequence", 0);
    const Json* wallet = Section(dump, "wallet");
    m.gold = Get<double>(wallet, "gold", 0.0);
    m.gem = Get<int>(wallet, "gem", 0);
    if (const Json* list = Section(dump, "enemies"); list && list->is_array()) {
        for (const Json& e : *list) {
            m.enemyHealth += Get<double>(&e, "health", 0.0);
            ++m.enemies;
        }
    }
    m.screens = OpenScreens(Section(dump, "screens"), Section(dump, "upgrade"));
    return m;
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

Autopilot::Autopilot(int levels, std::ostream& out, PilotHands hands, Tactics tactics)
    : levels_(std::max(1, levels)), out_(out), hands_(hands), tactics_(tactics) {}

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
    if (seen.alertUp && !alertWasUp_) alertSince_ = now_;
    alertWasUp_ = seen.alertUp;
    seen.alertFor = seen.alertUp ? now_ - alertSince_ : 0.0;
    if (!seen.weapons.empty()) Learn(seen.weapons);
    // A revive fills the bar again: the trip out starts over from there.
    if (seen.health > healthAtPress_) healthAtPress_ = seen.health;
    seen.healthAtPress = healthAtPress_;
    health_ = seen.health;
    seen.lessons = lessons_;
    seen.income = income_;
    if (purchasesThisVisit_ >= kMaxPurchasesPerVisit) {
        seen.offers.clear();
        seen.weapons.clear();
        seen.goldBonusButton.clear();
    }
    TrackLevel(dump, seen);
    if (status_ != Status::Running) return;
    Act(Decide(seen, tactics_));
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
             << ", gold " << GroupThousands(std::llround(paid)) << ", " << Seconds1(levelSeconds_)
             << " s\n"
             << std::flush;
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
            return;
        }
    }
}

void Autopilot::Summary() {
    const Json dump = StateDump::Collect();
    const Json* wallet = Section(dump, "wallet");
    out_ << "autopilot: " << (won_ + lost_) << (won_ + lost_ == 1 ? " level" : " levels")
         << " played, " << won_ << " won, " << lost_ << " lost; gold earned "
         << GroupThousands(std::llround(goldEarned_)) << ", " << purchases_
         << (purchases_ == 1 ? " purchase" : " purchases") << "; wallet gold "
         << GroupThousands(std::llround(Get<double>(wallet, "gold", 0.0))) << ", gems "
         << Get<int>(wallet, "gem", 0) << "; " << Seconds1(now_) << " s of game time\n"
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
