/*
 * Reads the game's state dump, a JSON tree of named sections, into the two values the autopilot
 * works from. ReadObserved gathers what a player could see and click, taking button paths only
 * from the clickable entries of the "ui" section. ReadProgress condenses the same dump into a
 * mark, which StallDetector compares from look to look. Absent sections become null pointers and
 * absent fields become defaults, so a partial dump still gives a result. Only StallDetector keeps
 * state between calls; ReadObserved is told by its caller what was pressed and seen before.
 */
#include "app/AutopilotObserve.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace hf::app {

namespace dumpread {

// Absent and JSON null both give nullptr, so callers test one thing. The pointer leads into the
// dump and is good only while the dump lives unchanged.
const Json* Section(const Json& dump, const char* name) {
    const auto it = dump.find(name);
    return it == dump.end() || it->is_null() ? nullptr : &*it;
}

// "UpgradeCanvas/weaponUI_3/buyButton" gives "buyButton"; a path without a slash is returned
// whole. The view shares the path's characters, so it must not outlive them.
std::string_view LastSegment(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace dumpread

namespace {

using namespace dumpread;

// "…/weaponUI_3/buyButton" -> 3 for the prefix "weaponUI_"; -1 when the path has no such card.
int CardIndex(std::string_view path, std::string_view prefix) {
    // Digits must fill the rest of the segment: "weaponUI_3b" and a bare "weaponUI_" both give -1.
    const std::size_t at = path.find(prefix);
    if (at == std::string_view::npos) return -1;
    int index = 0;
    bool any = false;
    for (std::size_t i = at + prefix.size(); i < path.size() && path[i] != '/'; ++i) {
        if (path[i] < '0' || path[i] > '9') return -1;
        index = index * 10 + (path[i] - '0');
        any = true;
        // Checked after each digit, so the value is at most 100000 before the next multiplication
        // and the int cannot overflow on a long run of digits.
        if (index > 100000) return -1;
    }
    return any ? index : -1;
}

// Cards are matched by their "index" field, not by their place in the array. An entry without the
// field reads as -1, which cannot match because negative indexes are refused first.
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

// Flattens the buttons of every canvas into one list in the dump's order, which matters because
// Clickable takes the first match.
std::vector<SeenButton> VisibleButtons(const Json* ui) {
    std::vector<SeenButton> out;
    if (!ui || !ui->is_object()) return out;
    for (const auto& [canvas, content] : ui->items()) {
        // A second canvas of the same name is dumped as "Name#2"; its objects are still "Name/…".
        const std::string root = canvas.substr(0, canvas.find('#'));
        const auto buttons = content.find("buttons");
        if (buttons == content.end() || !buttons->is_object()) continue;
        for (const auto& [path, interactable] : buttons->items()) {
            // A value that is not a boolean still lists the button, but as one that takes no
            // click.
            out.push_back(
                {root + "/" + path, interactable.is_boolean() && interactable.get<bool>()});
        }
    }
    return out;
}

// An empty result means that no such button can be clicked now, and the button fields of Observed
// carry the same meaning. Where several cards have a button of this name only the first is found,
// so card buttons are matched by index in ReadObserved instead.
std::string Clickable(const std::vector<SeenButton>& buttons, std::string_view name) {
    for (const SeenButton& b : buttons) {
        if (b.interactable && LastSegment(b.path) == name) return b.path;
    }
    return {};
}

// With "result" and "revive" open and the upgrade screen closed this gives "result,revive". The
// text goes into the progress mark, so opening or closing a screen counts as progress.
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

// The first ready squad call button, the enemies' health left and the gun in hand's shot.
void ReadSquad(const Json& dump, const std::vector<SeenButton>& buttons, Observed& o) {
    const Json* squad = Section(dump, "squad");
    if (squad && squad->contains("buttons") && (*squad)["buttons"].is_array()) {
        for (const Json& b : (*squad)["buttons"]) {
            // A missing "onCooldown" reads as still cooling down, so a button of unknown state is
            // passed over.
            if (!Get<bool>(&b, "visible", false) || Get<bool>(&b, "onCooldown", true)) continue;
            const std::string name = "squadButton" + std::to_string(Get<int>(&b, "index", -1));
            // Ready in the "squad" section is not enough: the button must also be clickable on
            // screen, else the next one is tried.
            if (std::string path = Clickable(buttons, name); !path.empty()) {
                o.squadButton = std::move(path);
                break;
            }
        }
    }
    if (const Json* list = Section(dump, "enemies"); list && list->is_array()) {
        for (const Json& e : *list) {
            if (!Get<bool>(&e, "dead", false)) {
                ++o.enemiesLeft;
                // Health below zero counts as none, so one enemy hit past zero does not lower the
                // total of the others.
                o.enemyHealthLeft += std::max(0.0, Get<double>(&e, "health", 0.0));
            }
        }
    }
    o.shotDamage = Get<double>(squad, "shotDamage", 0.0);
    // When the squad section gives no positive shot damage, the equipped weapon's card stands in
    // for it, which works only while the dump has the upgrade section.
    if (const Json* upgrade = Section(dump, "upgrade"); o.shotDamage <= 0 && upgrade &&
                                                        upgrade->contains("weapons") &&
                                                        (*upgrade)["weapons"].is_array()) {
        for (const Json& w : (*upgrade)["weapons"]) {
            if (Get<bool>(&w, "equipped", false)) o.shotDamage = Get<double>(&w, "damage", 0.0);
        }
    }
}

}  // namespace

using dumpread::Json;

// The first mark and every changed mark restart the clock. With a limit of 60, a mark last changed
// at 10 gives false at 69 and true from 70 on, until something changes.
bool StallDetector::Observe(const ProgressMark& mark, double now) {
    if (!seen_ || !(mark == last_)) {
        seen_ = true;
        last_ = mark;
        changedAt_ = now;
        return false;
    }
    return now - changedAt_ >= limit_;
}

// The arguments are things the dump cannot tell, remembered by the caller. The caller also fills
// in alertFor, healthAtPress, lessons, income and defeatsInARow afterwards, so they are not set
// here.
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
    // The default of -1 marks a missing bar, so an empty bar at 0 is still taken as a real
    // reading.
    if (bar >= 0) {
        o.health = static_cast<float>(bar);
    } else if (maxHealth > 0) {
        // Health 30 of 120 gives 0.25. A soldier without a "health" field reads as full, and the
        // test on maxHealth keeps the division from meeting zero.
        o.health = static_cast<float>(Get<double>(soldier, "health", maxHealth) / maxHealth);
    }
    o.shooting = Get<bool>(soldier, "shooting", false);
    ReadSquad(dump, buttons, o);

    const bool screenOver =
        Get<bool>(screens, "loading", false) || Get<bool>(screens, "result", false) ||
        Get<bool>(screens, "revive", false) || Get<bool>(screens, "mainMenu", false) ||
        Get<bool>(upgrade, "open", false);
    // Here a missing "health" reads as 0, unlike for the bar above, so an incomplete soldier entry
    // never counts as being in play.
    o.playing = soldier != nullptr && enemies > 0 && !screenOver &&
                !Get<bool>(level, "gameOver", false) && Get<double>(soldier, "health", 0.0) > 0;

    const Json* tutorials = Section(dump, "tutorials");
    o.handsOff = Get<bool>(tutorials, "tutTwoOngoing", false);
    if (Get<bool>(tutorials, "tutSixOngoing", false)) {
        // The call buttons are numbered by character: squadButton1, squadButton2, ...
        for (const SeenButton& b : buttons) {
            // Any clickable call button will do for the lesson; the cooldown that ReadSquad looks
            // at is not consulted.
            if (b.interactable && LastSegment(b.path).starts_with("squadButton")) {
                o.squadLessonButton = b.path;
                break;
            }
        }
    }
    o.reviveButton = Clickable(buttons, "confirmReviveButton");
    o.winClaimButton = Clickable(buttons, "winClaimAccumulatedGoldButton");
    o.doubleButton = Clickable(buttons, "doubleAccumulatedGoldButton");
    o.loseClaimButton = Clickable(buttons, "loseClaimAccumulatedGoldButton");
    o.closeReminderButton = Clickable(buttons, "closeEncouragePrestigePanel");
    // The rate prompt: a player who just wants to play says "later".
    if (o.closeReminderButton.empty())
        o.closeReminderButton = Clickable(buttons, "rateLaterButton");

    if (Get<bool>(Section(dump, "away"), "open", false)) {
        o.awayButton = Clickable(buttons, "awayDoubleButton");
    }
    o.upgradeOpen = Get<bool>(upgrade, "open", false);
    // Everything below belongs to the upgrade screen and keeps its defaults while that is closed.
    // Past this line upgrade cannot be null, since "open" was read from it as true; the code below
    // dereferences it on that ground.
    if (!o.upgradeOpen) return o;
    o.finishButton = Clickable(buttons, "finishButton");
    const bool characterTab = Get<std::string>(upgrade, "tab", "guns") == "characters";
    // Names the tab that is not showing; a dump without "tab" is taken to show the guns.
    o.otherTabButton = Clickable(buttons, characterTab ? "gunsTabButton" : "characterTabButton");
    const Json* prestige = Section(dump, "prestige");
    o.prestigeOffered = Get<bool>(prestige, "offered", false);
    o.prestigeAvailable = Get<bool>(prestige, "available", false);
    o.characterTab = characterTab;
    if (o.prestigeAvailable) {
        o.prestigeButton = Clickable(buttons, "prestigeGemButton");
    }
    o.confirmPrestigeButton = Clickable(buttons, "confirmPrestigeButton");
    o.prestigeReward = Get<int>(prestige, "reward", 0);
    o.prestigeScene = Get<bool>(prestige, "scene", false);

    const double gold = Get<double>(wallet, "gold", 0.0);
    const double gem = Get<double>(wallet, "gem", 0.0);
    // Gems buy characters only; from the guns tab the squad tab is worth a look when some
    // character's price is within the gems we hold.
    if (!characterTab && upgrade->contains("characters") && (*upgrade)["characters"].is_array()) {
        for (const Json& c : (*upgrade)["characters"]) {
            const double price = Get<double>(&c, "price", -1.0);
            // A missing price reads as -1 and is skipped, while a price of 0 counts as affordable.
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
            // A card without an index or a price is dropped, since it could be neither matched to
            // its buttons nor weighed against the purse.
            if (card.index < 0 || card.price < 0) continue;
            o.weapons.push_back(std::move(card));
        }
    }
    // Null when the dump has no bottom row; the prices read from it below then become -1 and no
    // bonus is offered.
    const Json* bottom = upgrade->contains("bottom") ? &(*upgrade)["bottom"] : nullptr;
    for (const SeenButton& b : buttons) {
        // Other canvases may have buttons of the same names, so only paths under the upgrade
        // canvas count.
        if (!b.interactable || b.path.rfind("UpgradeCanvas/", 0) != 0) continue;
        const std::string_view name = LastSegment(b.path);
        if (name == "buyButton" || name == "upgradeButton" || name == "equipButton") {
            if (const int w = CardIndex(b.path, "weaponUI_"); w >= 0) {
                // Joins the button to the card read earlier by index, so "weaponUI_3/buyButton"
                // lands on the card with index 3. A button whose card was dropped, or seen on the
                // characters tab where no cards are read, is ignored.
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
                // Only characters that the gems held can pay for become offers; one with no entry
                // in the dump has price -1 and is left out.
                if (price >= 0 && price <= gem) o.offers.push_back({b.path, price, true});
            }
            continue;
        }
        // Offline income pays only while the game is closed, which an autopilot never does.
        if (name == "goldBonusDropButton") {
            const double price = Get<double>(bottom, "goldDropPrice", -1.0);
            // Goes into its own fields rather than into offers, because it is weighed against gold
            // while the offers here are weighed against gems.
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
    // The offset keeps the two kinds of level apart: challenge 5 becomes 100005, so moving between
    // it and plain level 5 changes the mark.
    m.level = challenge ? 100000 + Get<int>(level, "currentChallengeLevel", 0)
                        : Get<int>(level, "currentLevel", 0);
    m.stage = Get<int>(level, "currentSequence", 0);
    const Json* wallet = Section(dump, "wallet");
    m.gold = Get<double>(wallet, "gold", 0.0);
    m.gem = Get<int>(wallet, "gem", 0);
    if (const Json* list = Section(dump, "enemies"); list && list->is_array()) {
        for (const Json& e : *list) {
            // Dead enemies are counted here, unlike in ReadObserved, so a body leaving the field
            // also changes the mark.
            m.enemyHealth += Get<double>(&e, "health", 0.0);
            ++m.enemies;
        }
    }
    m.screens = OpenScreens(Section(dump, "screens"), Section(dump, "upgrade"));
    return m;
}

}  // namespace hf::app
