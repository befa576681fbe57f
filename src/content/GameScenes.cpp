/*
 * Builds the scenes of the game from the loaded content and registers a builder for each one. The
 * splash names the managers' scene as its next scene, and that scene creates the long-lived
 * managers and hands the level lists to the level manager. A map scene turns each authored set
 * into a set piece, resolves the point names of its stages into transforms, and stores the result
 * in the connector. The registered builders hold references to the content, so it has to stay in
 * place for as long as a scene can be loaded.
 */
#include "content/GameScenes.h"

#include "content/GameParts.h"
#include "content/setpieces/MapDressing.h"
#include "content/setpieces/MapTheme.h"
#include "content/setpieces/SetPieceBuilder.h"

#include "combat/feedback/FeedbackCanvases.h"
#include "economy/CurrencyCanvas.h"
#include "economy/CurrencyManager.h"
#include "economy/Player.h"
#include "level/LevelHudBuilder.h"
#include "level/LevelManager.h"
#include "level/LevelManagerConnector.h"
#include "lifecycle/DataManager.h"
#include "lifecycle/GameManager.h"
#include "lifecycle/SplashSceneManager.h"
#include "lifecycle/screens/ScreenCanvases.h"
#include "lifecycle/screens/ScreenWidgets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderWorld.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/LevelAnalytics.h"
#include "services/audio/AudioManager.h"
#include "services/audio/EnemySounds.h"
#include "services/audio/LevelSounds.h"
#include "services/devtools/DeveloperCanvas.h"
#include "services/notifications/PushNotificationManager.h"
#include "services/tutorials/TutorialCanvas.h"

