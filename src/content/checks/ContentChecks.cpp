/*
 * Checks the loaded content for mistakes that only show in play, such as a soldier out of the
 * picture, a switch under the soldier's feet, a free purchase or a missing picture. Each check
 * reads its input without changing it and appends one readable line per finding to `problems`,
 * with the source and the place in it. The camera checks share one projection and one field of
 * view rule, so framing and enemy size are judged through the same lens. Stages are tried on
 * several screens, and the first failing screen ends the search for that stage.
 */
#include "content/checks/ContentChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "content/enemies/EnemyContent.h"
#include "economy/GameData.h"
#include "level/soldier/GameCamera.h"
#include "platform/anim/AnimatorController.h"
#include "platform/ui/SpriteSheet.h"

namespace hf::game {

namespace {

// Share of the half picture a framed point may use: the rest is the border the HUD sits on.
constexpr float kFrameMargin = 0.92f;
// Depth along the camera's view at or below which a point counts as not visible. It must stay
// above zero, because the projection gives no usable x and y for points at or behind the camera.
constexpr float kNearestInFront = 0.3f;
// Heights over a standing point: feet and the top of the head of the soldier and of an enemy.
constexpr float kFeet = 0.1f;
constexpr float kSoldierHead = 1.7f;
// With the feet mark at 0.1, an enemy is measured over 1.8 units of height.
constexpr float kEnemyHead = 1.9f;
// The least share of the screen's height the first enemy of a stage stands at where it appears:
// smaller, a player on a small phone cannot read its pose or see it raise its gun.
constexpr float kLeastEnemyHeight = 0.10f;
// The smallest screen the game is made for (540 × 960).
constexpr float kSmallAspect = 540.0f / 960.0f;
// A plate closer than this to a hide point (along the ground) is under the soldier's feet.
constexpr float kPlateClearance = 2.0f;

// The numbers are zero-based positions in the arrays, not the authored set index: set 1, stage 2
// gives "/sets/1/sequence/2".
std::string StagePath(std::size_t set, std::size_t stage) {
    return "/sets/" + std::to_string(set) + "/sequence/" + std::to_string(stage);
}

std::string EnemyPath(std::size_t set, std::size_t stage, std::size_t enemy) {
    return StagePath(set, stage) + "/enemies/" + std::to_string(enemy);
}

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// Calls `visit(where, set, enemy)` for every enemy placed in every stage of every map, with
// `where` naming the enemy's file and place for a problem line.
template <class Visit>
void ForEachPlacedEnemy(const GameContent& content, Visit&& visit) {
    // The path text is a temporary that lives only until `visit` returns, so a visitor that wants
    // to keep it must copy it.
    for (const MapSceneContent& map : content.maps) {
        for (std::size_t s = 0; s < map.sets.size(); ++s) {
            const AuthoredSet& set = map.sets[s];
            for (std::size_t q = 0; q < set.sequence.size(); ++q) {
                const AuthoredStage& stage = set.sequence[q];
                for (std::size_t e = 0; e < stage.enemies.size(); ++e) {
                    visit(map.file + ": " + EnemyPath(s, q, e), set, stage.enemies[e]);
                }
            }
        }
    }
}

// "on a slim screen" for the slimmest, else "on a W × H screen".
std::string ScreenName(const JudgedScreen& screen) {
    // The small tolerance absorbs rounding in the float aspect, so the slimmest screen is still
    // recognised when its quotient differs in the last digits.
    if (screen.aspect() <= kSlimmestAspect + 1e-4f) return "on a slim screen";
    return "on a " + std::to_string(screen.width) + " × " + std::to_string(screen.height) +
           " screen";
}

// Sorts a copy, because CheckEnemySize relies on the first entry of `kJudgedScreens` being the
// small phone. Screens with equal aspect keep their order from the table.
std::vector<JudgedScreen> ScreensSlimmestFirst() {
    std::vector<JudgedScreen> screens(std::begin(kJudgedScreens), std::end(kJudgedScreens));
    std::stable_sort(
        screens.begin(), screens.end(),
        [](const JudgedScreen& a, const JudgedScreen& b) { return a.aspect() < b.aspect(); });
    return screens;
}

// Rounds to two decimals, so a value just short of a limit can print as the limit itself: a
// distance of 1.997 reads "2.00". A number too long for the buffer is cut off, not written past
// its end.
std::string Fixed(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    return buf;
}

// A parameter of the right name but another type does not count, since the look's lists must name
// triggers.
bool IsTrigger(const AnimatorController& controller, const std::string& name) {
    const int i = controller.FindParameter(name);
    return i >= 0 && controller.parameters[static_cast<std::size_t>(i)].type ==
                         AnimatorParameterType::Trigger;
}

// Valid indexes run from 0 to one less than the number of names. With two names, 0 and 1 pass
// while -1 and 2 are reported, and with an empty list every index is reported. The line lists the
// names that exist, so the author can pick a valid index from the message.
void CheckIndex(const std::string& where, const char* field, std::int32_t index,
                const std::vector<std::string>& names, const char* kind, const EnemyLook& look,
                std::vector<std::string>& problems) {
    if (index >= 0 && static_cast<std::size_t>(index) < names.size()) return;
    std::string list;
    for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
    problems.push_back(where + "/" + field + ": " + std::to_string(index) +
                       " is out of range: template " + Quoted(look.id) + " has " +
                       std::to_string(names.size()) + " " + kind + " trigger" +
                       (names.size() == 1 ? "" : "s") + " (" + list + ")");
}

}  // namespace

// Works in two passes: first that the triggers named by each enemy look exist in the controller,
// then that the indexes of each placed enemy fit the lists of its look. Without a controller only
// the second pass runs, as it needs nothing but the lists.
void CheckEnemyAnimations(const GameContent& content, const EnemyContent& enemies,
                          const AnimatorController* controller, std::string_view controllerFile,
                          std::vector<std::string>& problems) {
    if (controller != nullptr) {
        for (std::size_t i = 0; i < enemies.enemies.size(); ++i) {
            const EnemyLook& look = enemies.enemies[i];
            // Checks one trigger list of the current look. `key` is the field's name and goes into
            // the path, so it must match the list passed with it.
            const auto names = [&](const std::vector<std::string>& list, const char* key) {
                for (std::size_t j = 0; j < list.size(); ++j) {
                    if (IsTrigger(*controller, list[j])) continue;
                    problems.push_back("enemies.json: /enemies/" + std::to_string(i) + "/" + key +
                                       "/" + std::to_string(j) + ": no trigger " + Quoted(list[j]) +
                                       " in " + std::string(controllerFile));
                }
            };
            names(look.idleAnimTrigger, "idleAnimTrigger");
            names(look.alertAnimTrigger, "alertAnimTrigger");
        }
    }
    ForEachPlacedEnemy(content, [&](const std::string& where, const AuthoredSet&,
                                    const AuthoredEnemy& enemy) {
        const EnemyAndBehaviour& r = enemy.record;
        const EnemyLook* look = enemies.Find(r.enemy);
        if (look == nullptr) return;  // the template check names it
        CheckIndex(where, "idleIndex", r.idleIndex, look->idleAnimTrigger, "idle", *look, problems);
        CheckIndex(where, "alertIndex", r.alertIndex, look->alertAnimTrigger, "alert", *look,
                   problems);
    });
}

void CheckSwitchPlates(const GameContent& content, std::vector<std::string>& problems) {
    ForEachPlacedEnemy(
        content, [&](const std::string& where, const AuthoredSet& set, const AuthoredEnemy& enemy) {
            if (enemy.enemySwitch.empty()) return;
            // An empty or unknown point name finds nothing here. Both are reported, although
            // BuildMapScene would still create the switch.
            const AuthoredPoint* plate = set.FindPoint(enemy.enemySwitchPoint);
            if (plate == nullptr) {
                problems.push_back(where +
                                   "/enemySwitch: a switch needs an enemySwitchPoint "
                                   "(without one it lies at the set piece's origin)");
                return;
            }
            // The plate is compared with the hide points of all stages in the set, not only the
            // enemy's own, because the set piece holds the switches and points of all its stages
            // together.
            for (const AuthoredStage& other : set.sequence) {
                const AuthoredPoint* hide = set.FindPoint(other.playerHidePoint);
                if (hide == nullptr) continue;
                const Vec3 d = plate->position - hide->position;
                // Height is left out, so a plate far above or below a hide point can still be too
                // close. An offset of (0.9, 5, 1.2) counts as 1.5 and is reported, while exactly 2
                // passes.
                const float along = std::sqrt(d.x * d.x + d.z * d.z);
                if (along >= kPlateClearance) continue;
                problems.push_back(where + "/enemySwitchPoint: the switch plate at " +
                                   Quoted(plate->name) + " lies at the hide point " +
                                   Quoted(hide->name) + " (" + Fixed(along) + " m away, needs " +
                                   Fixed(kPlateClearance) + ")");
                // One line per placed switch is enough, so the search stops at the first hide
                // point that is too near.
                break;
            }
        });
}

// Turns a world point into picture coordinates, where -1 and 1 are the edges on both axes and z is
// the depth in front of the camera. The inverse rotation brings the offset into the camera's own
// axes, and dividing by depth and the tangent of half the field of view scales it. With a field of
// view of 90 degrees and an aspect of 0.5, a point at (1, 2, 4) in camera axes lands at (0.5,
// 0.5), depth 4.
Vec3 ProjectThroughPose(const Vec3& camPos, const Vec3& camRot, const Vec3& world,
                        float verticalFov, float aspect) {
    const Vec3 local = glm::inverse(math::Euler(camRot)) * (world - camPos);
    const float t = std::tan(verticalFov * 0.5f * kDeg2Rad);
    // Dividing by a depth of zero or less would blow up or mirror the point. The zeros returned
    // here look like the centre of the picture, so callers must test z before they trust x and y.
    if (local.z <= 1e-6f) return {0, 0, local.z};
    return {local.x / (local.z * t * aspect), local.y / (local.z * t), local.z};
}

// Tests the soldier at the hide point and the first enemy where it appears, each by feet and head,
// through the stage's camera pose. A stage gets at most one line, for the first mark that fails on
// the slimmest failing screen.
void CheckCameraFraming(const GameContent& content, std::vector<std::string>& problems) {
    struct Mark {
        const char* what;
        Vec3 at;
    };
    for (const MapSceneContent& map : content.maps) {
        for (std::size_t s = 0; s < map.sets.size(); ++s) {
            const AuthoredSet& set = map.sets[s];
            for (std::size_t q = 0; q < set.sequence.size(); ++q) {
                const AuthoredStage& stage = set.sequence[q];
                const AuthoredPoint* hide = set.FindPoint(stage.playerHidePoint);
                // Without a hide point the whole stage is passed over, the marks of its first
                // enemy included.
                if (hide == nullptr) continue;
                std::vector<Mark> marks{
                    {"the soldier's feet", hide->position + Vec3(0, kFeet, 0)},
                    {"the soldier's head", hide->position + Vec3(0, kSoldierHead, 0)}};
                // The first waypoint of the first enemy is taken as the place where it appears. A
                // stage without one is judged by the soldier alone.
                if (!stage.enemies.empty() && !stage.enemies[0].combatPositions.empty()) {
                    if (const AuthoredPoint* spawn =
                            set.FindPoint(stage.enemies[0].combatPositions[0].first)) {
                        marks.push_back(
                            {"the first enemy's feet", spawn->position + Vec3(0, kFeet, 0)});
                        marks.push_back(
                            {"the first enemy's head", spawn->position + Vec3(0, kEnemyHead, 0)});
                    }
                }
                // The slimmest screen first: a stage out of frame there is named for it alone.
                bool named = false;
                for (const JudgedScreen& screen : ScreensSlimmestFirst()) {
                    const float aspect = screen.aspect();
                    // The field of view depends on the aspect, so it is worked out anew for each
                    // screen and cannot be shared between them.
                    const float fov = LevelCameraFov(kGameCameraFov, aspect);
                    for (const Mark& m : marks) {
                        const Vec3 p = ProjectThroughPose(stage.record.camPos, stage.record.camRot,
                                                          m.at, fov, aspect);
                        // The depth test is needed besides the other two, because a point behind
                        // the camera comes back as (0, 0) and would pass them. A mark at y = 0.95
                        // is inside the picture but still fails, as it lies in the border.
                        const bool framed = p.z > kNearestInFront &&
                                            std::abs(p.x) <= kFrameMargin &&
                                            std::abs(p.y) <= kFrameMargin;
                        if (framed) continue;
                        const std::string seen =
                            p.z <= kNearestInFront
                                ? "behind the camera"
                                : "at (" + Fixed(p.x) + ", " + Fixed(p.y) + ") of the picture";
                        problems.push_back(map.file + ": " + StagePath(s, q) +
                                           "/camPos: " + m.what + " is out of frame " +
                                           ScreenName(screen) + ", " + seen + " (must be within ±" +
                                           Fixed(kFrameMargin) + ")");
                        // The break below leaves only the loop over the marks, so this flag is
                        // what ends the loop over the screens.
                        named = true;
                        break;
                    }
                    if (named) break;
                }
            }
        }
    }
}

void CheckFreePurchases(const GameData& data, std::vector<std::string>& problems) {
    const std::string file = "balance.json: ";
    for (std::size_t i = 0; i < data.fullWeaponList.size(); ++i) {
        const WeaponData& w = data.fullWeaponList[i];
        const std::string at = file + "/fullWeaponList/" + std::to_string(i);
        // The first weapon in the list may have an unlock price of zero, but its upgrade price is
        // checked like the others.
        if (i > 0 && w.unlockPrice <= 0) {
            problems.push_back(at + "/unlockPrice: " + Quoted(w.weaponName) +
                               " is bought for nothing (price " + Fixed(w.unlockPrice) + ")");
        }
        if (w.upgradePrice <= 0) {
            problems.push_back(at + "/upgradePrice: the first upgrade of " + Quoted(w.weaponName) +
                               " is free (price " + Fixed(w.upgradePrice) + ")");
        }
    }
    struct Rule {
        const char* key;
        const BaseUpgradeClass* rule;
        std::size_t firstCharged;  // the Captain's unlock is a gift, not a purchase
    };
    // The last number is the first position in `upgradeCost` that must have a price. For
    // goldUpgrade it is 1, so its entry 0 may be zero.
    const Rule rules[] = {{"HPUpgrade", &data.HPUpgrade, 0},
                          {"goldUpgrade", &data.goldUpgrade, 1},
                          {"weaponDamageUpgrade", &data.weaponDamageUpgrade, 0},
                          {"doubleShotUpgrade", &data.doubleShotUpgrade, 0},
                          {"criticalChanceUpgrade", &data.criticalChanceUpgrade, 0},
                          {"weaponDiscountUpgrade", &data.weaponDiscountUpgrade, 0}};
    for (const Rule& r : rules) {
        const std::vector<std::int32_t>& prices = r.rule->upgradeCost;
        // An empty price list passes, as there is nothing in it to buy.
        for (std::size_t k = r.firstCharged; k < prices.size(); ++k) {
            if (prices[k] > 0) continue;
            const std::string& name = r.rule->descs.characterName;
            // The wording counts from the first charged entry, while the path keeps the raw
            // position. For goldUpgrade, entry 1 is "the first upgrade" and entry 2 is "purchase
            // 2"; for the other rules, entry 0 is "the first purchase" and entry 1 is "purchase
            // 2".
            std::string what =
                k == r.firstCharged
                    ? (r.firstCharged == 1 ? "the first upgrade" : "the first purchase")
                    : "purchase " + std::to_string(k + 1 - r.firstCharged);
            problems.push_back(file + "/" + r.key + "/upgradeCost/" + std::to_string(k) + ": " +
                               what + (name.empty() ? "" : " of " + Quoted(name)) +
                               " is free (price " + std::to_string(prices[k]) + ")");
        }
    }
}

// Measures on the smallest supported screen, with an aspect of 0.5625.
float FirstEnemyHeightOnScreen(const AuthoredSet& set, const AuthoredStage& stage) {
    return FirstEnemyHeightOnScreen(set, stage, kSmallAspect);
}

// Returns the share of the screen's height between the enemy's feet and head: feet at y = 0.1 and
// head at y = 0.3 give 0.1, a tenth of the screen. A result of -1 means there is no first enemy
// with a known place to measure. The picture's edges do not clip the result, so an enemy partly
// outside still counts in full; CheckCameraFraming covers that case.
float FirstEnemyHeightOnScreen(const AuthoredSet& set, const AuthoredStage& stage, float aspect) {
    if (stage.enemies.empty() || stage.enemies[0].combatPositions.empty()) return -1;
    const AuthoredPoint* spawn = set.FindPoint(stage.enemies[0].combatPositions[0].first);
    if (spawn == nullptr) return -1;
    const float fov = LevelCameraFov(kGameCameraFov, aspect);
    const Vec3 feet = ProjectThroughPose(stage.record.camPos, stage.record.camRot,
                                         spawn->position + Vec3(0, kFeet, 0), fov, aspect);
    const Vec3 head = ProjectThroughPose(stage.record.camPos, stage.record.camRot,
                                         spawn->position + Vec3(0, kEnemyHead, 0), fov, aspect);
    // Returns 0 and not -1, so that CheckEnemySize reports an enemy behind the camera as too small
    // instead of passing over the stage.
    if (feet.z <= kNearestInFront || head.z <= kNearestInFront) return 0;
    // The picture runs from -1 to 1, two units high.
    return (head.y - feet.y) * 0.5f;
}

void CheckEnemySize(const GameContent& content, std::vector<std::string>& problems) {
    for (const MapSceneContent& map : content.maps) {
        for (std::size_t s = 0; s < map.sets.size(); ++s) {
            const AuthoredSet& set = map.sets[s];
            for (std::size_t q = 0; q < set.sequence.size(); ++q) {
                // Goes in table order, not by aspect, so the small phone is judged first and a
                // stage that fails there is reported for it alone.
                for (const JudgedScreen& screen : kJudgedScreens) {
                    const float height =
                        FirstEnemyHeightOnScreen(set, set.sequence[q], screen.aspect());
                    // A negative height means there was nothing to measure. Exactly a tenth of the
                    // screen is enough, while 0.08 is reported as "8.00 %".
                    if (height < 0 || height >= kLeastEnemyHeight) continue;
                    // The small phone is the reference: its problem needs no screen named.
                    const bool small = screen.width == kJudgedScreens[0].width &&
                                       screen.height == kJudgedScreens[0].height;
                    problems.push_back(map.file + ": " + StagePath(s, q) +
                                       "/camPos: the first enemy stands " + Fixed(height * 100) +
                                       " % of the screen's height where it appears" +
                                       (small ? "" : " " + ScreenName(screen)) +
                                       " (needs at least " + Fixed(kLeastEnemyHeight * 100) +
                                       " %): bring the camera closer or the enemy nearer");
                    break;
                }
            }
        }
    }
}

// A negative result from the sheet's lookup means it has no picture of that name. Weapons must
// also differ from one another in their pictures, which is not asked of the cards or the call
// buttons.
void CheckArt(const GameData& data, std::size_t squadCount, const ui::SpriteSheet& sheet,
              std::vector<std::string>& problems) {
    const std::string file = "balance.json: ";
    for (std::size_t i = 0; i < data.fullWeaponList.size(); ++i) {
        const WeaponData& w = data.fullWeaponList[i];
        const std::string at = file + "/fullWeaponList/" + std::to_string(i) + "/weaponSprite: ";
        if (sheet.Find(w.weaponSprite) < 0) {
            problems.push_back(at + "no drawn picture " + Quoted(w.weaponSprite) + " for " +
                               Quoted(w.weaponName));
            // A weapon without a drawn picture gets this one line and is not also compared with
            // the others.
            continue;
        }
        // Looking only at earlier weapons reports a shared picture on the later one and not twice.
        // If weapons 0, 2 and 5 share one, the lines for 2 and 5 both name weapon 0.
        for (std::size_t j = 0; j < i; ++j) {
            if (data.fullWeaponList[j].weaponSprite != w.weaponSprite) continue;
            problems.push_back(at + Quoted(w.weaponName) + " shows the picture of " +
                               Quoted(data.fullWeaponList[j].weaponName) + " (" +
                               Quoted(w.weaponSprite) + ")");
            break;
        }
    }
    struct Card {
        const char* key;
        const BaseUpgradeClass* rule;
        bool character;  // a squad member's card must have a portrait; an upgrade's icon may lack
    };
    // The five characters in card order, then the upgrades that show their rule's icon.
    const Card cards[] = {{"goldUpgrade", &data.goldUpgrade, true},
                          {"weaponDamageUpgrade", &data.weaponDamageUpgrade, true},
                          {"doubleShotUpgrade", &data.doubleShotUpgrade, true},
                          {"criticalChanceUpgrade", &data.criticalChanceUpgrade, true},
                          {"weaponDiscountUpgrade", &data.weaponDiscountUpgrade, true},
                          {"HPUpgrade", &data.HPUpgrade, false},
                          {"dodgeChanceUpgrade", &data.dodgeChanceUpgrade, false}};
    for (const Card& c : cards) {
        const std::string& sprite = c.rule->upgradeSprite;
        // An upgrade may leave its icon out, but an icon it does name must be on the sheet like a
        // portrait.
        if (sprite.empty() && !c.character) continue;
        if (sheet.Find(sprite) >= 0) continue;
        const std::string& name = c.rule->descs.characterName;
        problems.push_back(file + "/" + c.key + "/upgradeSprite: " +
                           (sprite.empty() ? std::string("no portrait named")
                                           : "no drawn picture " + Quoted(sprite)) +
                           (name.empty() ? "" : " for " + Quoted(name)));
    }
    // The names are built from the character's position, such as "squad_badge3" and "squad_off3".
    // The loop stops at the first one missing, so a character lacking both gets a single line that
    // names the badge.
    for (std::size_t i = 0; i < squadCount; ++i) {
        for (const char* kind : {"squad_badge", "squad_off"}) {
            const std::string sprite = kind + std::to_string(i);
            if (sheet.Find(sprite) >= 0) continue;
            problems.push_back("squad.json: /characters/" + std::to_string(i) +
                               ": no call-button portrait " + Quoted(sprite));
            break;
        }
    }
}

}  // namespace hf::game
