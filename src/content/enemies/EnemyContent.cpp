/*
 * Reads the enemy JSON into an EnemyContent: first the shared settings, the switch and the alert
 * sign, then the list of enemies. Problems are added to the error list while reading goes on, so
 * one bad field or enemy does not stop the rest. A field that is absent or unreadable is meant to
 * keep the default from its struct.
 */
#include "content/enemies/EnemyContent.h"

#include "content/ContentFields.h"
#include "platform/storage/Json.h"

namespace hf::game {

namespace {

// All or nothing: names are gathered in a local list and moved to `out` at the end, so one bad
// entry leaves the default triggers whole instead of a half-filled list.
void ReadNames(ContentFields& f, std::string_view key, std::vector<std::string>& out) {
    const Json* list = f.Array(key, false, 1);
    if (!list) return;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& v = (*list)[i];
        if (!v.is_string() || v.get<std::string>().empty()) {
            f.errors().Add(IndexPath(f.PathOf(key), i), "expected a trigger name");
            return;
        }
        names.push_back(v.get<std::string>());
    }
    out = std::move(names);
}

void ReadAttacks(ContentFields& f, EnemyLook& look) {
    // The list is required for a boss and optional otherwise, so `isBoss` must be read before this
    // runs. An ordinary enemy that does have the list gets a problem and no attacks.
    const Json* list = f.Array("bossAttacks", look.isBoss, 1);
    if (!list) return;
    if (!look.isBoss) {
        f.errors().Add(f.PathOf("bossAttacks"), "only a boss has attacks");
        return;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        ContentFields a((*list)[i], IndexPath(f.PathOf("bossAttacks"), i), f.errors());
        BossAttack attack;
        std::int32_t type = 0;
        a.Enum("attackType", type, {"Attack1", "Attack2", "Attack3"}, 2);
        attack.attackType = static_cast<BossAttackType>(type);
        // A wind-up of 0 would hide the warning the player reads the attack by.
        a.Float("attackWindUpDuration", attack.attackWindUpDuration, true, 0.1f, 30);
        a.Float("attackDuration", attack.attackDuration, true, 0, 30);
        look.bossAttacks.push_back(attack);
    }
}

}  // namespace

// The pointer leads into the `enemies` vector, so reloading or adding to the content can leave it
// dangling.
const EnemyLook* EnemyContent::Find(std::string_view id) const {
    return FindById(enemies, &EnemyLook::id, id);
}

// One instance for the whole program, created with default values on first use; it has no enemies
// until a load fills it.
EnemyContent& EnemyContent::Current() {
    static EnemyContent content;
    return content;
}

bool LoadEnemyContent(std::string_view text, const std::string& file, EnemyContent& out,
                      std::vector<std::string>& problems) {
    // Cleared first, so nothing from an earlier load survives a reload that drops or breaks it.
    out = {};
    return ReadContentFile(text, file, problems, [&](ContentFields& root) {
        JsonErrors& errors = root.errors();
        root.String("dieEffect", out.dieEffect, true);
        root.Float("alertBarOffset", out.alertBarOffset, true, 0, 10);
        if (const Json* sw = root.Object("switch", true)) {
            ContentFields f(*sw, root.PathOf("switch"), errors);
            f.String("id", out.switchLook.id, true);
            f.Enum("behavior", out.switchLook.behavior, {"NULL", "KILL_PLAYER"}, 1);
            f.Vector3("size", out.switchLook.size, true);
            ReadColorArray(f, "color", out.switchLook.color);
        }
        if (const Json* sign = root.Object("alertSign", true)) {
            ContentFields f(*sign, root.PathOf("alertSign"), errors);
            ReadColorArray(f, "color", out.alertColor);
            f.Float("size", out.alertSize, true, 0.01f, 5);
            // Kept as text, since the animator's own parser reads it later.
            if (const Json* ctrl = f.Object("controller", true)) out.alertController = ctrl->dump();
        }
        const Json* list = root.Array("enemies", true, 1);
        // A missing or malformed list gives null, and the loop then does nothing.
        for (std::size_t i = 0; list && i < list->size(); ++i) {
            ContentFields f((*list)[i], IndexPath(root.PathOf("enemies"), i), errors);
            EnemyLook look;
            f.String("id", look.id, true);
            f.Float("baseHealth", look.baseHealth, true, 0.001f);
            f.Int("muzzleType", look.muzzleType, false, 0, 10);
            f.Int("weaponSfxId", look.weaponSfxId, false, 0, 64);
            f.Float("fireSpeed", look.fireSpeed, false, 0.05f, 10);
            f.Float("height", look.height, false, 0.2f, 5);
            f.Float("bulk", look.bulk, false, 0.2f, 5);
            ReadColorArray(f, "bodyColor", look.bodyColor);
            ReadColorArray(f, "headColor", look.headColor);
            ReadNames(f, "idleAnimTrigger", look.idleAnimTrigger);
            ReadNames(f, "alertAnimTrigger", look.alertAnimTrigger);
            f.Bool("isBoss", look.isBoss);
            ReadAttacks(f, look);
            // Without an id the enemy could not be looked up or registered, so it is dropped after
            // its other fields have been checked.
            if (look.id.empty()) continue;
            // The first enemy with an id wins; a later one is reported and dropped.
            if (out.Find(look.id)) {
                errors.Add(f.PathOf("id"), "duplicate id \"" + look.id + "\"");
                continue;
            }
            out.enemies.push_back(std::move(look));
        }
    });
}

}  // namespace hf::game