namespace hf::game {

namespace {
constexpr float kSplashDelay = 2.0f;

// The point becomes a child of the set piece and its position is local, so moving the piece moves
// its points too. The returned transform belongs to the new object and is valid only while that
// object exists.
Transform* MakePoint(GameObject* setPiece, const AuthoredPoint& point) {
    GameObject* o = GameObject::Create(point.name, &setPiece->transform);
    o->transform.SetLocalPosition(point.position);
    return &o->transform;
}
}  // namespace

// The order of the steps matters: the level manager gets its lists before the HUD is built from
// it, and the manager builders run in the order in which GameParts.h declares them.
void BuildGameScene(const GameContent& content, const GameData& gameData) {
    GameObject* root = GameObject::Create("GameManager");
    GameManager* game = root->AddComponent<GameManager>();
    game->gameData = gameData;

    DataManager* data = GameObject::Create("DataManager")->AddComponent<DataManager>();
    // The content outlives every scene built from it.
    data->authoredStages = [maps = &content.maps](std::int32_t mapIndex, std::int32_t setIndex) {
        // Gives the number of stages in one set. `setIndex` is a position in `sets`, not the
        // authored `index` field. With three sets, 0 to 2 are valid, while -1, 3 or an unknown map
        // give 0.
        for (const MapSceneContent& map : *maps) {
            if (map.buildIndex != mapIndex) continue;
            if (setIndex < 0 || static_cast<std::size_t>(setIndex) >= map.sets.size()) return 0;
            return static_cast<std::int32_t>(
                map.sets[static_cast<std::size_t>(setIndex)].sequence.size());
        }
        return 0;
    };
    GameObject* audio = GameObject::Create("AudioManager");
    audio->AddComponent<AudioManager>();
    audio->AddComponent<LevelSounds>();
    audio->AddComponent<EnemySounds>();

    LevelManager* level = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    level->levelProgress = content.levels.levelProgress;
    level->endGameLevelEnemyBaseHealthMultiplier =
        content.levels.endGameLevelEnemyBaseHealthMultiplier;
    level->endGameLevelProgress = content.levels.endGameLevelProgress;
    level->loseMinRewardMultiplier = content.levels.loseMinRewardMultiplier;

    GameObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();
    GameObject::Create("Player")->AddComponent<Player>();
    // Build may return null, and then there is no canvas to keep across scene loads.
    if (CurrencyCanvas* canvas = CurrencyCanvas::Build()) {
        SceneManager::DontDestroyOnLoad(canvas->gameObject);
    }
    SceneManager::DontDestroyOnLoad(BuildLevelHud(*level));

    BuildPlayerObjects();
    BuildCombatManagers();
    BuildProjectileManagers();
    BuildFeedbackCanvases();
    BuildWeaponManagers();
    BuildSquadManagers();
    BuildTutorialManager();
    GameObject::Create("PushNotificationManager")->AddComponent<PushNotificationManager>();
    GameObject* analytics = GameObject::Create("AnalyticsManager");
    analytics->AddComponent<AnalyticsManager>();
    analytics->AddComponent<LevelAnalytics>();
    BuildDeveloperTools();
    // The screens last: the screen manager takes the canvases made above.
    BuildScreenCanvases();
    // Anything created below this call does not exist yet when it runs, so new canvases belong
    // above it.
    game->FindScreenFitTargets();
}

// The content is only read, never changed, so the same map can be built again each time its scene
// loads.
GameObject* BuildMapScene(const MapSceneContent& map) {
    GameObject* root = GameObject::Create("LevelManagerConnector");
    LevelManagerConnector* connector = root->AddComponent<LevelManagerConnector>();
    // The map's sun, sky and fog hold while its scene is loaded.
    const MapTheme& theme = ThemeForMap(map.name);
    RenderWorld::Get().look = theme.look;
    for (const AuthoredSet& set : map.sets) {
        LevelSetData data;
        data.name = set.name;
        data.index = set.index;
        data.alertAllEnemiesOnceShot = set.alertAllEnemiesOnceShot;
        GameObject* piece = GameObject::Create(set.name, &root->transform);
        data.setPiece = piece;

        // Numbering starts at the set's index, so the same list of props starts from a different
        // variant in another set: set 2 with three props passes 2, 3 and 4, and set 3 starts at 3.
        int variant = set.index;
        for (const AuthoredProp& prop : set.props) {
            BuildProp(prop, &piece->transform, &theme, variant++);
        }
        DressSetPiece(theme, set.index, &piece->transform);

        std::vector<std::pair<const AuthoredPoint*, Transform*>> points;
        for (const AuthoredPoint& p : set.points) points.emplace_back(&p, MakePoint(piece, p));
        // Names are looked up among this set's points only. The first match wins when a name
        // occurs twice, and a name without a point gives null.
        auto find = [&](const std::string& name) -> Transform* {
            for (auto& [authored, made] : points) {
                if (authored->name == name) return made;
            }
            return nullptr;
        };

        for (const AuthoredStage& stage : set.sequence) {
            // Works on a copy of the authored record, whose references are empty, and fills them
            // with objects of this scene.
            LevelSequence s = stage.record;
            s.playerStartPoint = find(stage.playerStartPoint);
            s.playerHidePoint = find(stage.playerHidePoint);
            s.playerShootPoint = find(stage.playerShootPoint);
            for (const std::string& name : stage.squadSpawnPoint) {
                // A name that is not found still adds a null entry, so the spawn points keep the
                // count and order of the authored names.
                s.squadSpawnPoint.push_back(find(name));
            }
            for (const AuthoredEnemy& enemy : stage.enemies) {
                EnemyAndBehaviour e = enemy.record;
                for (const auto& [waypoint, spot] : enemy.combatPositions) {
                    e.combatPositions.push_back(CombatPositions{find(waypoint), find(spot)});
                }
                // A switch id without a registered template still gets a plain object of that
                // name, so the enemy's switch reference is set either way.
                if (!enemy.enemySwitch.empty()) {
                    GameObject* sw = Templates::Has(enemy.enemySwitch)
                                         ? Instantiate(enemy.enemySwitch, &piece->transform)
                                         : GameObject::Create(enemy.enemySwitch, &piece->transform);
                    // The switch and the point are both children of the piece, so the local
                    // position carries over unchanged. Without a point the switch stays where it
                    // was created.
                    if (Transform* at = find(enemy.enemySwitchPoint)) {
                        sw->transform.SetLocalPosition(at->localPosition());
                    }
                    // Out of sight until a stage brings the enemy that runs to it.
                    sw->SetActive(false);
                    e.enemySwitch = sw;
                }
                s.enemies.push_back(std::move(e));
            }
            data.sequence.push_back(std::move(s));
        }
        // The stages hold transforms of scene objects, not pointers into `points`, so they stay
        // valid after that list is gone.
        connector->levelSetData.push_back(std::move(data));
    }
    return root;
}

// The first thing a player sees: the title over the game's own icons, while the game loads.
namespace {
void BuildSplashCanvas() {
    ui::Canvas* canvas = screens::MakeCanvas("SplashCanvas", nullptr, 0);
    Transform* root = canvas->transform;
    screens::MakeFullScreenImage("background", root, Color{0.07f, 0.08f, 0.11f, 1});
    // The band runs across any screen and holds the title and the tagline with a margin.
    screens::MakePanel("stripe", root, {0, 130}, {4000, 380}, -1, Color{0.13f, 0.15f, 0.2f, 1});
    ui::Text* title = screens::MakeLabel("title", root, {0, 205}, {1000, 180}, 150, "HOLDFIRE");
    title->SetBold(true);
    ui::Text* tagline = screens::MakeLabel("tagline", root, {0, 30}, {1000, 70}, 44,
                                           "Hold to fire. Let go to duck.");
    tagline->SetColor(Color{0.98f, 0.76f, 0.2f, 1});
    // Gem, gold, heart and damage: what the game is about, at a glance.
    const int icons[] = {0, 1, 2, 3};
    for (int i = 0; i < 4; ++i) {
        // The offsets centre the row: the icons stand at x = -255, -85, 85 and 255, which leaves
        // gaps of 50 between tiles 120 wide.
        screens::MakePanel("icon" + std::to_string(i), root,
                           {static_cast<float>(i) * 170.0f - 255.0f, -220}, {120, 120}, icons[i]);
    }
    ui::Text* hint = screens::MakeLabel("hint", root, {0, -700}, {1000, 60}, 36,
                                        "Mouse, finger or Space to shoot");
    hint->SetColor(Color{0.7f, 0.74f, 0.82f, 1});
}
}  // namespace

// Only stores the builders. Each one runs later, when its scene is loaded, and reads the content
// through the captured references.
void RegisterGameScenes(const GameContent& content, const GameData& gameData) {
    SceneManager::Register(kSplashScene, "Splash", [](Scene&) {
        SplashSceneManager* splash =
            GameObject::Create("SplashSceneManager")->AddComponent<SplashSceneManager>();
        splash->nextScene = kGameScene;
        splash->delay = kSplashDelay;
        BuildSplashCanvas();
    });
    SceneManager::Register(kGameScene, "Game",
                           [&content, &gameData](Scene&) { BuildGameScene(content, gameData); });
    for (const MapSceneContent& map : content.maps) {
        // `map` refers to the element in `content.maps`, not to a loop copy, so each builder keeps
        // its own map. Adding to or reordering that vector after registration would leave the
        // builders with wrong or dangling references.
        SceneManager::Register(map.buildIndex, map.name, [&map](Scene&) { BuildMapScene(map); });
    }
}

}  // namespace hf::game
