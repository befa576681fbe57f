/*
 * Builds the game's content from templates.json, the scene files and levels.json, and checks that
 * the names and indexes in them refer to things that exist. Load runs in that order because scenes
 * refer to templates and levels refer to scenes. The nested readers record a problem and carry on,
 * often keeping the half-read entry, which is harmless because each loader fills a local result
 * and hands it over only if its file had no problem. Load does the same for the whole, replacing
 * the current content only when nothing was reported.
 */
#include "content/GameContent.h"
#include "platform/storage/FileRead.h"

#include "content/checks/ContentChecks.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "content/ContentFields.h"

namespace hf::game {

namespace {

// The kinds a template may have. The readers below compare against "enemy", "boss", "switch" and
// "prop" as plain text, so a spelling changed here must change there too.
constexpr std::string_view kKinds[] = {"enemy",  "boss",      "switch", "projectile",
                                       "effect", "character", "prop",   "weapon"};

// Reads a point name and checks that the set defines it.
void PointRef(ContentFields& f, std::string_view key, const AuthoredSet& set, std::string& out) {
    f.String(key, out, true);
    // An absent or empty name was already reported by String and leaves `out` empty, so the lookup
    // is skipped and the author sees one problem, not two.
    if (!out.empty() && !set.FindPoint(out)) {
        f.errors().Add(f.PathOf(key), "unknown point \"" + out + "\"");
        // Clearing the name lets callers treat a non-empty result as a point that exists, as the
        // enemySwitchPoint check in ReadEnemy does.
        out.clear();
    }
}

// Fields that are left out keep the defaults already in `out.record`. Point and switch names are
// stored as text after checking, not turned into positions or objects here. The set's points must
// be loaded before this runs.
void ReadEnemy(const Json& json, const std::string& path, const AuthoredSet& set,
               const TemplateRegistry& templates, JsonErrors& errors, AuthoredEnemy& out) {
    ContentFields f(json, path, errors);
    if (!f.isObject()) return;
    EnemyAndBehaviour& r = out.record;
    f.String("enemy", r.enemy, true);
    if (!r.enemy.empty()) {
        const std::string* kind = templates.KindOf(r.enemy);
        if (!kind) {
            // A boss is accepted wherever an enemy is. Other kinds are refused even though the id
            // itself is known.
            errors.Add(f.PathOf("enemy"), "unknown template \"" + r.enemy + "\"");
        } else if (*kind != "enemy" && *kind != "boss") {
            errors.Add(f.PathOf("enemy"),
                       "template \"" + r.enemy + "\" is a " + *kind + ", not an enemy");
        }
    }
    f.Bool("phaseByPhase", r.phaseByPhase);
    f.Float("nextPhaseEnemyHealthReq", r.nextPhaseEnemyHealthReq, false, 0, 1);
    // Enum works on a plain integer, so the present value is copied out, possibly replaced, and
    // cast back. Without a key the round trip returns the default unchanged.
    std::int32_t spawn = static_cast<std::int32_t>(r.spawnBehaviour);
    // "GoTo" gives 2, the same as writing 2. The limit for the numeric form is passed separately
    // from the names, so adding a behaviour may mean changing both.
    f.Enum("spawnBehaviour", spawn,
           {"OnSpot", "Patrol", "GoTo", "RunAndGun", "RunAndGunAndDuck", "BellBoy"},
           kSpawnBehaviourCoverAndShoot);
    r.spawnBehaviour = static_cast<SpawnBehaviour>(spawn);
    std::int32_t attack = static_cast<std::int32_t>(r.attackBehaviour);
    f.Enum("attackBehaviour", attack, {"Shoot", "StandBy", "Suicide"}, 2);
    r.attackBehaviour = static_cast<AttackBehaviour>(attack);
    f.Int("idleIndex", r.idleIndex, false);
    f.Int("alertIndex", r.alertIndex, false);
    f.Vector3("enemySpawnRot", r.enemySpawnRot, false);
    if (const Json* route = f.Array("combatPositions", true, 1)) {
        for (std::size_t i = 0; i < route->size(); ++i) {
            // A new reader for each element means its unknown keys are reported at the end of that
            // turn of the loop. If the element isn't an object, that is its one problem, since
            // both names then read as absent.
            ContentFields spot((*route)[i], IndexPath(f.PathOf("combatPositions"), i), errors);
            std::pair<std::string, std::string> names;
            PointRef(spot, "waypoint", set, names.first);
            PointRef(spot, "shootingSpot", set, names.second);
            out.combatPositions.push_back(std::move(names));
        }
    }
    f.Int("enemyBulletType", r.enemyBulletType, false);
    // The least value is 1 here, not the usual 0, so an enemy can't be authored with no shots
    // before a reload.
    f.Int("enemyShotsTillReload", r.enemyShotsTillReload, false, 1);
    f.Int("enemyActualShotInterval", r.enemyActualShotInterval, false);
    f.Float("enemyPreShootDelay", r.enemyPreShootDelay, false);
    f.Float("enemyShootDownTime", r.enemyShootDownTime, false);
    // The small lower bound refuses a speed of 0, and the pathing speed below follows the same
    // rule.
    f.Float("enemyRotateSpeed", r.enemyRotateSpeed, false, 1e-3f);
    f.Float("enemyPathingSpeed", r.enemyPathingSpeed, false, 1e-3f);
    f.Float("enemyPathingInterval", r.enemyPathingInterval, false);
    f.Int("duckAmount", r.duckAmount, false);
    f.Float("duckDuration", r.duckDuration, false);
    // Leaving the key out and writing null mean the same: no switch. Raw is used because String
    // would have no way to let null through.
    if (const Json* sw = f.Raw("enemySwitch"); sw && !sw->is_null()) {
        if (!sw->is_string()) {
            errors.Add(f.PathOf("enemySwitch"),
                       "expected a template id or null, found " + std::string(JsonTypeName(*sw)));
        } else {
            const std::string id = sw->get<std::string>();
            const std::string* kind = templates.KindOf(id);
            if (!kind) {
                errors.Add(f.PathOf("enemySwitch"), "unknown template \"" + id + "\"");
            } else if (*kind != "switch") {
                errors.Add(f.PathOf("enemySwitch"),
                           "template \"" + id + "\" is a " + *kind + ", not a switch");
            } else {
                out.enemySwitch = id;
            }
        }
    }
    // Raw serves as a test for presence, since PointRef treats its key as required. The point may
    // be left out, but once written it must name a known point.
    if (f.Raw("enemySwitchPoint")) {
        PointRef(f, "enemySwitchPoint", set, out.enemySwitchPoint);
        // Depends on enemySwitch having been read first. A switch refused above also leaves the id
        // empty, so a valid point beside it is reported here as well.
        if (out.enemySwitch.empty() && !out.enemySwitchPoint.empty()) {
            errors.Add(f.PathOf("enemySwitchPoint"), "a switch point needs an enemySwitch");
        }
    }
}

// Reads one stage against a set whose points are already complete. The player's three points, the
// squad points, the camera position and rotation, and the enemies are required; the other fields
// fall back to the record's defaults.
void ReadStage(const Json& json, const std::string& path, const AuthoredSet& set,
               const TemplateRegistry& templates, JsonErrors& errors, AuthoredStage& out) {
    ContentFields f(json, path, errors);
    if (!f.isObject()) return;
    LevelSequence& r = out.record;
    PointRef(f, "playerStartPoint", set, out.playerStartPoint);
    PointRef(f, "playerHidePoint", set, out.playerHidePoint);
    PointRef(f, "playerShootPoint", set, out.playerShootPoint);
    f.Vector3("playerDefaultRot", r.playerDefaultRot, false);
    f.Float("playerMoveDelay", r.playerMoveDelay, false);
    std::int32_t anim = static_cast<std::int32_t>(r.playerAnimSet);
    f.Enum("playerAnimSet", anim, {"CoverL", "CoverR", "LeanL", "LeanR"}, 3);
    r.playerAnimSet = static_cast<PlayerAnimSet>(anim);
    if (const Json* squad = f.Array("squadSpawnPoint", true, 1)) {
        for (std::size_t i = 0; i < squad->size(); ++i) {
            const std::string p = IndexPath(f.PathOf("squadSpawnPoint"), i);
            const Json& v = (*squad)[i];
            // The entries are bare strings, not objects, so they are checked by hand instead of
            // through ContentFields.
            if (!v.is_string()) {
                errors.Add(p, "expected a point name, found " + std::string(JsonTypeName(v)));
            } else if (!set.FindPoint(v.get<std::string>())) {
                errors.Add(p, "unknown point \"" + v.get<std::string>() + "\"");
            } else {
                out.squadSpawnPoint.push_back(v.get<std::string>());
            }
        }
    }
    f.Float("camStartupDelay", r.camStartupDelay, false);
    f.Float("camSpeed", r.camSpeed, false);
    f.Vector3("camPos", r.camPos, true);
    f.Vector3("camRot", r.camRot, true);
    f.Vector3("bulletCamPos", r.bulletCamPos, false);
    f.Vector3("bulletCamRot", r.bulletCamRot, false);
    f.Bool("bossStage", r.bossStage);
    // A stage is won when its last active enemy dies, so one without enemies could never end.
    if (const Json* enemies = f.Array("enemies", true, 1)) {
        for (std::size_t i = 0; i < enemies->size(); ++i) {
            // Starts from a fresh enemy each time, so a field left out takes its default and not
            // the previous enemy's value.
            AuthoredEnemy e;
            ReadEnemy((*enemies)[i], IndexPath(f.PathOf("enemies"), i), set, templates, errors, e);
            out.enemies.push_back(std::move(e));
        }
    }
    f.Int("enemyDamage", r.enemyDamage, false);
}

// `out.index` must hold the set's place in the list on entry, because a missing "index" key leaves
// it alone.
void ReadSet(const Json& json, const std::string& path, const TemplateRegistry& templates,
             JsonErrors& errors, AuthoredSet& out) {
    ContentFields f(json, path, errors);
    if (!f.isObject()) return;
    f.String("name", out.name, true);
    f.Int("index", out.index, false);
    f.Bool("alertAllEnemiesOnceShot", out.alertAllEnemiesOnceShot);
    // Points first: the stages refer to them by name.
    if (const Json* points = f.Object("points", true)) {
        // Points are written as an object, with the key as the name and three numbers as the
        // position. A bad point is left out of the list, so stages that name it are reported too.
        for (auto it = points->begin(); it != points->end(); ++it) {
            AuthoredPoint p{it.key(), {}};
            std::string reason;
            if (it.key().empty()) {
                errors.Add(f.PathOf("points") + "/", "a point needs a name");
            } else if (!JsonToVec3(it.value(), p.position, reason)) {
                errors.Add(f.PathOf("points") + "/" + it.key(), reason);
            } else {
                out.points.push_back(std::move(p));
            }
        }
    }
    if (const Json* props = f.Array("props", false)) {
        for (std::size_t i = 0; i < props->size(); ++i) {
            // This reader's destructor also runs on the `continue` paths, so a prop with no
            // template id still has its unknown keys reported.
            ContentFields pf((*props)[i], IndexPath(f.PathOf("props"), i), errors);
            if (!pf.isObject()) continue;
            AuthoredProp prop;
            pf.String("prop", prop.prop, true);
            pf.Vector3("position", prop.position, true);
            pf.Vector3("rotation", prop.rotation, false);
            pf.Vector3("size", prop.size, false);
            if (prop.prop.empty()) continue;
            const std::string* kind = templates.KindOf(prop.prop);
            if (!kind) {
                errors.Add(pf.PathOf("prop"), "unknown template \"" + prop.prop + "\"");
            } else if (*kind != "prop") {
                errors.Add(pf.PathOf("prop"),
                           "template \"" + prop.prop + "\" is a " + *kind + ", not a prop");
            } else if (!FindPropShape(prop.prop)) {
                // A known template of the right kind isn't enough: FindPropShape must also have an
                // entry for the id. A new prop therefore needs both.
                errors.Add(pf.PathOf("prop"), "no shape for prop \"" + prop.prop + "\"");
            } else if (prop.size.x < 0 || prop.size.y < 0 || prop.size.z < 0) {
                // Vector3 has no range check, so the sign is tested here. Zero is accepted in each
                // direction.
                errors.Add(pf.PathOf("size"), "a size cannot be negative");
            } else {
                out.props.push_back(std::move(prop));
            }
        }
    }
    if (const Json* stages = f.Array("sequence", true, 1)) {
        for (std::size_t i = 0; i < stages->size(); ++i) {
            AuthoredStage s;
            // Passes the set being built, so the stage looks its names up among the points read
            // above. Reading "sequence" before "points" would make each of those names unknown.
            ReadStage((*stages)[i], IndexPath(f.PathOf("sequence"), i), out, templates, errors, s);
            out.sequence.push_back(std::move(s));
        }
    }
}

// Reads one list of level records and checks each against the loaded maps, which must be passed in
// complete. A record that isn't an object is skipped, and the others are kept even when they have
// errors.
void ReadLevelList(ContentFields& root, std::string_view key,
                   const std::vector<MapSceneContent>& maps, JsonErrors& errors,
                   std::vector<LevelManager::LevelProgress>& out) {
    const Json* list = root.Array(key, true, 1);
    if (!list) return;
    for (std::size_t i = 0; i < list->size(); ++i) {
        ContentFields f((*list)[i], IndexPath(root.PathOf(key), i), errors);
        if (!f.isObject()) continue;
        LevelManager::LevelProgress r;
        f.String("name", r.name, true);
        f.Int("index", r.index, false);
        // Remembers the error count so the map lookup runs only if both indexes were read without
        // a problem. Otherwise it would test default values and add a misleading second error.
        const std::size_t before = errors.list().size();
        f.Int("mapIndex", r.mapIndex, true);
        f.Int("setIndex", r.setIndex, true);
        if (errors.list().size() == before) {
            auto map = std::find_if(maps.begin(), maps.end(), [&](const MapSceneContent& m) {
                return m.buildIndex == r.mapIndex;
            });
            if (map == maps.end()) {
                // Int has already refused negative numbers, so only the upper end is tested. A map
                // with 3 sets accepts 0 to 2, and 3 is reported.
                errors.Add(f.PathOf("mapIndex"),
                           "no map scene has build index " + std::to_string(r.mapIndex));
            } else if (r.setIndex >= static_cast<std::int32_t>(map->sets.size())) {
                errors.Add(f.PathOf("setIndex"), "map scene " + map->file + " has " +
                                                     std::to_string(map->sets.size()) +
                                                     " sets, no set " + std::to_string(r.setIndex));
            }
        }
        f.Vector2("multiplier", r.multiplier, false);
        // Runs whether or not the key was written, so the default must pass as well. Only the
        // first number is limited; the second may be anything Vector2 accepts.
        if (!(r.multiplier.x > 0)) {
            errors.Add(f.PathOf("multiplier") + "/0", "the health multiplier must be above 0");
        }
        f.Float("reward", r.reward, true);
        out.push_back(std::move(r));
    }
}

}  // namespace

// Passes no reason string, so the caller learns only that reading failed. ReadContentText is the
// variant that records why.
std::optional<std::string> ReadAssetText(const std::filesystem::path& path) {
    return ReadRegularFile(path);
}

// Returns null for an unknown id. The pointer leads into `entries`, so it must not be kept across
// a change to that list.
const std::string* TemplateRegistry::KindOf(std::string_view id) const {
    const TemplateEntry* e = FindById(entries, &TemplateEntry::id, id);
    return e ? &e->kind : nullptr;
}

// Returns null when no point has that name. The result points into `points` and is good only until
// that list changes.
const AuthoredPoint* AuthoredSet::FindPoint(std::string_view name) const {
    return FindById(points, &AuthoredPoint::name, name);
}

// On failure `out` is left untouched and false is returned, with the reasons added to `problems`.
bool LoadTemplateRegistry(std::string_view text, const std::string& file, TemplateRegistry& out,
                          std::vector<std::string>& problems) {
    TemplateRegistry result;
    const bool read = ReadContentFile(text, file, problems, [&](ContentFields& root) {
        JsonErrors& errors = root.errors();
        if (const Json* list = root.Array("templates", true, 1)) {
            for (std::size_t i = 0; i < list->size(); ++i) {
                ContentFields f((*list)[i], IndexPath(root.PathOf("templates"), i), errors);
                TemplateEntry e;
                f.String("id", e.id, true);
                f.String("kind", e.kind, true);
                if (!e.kind.empty() &&
                    std::find(std::begin(kKinds), std::end(kKinds), e.kind) == std::end(kKinds)) {
                    errors.Add(f.PathOf("kind"), "unknown kind \"" + e.kind + "\"");
                }
                // Must come before the entry is added, or each id would find itself. With two
                // equal ids the later one is reported.
                if (!e.id.empty() && result.KindOf(e.id)) {
                    errors.Add(f.PathOf("id"), "duplicate template id \"" + e.id + "\"");
                }
                result.entries.push_back(std::move(e));
            }
        }
    });
    if (!read) return false;
    out = std::move(result);
    return true;
}

// Needs a filled registry, since enemies, switches and props are checked against it. `out` changes
// only when the whole file reads without a problem.
bool LoadMapScene(std::string_view text, const std::string& file, const TemplateRegistry& templates,
                  MapSceneContent& out, std::vector<std::string>& problems) {
    MapSceneContent result;
    result.file = file;
    const bool read = ReadContentFile(text, file, problems, [&](ContentFields& root) {
        JsonErrors& errors = root.errors();
        // Indexes below kFirstMapSceneIndex are refused. That two files don't share an index is
        // checked by Load, which sees them all.
        root.Int("buildIndex", result.buildIndex, true, kFirstMapSceneIndex);
        root.String("name", result.name, true);
        if (const Json* sets = root.Array("sets", true, 1)) {
            for (std::size_t i = 0; i < sets->size(); ++i) {
                AuthoredSet s;
                s.index = static_cast<std::int32_t>(i);  // an unwritten index is the set's place
                ReadSet((*sets)[i], IndexPath(root.PathOf("sets"), i), templates, errors, s);
                // Level flow plays set `setIndex` by its place in the list while the call
                // buttons find it by its index: the two must name the same set.
                if (s.index != static_cast<std::int32_t>(i)) {
                    errors.Add(IndexPath(root.PathOf("sets"), i) + "/index",
                               "set index " + std::to_string(s.index) + " must equal its place " +
                                   std::to_string(i) + " in the list");
                }
                result.sets.push_back(std::move(s));
            }
        }
    });
    if (!read) return false;
    out = std::move(result);
    return true;
}

// `maps` must already hold the loaded scenes, because both lists are checked against it. The
// regular list and the endgame list follow the same record rules.
bool LoadLevelLists(std::string_view text, const std::string& file,
                    const std::vector<MapSceneContent>& maps, LevelListContent& out,
                    std::vector<std::string>& problems) {
    LevelListContent result;
    const bool read = ReadContentFile(text, file, problems, [&](ContentFields& root) {
        JsonErrors& errors = root.errors();
        ReadLevelList(root, "levelProgress", maps, errors, result.levelProgress);
        // The lower bound just above 0 refuses a zero multiplier, and the key has no default to
        // fall back on.
        root.Float("endGameLevelEnemyBaseHealthMultiplier",
                   result.endGameLevelEnemyBaseHealthMultiplier, true, 1e-3f);
        ReadLevelList(root, "endGameLevelProgress", maps, errors, result.endGameLevelProgress);
        root.Float("loseMinRewardMultiplier", result.loseMinRewardMultiplier, false, 0, 1);
        // The endgame starts at the first challenge record's index, so it must name one.
        if (!result.endGameLevelProgress.empty()) {
            // With 4 challenge records a first index of 3 passes and 4 is reported. Negative
            // values never reach this test because the record reader refuses them.
            const std::int32_t start = result.endGameLevelProgress.front().index;
            if (start >= static_cast<std::int32_t>(result.endGameLevelProgress.size())) {
                errors.Add("/endGameLevelProgress/0/index",
                           "the endgame starts at challenge level " + std::to_string(start) +
                               ", past the last of " +
                               std::to_string(result.endGameLevelProgress.size()));
            }
        }
    });
    if (!read) return false;
    out = std::move(result);
    return true;
}

// Loads everything or changes nothing: on false this object still holds what it had before. Parts
// that fail are passed over so that the remaining files are still read and their problems reported
// in the same run.
bool GameContent::Load(const std::string& assetsDir, std::vector<std::string>& problems) {
    namespace fs = std::filesystem;
    // The caller's list may already hold entries, so success is judged by whether it grew, not by
    // whether it is empty.
    const std::size_t before = problems.size();
    const fs::path root(assetsDir);
    GameContent result;

    auto read = [&](const std::string& name) { return ReadContentText(root, name, problems); };

    // If this file fails, the registry stays empty and each template named in the scenes is then
    // reported as unknown. Those errors go away with the first one.
    if (auto text = read("templates.json")) {
        LoadTemplateRegistry(*text, "templates.json", result.templates, problems);
    }

    std::vector<std::string> sceneFiles;
    std::error_code ec;
    // Opening and advancing the iterator report through `ec` instead of throwing. Only files
    // directly in the folder are taken; subfolders aren't searched.
    for (fs::directory_iterator it(root / "scenes", ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".json") {
            sceneFiles.push_back("scenes/" + it->path().filename().string());
        }
    }
    if (ec) problems.push_back("scenes: /: cannot be listed (" + ec.message() + ")");
    // Directory order isn't specified, so sorting makes the order of problems, and the winner of a
    // build index clash, the same on each run.
    std::sort(sceneFiles.begin(), sceneFiles.end());
    if (sceneFiles.empty() && !ec) problems.push_back("scenes: /: no map scene files");
    for (const std::string& name : sceneFiles) {
        auto text = read(name);
        if (!text) continue;
        MapSceneContent map;
        if (!LoadMapScene(*text, name, result.templates, map, problems)) continue;
        // The first file by name keeps the index: if scenes/a.json and scenes/b.json both use 5, b
        // is reported. A map that failed to load never claims its index.
        if (const MapSceneContent* other = result.FindMap(map.buildIndex)) {
            problems.push_back(name + ": /buildIndex: build index " +
                               std::to_string(map.buildIndex) + " is taken by " + other->file);
            continue;
        }
        result.maps.push_back(std::move(map));
    }
    // Orders the maps by build index instead of file name. Clashes were refused above, so no two
    // compare equal.
    std::sort(result.maps.begin(), result.maps.end(),
              [](const auto& a, const auto& b) { return a.buildIndex < b.buildIndex; });
    // These checks look at the maps that did load, even if other files had problems, and add their
    // findings to the same list.
    CheckSwitchPlates(result, problems);
    CheckCameraFraming(result, problems);
    CheckEnemySize(result, problems);

    // Comes last because the level records are checked against the loaded maps. A level that uses
    // a refused map is reported here as well.
    if (auto text = read("levels.json")) {
        LoadLevelLists(*text, "levels.json", result.maps, result.levels, problems);
    }
    if (problems.size() != before) return false;
    // Set on the local result, since the move that follows replaces every member of this object.
    result.assetsDir = assetsDir;
    *this = std::move(result);
    return true;
}

// Returns null when no map has that index. The pointer is into `maps`, so adding, sorting or
// loading again makes it stale.
const MapSceneContent* GameContent::FindMap(std::int32_t buildIndex) const {
    for (const MapSceneContent& m : maps) {
        if (m.buildIndex == buildIndex) return &m;
    }
    return nullptr;
}

// One shared instance, created on the first call and holding only defaults until a Load on it
// succeeds. A later successful Load replaces its contents in place, so references to the object
// stay good but pointers into its lists don't.
GameContent& GameContent::Current() {
    static GameContent content;
    return content;
}

}  // namespace hf::game
