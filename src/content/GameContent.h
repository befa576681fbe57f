#pragma once
// The authored content of assets/: the template registry (templates.json), one map scene per
// file of assets/scenes/, and the level lists (levels.json). Loading validates every field and
// every reference (templates, points, scenes, sets) before anything is built.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/setpieces/SetPieceBuilder.h"
#include "level/LevelManager.h"
#include "lifecycle/LevelContent.h"
#include "platform/core/Math.h"

namespace hf::game {

struct TemplateEntry {
    std::string id;
    std::string kind;  // enemy, boss, switch, projectile, effect, character, prop
};

struct TemplateRegistry {
    std::vector<TemplateEntry> entries;
    // The kind of `id`, or nullptr when no template has that id.
    const std::string* KindOf(std::string_view id) const;
};

// A scene point: authored by name, made into an object of the set piece when the scene is built.
struct AuthoredPoint {
    std::string name;
    Vec3 position{0, 0, 0};
};

struct AuthoredEnemy {
    EnemyAndBehaviour record;  // references left empty; filled from the names below
    std::vector<std::pair<std::string, std::string>> combatPositions;  // waypoint, shootingSpot
    std::string enemySwitch;                                           // template id or empty
    std::string enemySwitchPoint;  // where the switch stands; the set piece's origin when empty
};

struct AuthoredStage {
    LevelSequence record;  // references and enemies left empty; filled from the fields below
    std::string playerStartPoint;
    std::string playerHidePoint;
    std::string playerShootPoint;
    std::vector<std::string> squadSpawnPoint;
    std::vector<AuthoredEnemy> enemies;
};

struct AuthoredSet {
    std::string name;
    std::int32_t index = 0;
    bool alertAllEnemiesOnceShot = false;
    std::vector<AuthoredPoint> points;
    std::vector<AuthoredProp> props;  // the set piece's scenery
    std::vector<AuthoredStage> sequence;

    const AuthoredPoint* FindPoint(std::string_view name) const;
};

struct MapSceneContent {
    std::string file;  // for messages: "scenes/harbor.json"
    std::int32_t buildIndex = 0;
    std::string name;
    std::vector<AuthoredSet> sets;
};

struct LevelListContent {
    std::vector<LevelManager::LevelProgress> levelProgress;
    float endGameLevelEnemyBaseHealthMultiplier = 1;
    std::vector<LevelManager::LevelProgress> endGameLevelProgress;
    float loseMinRewardMultiplier = 0.25f;
};

// The first build index a map scene may take: 0 is the splash, 1 the game's first scene.
inline constexpr std::int32_t kFirstMapSceneIndex = 2;

// Each loader appends "file: json/path: reason" lines to `problems` and returns false when it
// added any. `file` names the source in those lines.
bool LoadTemplateRegistry(std::string_view text, const std::string& file, TemplateRegistry& out,
                          std::vector<std::string>& problems);
bool LoadMapScene(std::string_view text, const std::string& file, const TemplateRegistry& templates,
                  MapSceneContent& out, std::vector<std::string>& problems);
bool LoadLevelLists(std::string_view text, const std::string& file,
                    const std::vector<MapSceneContent>& maps, LevelListContent& out,
                    std::vector<std::string>& problems);

// The whole text of an authored file, or nothing when it cannot be read.
std::optional<std::string> ReadAssetText(const std::filesystem::path& path);

class GameContent {
  public:
    // The folder the content was read from; the subsystems read their own files there too.
    std::string assetsDir = HOLDFIRE_ASSETS_DIR;
    TemplateRegistry templates;
    std::vector<MapSceneContent> maps;  // ordered by build index
    LevelListContent levels;

    // Reads templates.json, every scenes/*.json and levels.json of `assetsDir`.
    bool Load(const std::string& assetsDir, std::vector<std::string>& problems);
    const MapSceneContent* FindMap(std::int32_t buildIndex) const;

    // The content the game's scenes are built from (set by RegisterGame).
    static GameContent& Current();
};

}  // namespace hf::game
