/*
 * Loads small JSON maps against a template registry, builds them into game objects and checks what
 * a stage looks like once it starts. Text goes through LoadTemplateRegistry, then LoadMapScene,
 * which checks prop ids against the registry, and BuildMapScene turns the result into set pieces
 * and stages under a connector. The level manager and the soldier are made before the map, because
 * the connector starts the stage on the first frame. Loading errors gather in a list of strings,
 * which one test compares word for word.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/GameContent.h"
#include "content/GameParts.h"
#include "content/GameScenes.h"
#include "economy/Player.h"
#include "level/LevelManager.h"
#include "level/LevelManagerConnector.h"
#include "level/soldier/PlayerController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace hf::game {
namespace {

constexpr const char* kTemplates = R"({"templates":[{"id":"enemy_rifle","kind":"enemy"},
  {"id":"crate_cover","kind":"prop"},{"id":"wall_concrete","kind":"prop"}]})";
// Stages name their places by the keys in points, so Gate's start becomes the soldier's start
// point at z -4 and hide his cover at z 0. The second set, Back, uses one point for everything; it
// gives the test a set piece that must stay hidden.
constexpr const char* kMap = R"({"buildIndex":2,"name":"Yard","sets":[
 {"name":"Gate","points":{"start":[0,0,-4],"hide":[0,0,0],"shoot":[1.5,0,0.4],"e0":[0,0,12]},
  "props":[{"prop":"crate_cover","position":[0,0,0.8]},
           {"prop":"wall_concrete","position":[0,0,20],"rotation":[0,90,0],"size":[4,3,0.5]}],
  "sequence":[{"playerStartPoint":"start","playerHidePoint":"hide","playerShootPoint":"shoot",
    "squadSpawnPoint":["hide"],"camPos":[0,3,-6],"camRot":[15,0,0],
    "enemies":[{"enemy":"enemy_rifle","combatPositions":[{"waypoint":"e0","shootingSpot":"e0"}]}]}]},
 {"name":"Back","points":{"p":[0,0,0]},
  "sequence":[{"playerStartPoint":"p","playerHidePoint":"p","playerShootPoint":"p",
    "squadSpawnPoint":["p"],"camPos":[0,3,-6],"camRot":[15,0,0],
    "enemies":[{"enemy":"enemy_rifle","combatPositions":[{"waypoint":"p","shootingSpot":"p"}]}]}]}]})";

// Looks through the direct children only and returns the first with that name, or nullptr, so
// callers assert the result before using it.
Transform* Child(GameObject* parent, std::string_view name) {
    for (Transform* c : parent->transform.children()) {
        if (c->gameObject->name == name) return c;
    }
    return nullptr;
}

TEST(LevelSetup, TheMapBuildsItsSetPiecesAndTheSoldierRunsFromTheStartPointIntoCover) {
    std::vector<std::string> problems;
    TemplateRegistry templates;
    ASSERT_TRUE(LoadTemplateRegistry(kTemplates, "templates.json", templates, problems));
    MapSceneContent map;
    ASSERT_TRUE(LoadMapScene(kMap, "scenes/yard.json", templates, map, problems)) << problems[0];

    Engine engine;
    Player* wallet = GameObject::Create("Player")->AddComponent<Player>();
    (void)wallet;
    LevelManager* level = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    level->levelProgress = {{"One", 0, 2, 0, {1, 1}, 10}};
    BuildPlayerObjects();
    PlayerController* soldier = PlayerController::instance;
    ASSERT_NE(soldier, nullptr);

    GameObject* root = BuildMapScene(map);
    LevelManagerConnector* connector = root->GetComponent<LevelManagerConnector>();
    ASSERT_EQ(connector->levelSetData.size(), 2u);
    GameObject* gate = connector->levelSetData[0].setPiece;

    // Cover stands in front of the hide point at its own size; the wall takes the map's size.
    Transform* crate = Child(gate, "crate_cover");
    ASSERT_NE(crate, nullptr);
    EXPECT_FLOAT_EQ(crate->localPosition().z, 0.8f);
    BoxCollider* crateBox = crate->gameObject->GetComponent<BoxCollider>();
    ASSERT_NE(crateBox, nullptr);
    EXPECT_GT(crateBox->size.y, 1.0f);  // tall enough to hide a crouching soldier
    Transform* wall = Child(gate, "wall_concrete");
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->gameObject->GetComponent<BoxCollider>()->size, Vec3(4, 3, 0.5f));

    engine.RunFrames(1);  // the connector starts the saved stage
    EXPECT_EQ(level->connector, connector);
    EXPECT_TRUE(gate->activeSelf());
    EXPECT_FALSE(connector->levelSetData[1].setPiece->activeSelf());
    const LevelSequence& stage = connector->levelSetData[0].sequence[0];
    // The level keeps a pointer to the stage inside the connector's own data, not a copy, so
    // reallocating levelSetData or its sequence while a stage runs would leave it dangling.
    EXPECT_EQ(level->currentLevelData, &stage);
    EXPECT_EQ(soldier->assignedHidePoint, stage.playerHidePoint);
    EXPECT_EQ(soldier->assignedShootPoint, stage.playerShootPoint);
    EXPECT_LT(soldier->transform->position().z, -2.0f);  // still near the start point

    // He has 4 units to cover from z -4 to z 0; two seconds are enough to arrive, and he must not
    // have lost health on the way.
    engine.RunFor(2.0);
    EXPECT_NEAR(soldier->transform->position().z, 0.0f, 0.05f);
    EXPECT_EQ(soldier->Health(), soldier->MaxHealth());
}

TEST(LevelSetup, BadPropsAreReportedWithTheirPath) {
    std::vector<std::string> problems;
    TemplateRegistry templates;
    ASSERT_TRUE(LoadTemplateRegistry(kTemplates, "templates.json", templates, problems));
    std::string bad = kMap;
    // Both edits swap text of a fixed length: 20 characters for the crate's prop entry and 9 for
    // the wall's size. If the spacing in kMap changes, find misses and replace throws.
    bad.replace(bad.find("\"prop\":\"crate_cover\""), 20, "\"prop\":\"enemy_rifle\"");
    bad.replace(bad.find("[4,3,0.5]"), 9, "[4,-3,0.5]");
    MapSceneContent map;
    EXPECT_FALSE(LoadMapScene(bad, "scenes/yard.json", templates, map, problems));
    // One load reports both mistakes, in map order, so the loader goes on after the first. The
    // numbers in a path are positions from 0: props/1 is the wall.
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "scenes/yard.json: /sets/0/props/0/prop: template \"enemy_rifle\" is "
                            "a enemy, not a prop",
                            "scenes/yard.json: /sets/0/props/1/size: a size cannot be negative"}));
}

}  // namespace
}  // namespace hf::game

namespace hf::game {
namespace {

// An alarm plate is up only in the stage whose enemy runs to it, and stands on its own point.
TEST(LevelSetup, AnAlarmPlateStandsOnlyInTheStageOfItsRunner) {
    // The two stages share their points and differ in the enemy alone: the second stage's enemy
    // has the BellBoy behaviour, a switch, and the point alarm at 6, 0, 6 where the plate belongs.
    constexpr const char* kTwoStages = R"({"buildIndex":2,"name":"Yard","sets":[
 {"name":"Gate","points":{"start":[0,0,-4],"hide":[0,0,0],"shoot":[1.5,0,0.4],"e0":[0,0,12],
    "alarm":[6,0,6]},
  "sequence":[
   {"playerStartPoint":"start","playerHidePoint":"hide","playerShootPoint":"shoot",
    "squadSpawnPoint":["hide"],"camPos":[0,3,-6],"camRot":[15,0,0],
    "enemies":[{"enemy":"enemy_rifle","combatPositions":[{"waypoint":"e0","shootingSpot":"e0"}]}]},
   {"playerStartPoint":"start","playerHidePoint":"hide","playerShootPoint":"shoot",
    "squadSpawnPoint":["hide"],"camPos":[0,3,-6],"camRot":[15,0,0],
    "enemies":[{"enemy":"enemy_rifle","spawnBehaviour":"BellBoy",
      "combatPositions":[{"waypoint":"e0","shootingSpot":"e0"}],
      "enemySwitch":"switch_alarm","enemySwitchPoint":"alarm"}]}]}]})";
    std::vector<std::string> problems;
    TemplateRegistry templates;
    ASSERT_TRUE(LoadTemplateRegistry(
        R"({"templates":[{"id":"enemy_rifle","kind":"enemy"},{"id":"switch_alarm","kind":"switch"}]})",
        "templates.json", templates, problems));
    MapSceneContent map;
    ASSERT_TRUE(LoadMapScene(kTwoStages, "scenes/yard.json", templates, map, problems))
        << problems[0];

    Engine engine;
    GameObject::Create("Player")->AddComponent<Player>();
    LevelManager* level = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    level->levelProgress = {{"One", 0, 2, 0, {1, 1}, 10}};
    BuildPlayerObjects();
    GameObject* root = BuildMapScene(map);
    auto* connector = root->GetComponent<LevelManagerConnector>();
    GameObject* plate = connector->levelSetData[0].sequence[1].enemies[0].enemySwitch;
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->transform.position(), Vec3(6, 0, 6));
    // activeSelf reads the plate's own flag, so a hidden parent cannot make this pass. Once a
    // stage has started, activeInHierarchy is used, which needs the parents to be up as well.
    EXPECT_FALSE(plate->activeSelf()) << "hidden until a stage brings its runner";

    engine.RunFrames(1);  // the first stage: no runner
    EXPECT_FALSE(plate->activeInHierarchy());
    // Set 0, stage 1. The plate is up as soon as the call returns, with no frame in between.
    level->DoLevelSequence(0, 1);
    EXPECT_TRUE(plate->activeInHierarchy());
    level->DoLevelSequence(0, 0);  // a replay from the first stage puts it away again
    EXPECT_FALSE(plate->activeInHierarchy());
}

}  // namespace
}  // namespace hf::game
