/*
 * Feeds JSON texts to the content loaders and compares the problem lines they report, then loads
 * the shipped assets and builds scene objects from a loaded map. One valid scene text is the base
 * for the bad scene cases: each swaps a piece of it, so the reported problem comes from that
 * change. Scenes are checked against a template registry, and level lists against loaded maps, so
 * the tests load them in that order. On bad input a loader returns false and adds lines to a list
 * of problems, which the tests compare word for word where the wording is the game's own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ParamName.h"
#include "content/GameContent.h"
#include "content/GameScenes.h"
#include "content/squad/SquadContent.h"
#include "level/LevelManagerConnector.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace hf::game {
namespace {

// One template of each kind the scene cases need. The spark is a known id of the wrong kind for a
// switch, while ghost is not listed here, which keeps the two errors apart.
constexpr const char* kTemplates =
    R"({"templates":[{"id":"grunt","kind":"enemy"},{"id":"alarm","kind":"switch"},
        {"id":"spark","kind":"effect"}]})";

// A valid scene; each case below replaces one piece of text to damage it.
constexpr const char* kScene = R"({"buildIndex":2,"name":"Yard","sets":[{"name":"Gate",
  "points":{"start":[0,0,-4],"hide":[0,0,0],"shoot":[1,0,0],"squad":[-1,0,0],"e0":[0,0,12]},
  "sequence":[{"playerStartPoint":"start","playerHidePoint":"hide","playerShootPoint":"shoot",
    "squadSpawnPoint":["squad"],"camPos":[0,3,-6],"camRot":[15,0,0],"enemyDamage":5,
    "enemies":[{"enemy":"grunt","nextPhaseEnemyHealthReq":0.5,"spawnBehaviour":"Patrol",
      "combatPositions":[{"waypoint":"e0","shootingSpot":"e0"}],"enemySwitch":null}]}]}]})";

// Changes the first match only. If the piece is not found, the check fails and the text comes back
// whole, so a case that no longer fits the scene text is reported instead of quietly loading a
// valid scene.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TemplateRegistry Registry() {
    TemplateRegistry r;
    std::vector<std::string> problems;
    EXPECT_TRUE(LoadTemplateRegistry(kTemplates, "templates.json", r, problems));
    return r;
}

TEST(MapSceneContent, TheFixtureIsValidAndKeepsItsValues) {
    MapSceneContent map;
    std::vector<std::string> problems;
    ASSERT_TRUE(LoadMapScene(kScene, "scenes/yard.json", Registry(), map, problems));
    EXPECT_TRUE(problems.empty());
    ASSERT_EQ(map.sets.size(), 1u);
    const AuthoredStage& stage = map.sets[0].sequence[0];
    EXPECT_EQ(stage.record.enemyDamage, 5);
    EXPECT_EQ(stage.record.camRot, Vec3(15, 0, 0));
    EXPECT_FLOAT_EQ(stage.record.camSpeed, 0.2f);  // default kept
    EXPECT_EQ(stage.enemies[0].record.spawnBehaviour, SpawnBehaviour::Patrol);
    EXPECT_FLOAT_EQ(stage.enemies[0].record.nextPhaseEnemyHealthReq, 0.5f);
    // The scene text leaves this key out, so 1 is the default.
    EXPECT_EQ(stage.enemies[0].record.enemyShotsTillReload, 1);
}

// One way to damage the scene. The from text must occur in it, and an empty to removes that piece.
struct BadCase {
    const char* from;
    const char* to;
    const char* problem;  // the whole expected line
};

class MapSceneProblems : public ::testing::TestWithParam<BadCase> {};

TEST_P(MapSceneProblems, NameTheFileThePathAndTheReason) {
    const BadCase& c = GetParam();
    MapSceneContent map;
    // Set beforehand to show that a failed load leaves the caller's map as it was.
    map.name = "untouched";
    std::vector<std::string> problems;
    EXPECT_FALSE(
        LoadMapScene(Replace(kScene, c.from, c.to), "scenes/yard.json", Registry(), map, problems));
    EXPECT_EQ(map.name, "untouched");
    ASSERT_FALSE(problems.empty());
    // One change may upset more than one rule, so only the first line is compared. Misspelling
    // enemyDamage, for example, also leaves the real key out.
    EXPECT_EQ(problems[0], c.problem);
}

// Each row keeps the JSON well formed, so the failure comes from the content rules and not from
// the parser. The removed playerHidePoint takes its comma with it, and the empty enemies list
// hands the old elements to a new key x so the brackets still match.
INSTANTIATE_TEST_SUITE_P(
    Cases, MapSceneProblems,
    ::testing::Values(
        BadCase{"\"enemyDamage\":5", "\"enemyDamage\":\"5\"",
                "scenes/yard.json: /sets/0/sequence/0/enemyDamage: expected a whole number, found "
                "string"},
        BadCase{"\"enemy\":\"grunt\"", "\"enemy\":\"ghost\"",
                "scenes/yard.json: /sets/0/sequence/0/enemies/0/enemy: unknown template "
                "\"ghost\""},
        BadCase{"\"enemySwitch\":null", "\"enemySwitch\":\"spark\"",
                "scenes/yard.json: /sets/0/sequence/0/enemies/0/enemySwitch: template \"spark\" "
                "is a effect, not a switch"},
        BadCase{"\"waypoint\":\"e0\"", "\"waypoint\":\"e9\"",
                "scenes/yard.json: /sets/0/sequence/0/enemies/0/combatPositions/0/waypoint: "
                "unknown point \"e9\""},
        BadCase{"\"playerHidePoint\":\"hide\",", "",
                "scenes/yard.json: /sets/0/sequence/0/playerHidePoint: missing"},
        BadCase{"\"squadSpawnPoint\":[\"squad\"]", "\"squadSpawnPoint\":[\"roof\"]",
                "scenes/yard.json: /sets/0/sequence/0/squadSpawnPoint/0: unknown point \"roof\""},
        BadCase{"\"nextPhaseEnemyHealthReq\":0.5", "\"nextPhaseEnemyHealthReq\":1.5",
                "scenes/yard.json: /sets/0/sequence/0/enemies/0/nextPhaseEnemyHealthReq: 1.5 is "
                "out of range (from 0 to 1)"},
        BadCase{"\"spawnBehaviour\":\"Patrol\"", "\"spawnBehaviour\":\"Dance\"",
                "scenes/yard.json: /sets/0/sequence/0/enemies/0/spawnBehaviour: unknown value "
                "\"Dance\" (one of OnSpot, Patrol, GoTo, RunAndGun, RunAndGunAndDuck, BellBoy)"},
        BadCase{"\"spawnBehaviour\":\"Patrol\"", "\"spawnBehaviour\":7",
                "scenes/yard.json: /sets/0/sequence/0/enemies/0/spawnBehaviour: 7 is out of "
                "range (from 0 to 6)"},
        BadCase{"\"camRot\":[15,0,0]", "\"camRot\":[15,0]",
                "scenes/yard.json: /sets/0/sequence/0/camRot: expected an array of 3 numbers, "
                "found array"},
        BadCase{"\"enemyDamage\":5", "\"enemyDamge\":5",
                "scenes/yard.json: /sets/0/sequence/0/enemyDamge: unknown key"},
        BadCase{"\"buildIndex\":2", "\"buildIndex\":1",
                "scenes/yard.json: /buildIndex: 1 is out of range (at least 2)"},
        BadCase{"\"shoot\":[1,0,0]", "\"shoot\":\"here\"",
                "scenes/yard.json: /sets/0/points/shoot: expected an array of 3 numbers, found "
                "string"},
        BadCase{"\"enemies\":[{", "\"enemies\":[], \"x\":[{",
                "scenes/yard.json: /sets/0/sequence/0/enemies: needs at least 1 element"},
        // Level flow plays a set by its place, the call buttons find it by its index.
        BadCase{"{\"name\":\"Gate\",", "{\"name\":\"Gate\",\"index\":3,",
                "scenes/yard.json: /sets/0/index: set index 3 must equal its place 0 in the "
                "list"}),
    [](const auto& info) {
        const BadCase& c = info.param;
        // Cases are named after the new text, because some rows damage the same key and the old
        // text would give the same name twice. An empty replacement has nothing to name it by, so
        // the removed text is used.
        return *c.to ? test::ParamName(c.to) : "removed_" + test::ParamName(c.from);
    });

TEST(MapSceneContent, BrokenJsonNamesTheFile) {
    MapSceneContent map;
    std::vector<std::string> problems;
    EXPECT_FALSE(LoadMapScene("{\"sets\": [", "scenes/yard.json", Registry(), map, problems));
    ASSERT_EQ(problems.size(), 1u);
    // Only the file prefix is fixed here, not the parser's wording. Searching back from position 0
    // can match nowhere but at the start.
    EXPECT_EQ(problems[0].rfind("scenes/yard.json: ", 0), 0u) << problems[0];
}

TEST(LevelLists, ReferencesToScenesAndSetsAreChecked) {
    std::vector<std::string> problems;
    MapSceneContent map;
    // The loaded scene has build index 2 and one set, so mapIndex 2 with setIndex 0 is the one
    // valid reference in the cases below.
    ASSERT_TRUE(LoadMapScene(kScene, "scenes/yard.json", Registry(), map, problems));
    const std::vector<MapSceneContent> maps{map};
    struct Case {
        const char* levels;
        const char* problem;
    };
    // Each text breaks one rule and keeps the rest valid. In the third, challenge levels count
    // from 0, so a list with one entry ends at 0 and an index of 1 lies past it.
    const Case cases[] = {
        {R"({"levelProgress":[{"name":"A","mapIndex":3,"setIndex":0,"reward":1}],
            "endGameLevelEnemyBaseHealthMultiplier":1.2,
            "endGameLevelProgress":[{"name":"C","mapIndex":2,"setIndex":0,"reward":1}]})",
         "levels.json: /levelProgress/0/mapIndex: no map scene has build index 3"},
        {R"({"levelProgress":[{"name":"A","mapIndex":2,"setIndex":1,"reward":1}],
            "endGameLevelEnemyBaseHealthMultiplier":1.2,
            "endGameLevelProgress":[{"name":"C","mapIndex":2,"setIndex":0,"reward":1}]})",
         "levels.json: /levelProgress/0/setIndex: map scene scenes/yard.json has 1 sets, no set 1"},
        {R"({"levelProgress":[{"name":"A","mapIndex":2,"setIndex":0,"reward":1}],
            "endGameLevelEnemyBaseHealthMultiplier":1.2,
            "endGameLevelProgress":[{"name":"C","index":1,"mapIndex":2,"setIndex":0,"reward":1}]})",
         "levels.json: /endGameLevelProgress/0/index: the endgame starts at challenge level 1, "
         "past the last of 1"},
        {R"({"levelProgress":[{"name":"A","mapIndex":2,"setIndex":0,"reward":-1}],
            "endGameLevelEnemyBaseHealthMultiplier":1.2,
            "endGameLevelProgress":[{"name":"C","mapIndex":2,"setIndex":0,"reward":1}]})",
         "levels.json: /levelProgress/0/reward: -1 is out of range (at least 0)"},
        {R"({"levelProgress":[],"endGameLevelEnemyBaseHealthMultiplier":1.2,
            "endGameLevelProgress":[{"name":"C","mapIndex":2,"setIndex":0,"reward":1}]})",
         "levels.json: /levelProgress: needs at least 1 element"},
    };
    for (const Case& c : cases) {
        LevelListContent out;
        // The list is shared by the cases; without clearing, problems[0] could still be the line
        // of an earlier case.
        problems.clear();
        EXPECT_FALSE(LoadLevelLists(c.levels, "levels.json", maps, out, problems)) << c.problem;
        ASSERT_FALSE(problems.empty()) << c.problem;
        EXPECT_EQ(problems[0], c.problem);
    }
}

TEST(TemplateRegistry, UnknownKindsAndDuplicatesAreReported) {
    TemplateRegistry r;
    std::vector<std::string> problems;
    // Both problems are expected from one load, so the loader must go on after the first. The
    // duplicate is reported at the second "a", index 1, and not at the entry that came before it.
    EXPECT_FALSE(LoadTemplateRegistry(
        R"({"templates":[{"id":"a","kind":"enemy"},{"id":"a","kind":"enemy"},{"id":"b","kind":"tree"}]})",
        "templates.json", r, problems));
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "templates.json: /templates/1/id: duplicate template id \"a\"",
                            "templates.json: /templates/2/kind: unknown kind \"tree\""}));
}

// The shipped campaign: valid, and as large as the game promises.
TEST(ShippedContent, LoadsWithoutProblemsAndHoldsTheCampaign) {
    GameContent content;
    std::vector<std::string> problems;
    EXPECT_TRUE(content.Load(HOLDFIRE_ASSETS_DIR, problems));
    for (const std::string& p : problems) ADD_FAILURE() << p;
    EXPECT_GE(content.levels.levelProgress.size(), 30u);
    EXPECT_GE(content.levels.endGameLevelProgress.size(), 6u);
    EXPECT_GE(content.maps.size(), 3u);
    for (const MapSceneContent& m : content.maps) {
        EXPECT_GE(m.sets.size(), 2u) << m.file;
        for (const AuthoredSet& s : m.sets) {
            EXPECT_GE(s.sequence.size(), 1u) << m.file << " " << s.name;
            EXPECT_LE(s.sequence.size(), 5u) << m.file << " " << s.name;
        }
    }
    // Starting at 0 makes the first level pay something, and each later reward must be strictly
    // greater: 10 followed by 10 fails.
    float lastReward = 0;
    for (const auto& level : content.levels.levelProgress) {
        EXPECT_GT(level.reward, lastReward) << level.name;
        lastReward = level.reward;
    }
    const auto& first = content.levels.levelProgress.front();
    // Levels name a map by build index, not by its place in the list, so it has to be looked up.
    const MapSceneContent* map = content.FindMap(first.mapIndex);
    ASSERT_NE(map, nullptr);
    const auto& enemy = map->sets[static_cast<std::size_t>(first.setIndex)].sequence[0].enemies[0];
    // The guided tutorial of the first level starts once an enemy's bar shows less than this
    // share: high enough that a first-level enemy reaches it before the starter gun kills it.
    EXPECT_FLOAT_EQ(enemy.record.nextPhaseEnemyHealthReq, 0.8f);
    EXPECT_GT(first.multiplier.x, 1.0f) << "the first level's enemies must outlast one shot";
}

TEST(MapSceneBuilder, MakesPointsUnderTheSetPieceAndFillsTheReferences) {
    MapSceneContent map;
    std::vector<std::string> problems;
    ASSERT_TRUE(LoadMapScene(kScene, "scenes/yard.json", Registry(), map, problems));
    // Must exist before BuildMapScene creates objects, and it stays alive until the end of the
    // test because the checks read those objects.
    Engine engine;
    GameObject* root = BuildMapScene(map);
    auto* connector = root->GetComponent<LevelManagerConnector>();
    ASSERT_NE(connector, nullptr);
    ASSERT_EQ(connector->levelSetData.size(), 1u);
    const LevelSetData& set = connector->levelSetData[0];
    ASSERT_NE(set.setPiece, nullptr);
    const LevelSequence& stage = set.sequence[0];
    ASSERT_NE(stage.playerHidePoint, nullptr);
    EXPECT_EQ(stage.playerHidePoint->gameObject->name, "hide");
    // Compared as a local position, because points are authored relative to the set piece they
    // hang under; moving the piece carries them along.
    EXPECT_EQ(stage.playerStartPoint->localPosition(), Vec3(0, 0, -4));
    EXPECT_EQ(stage.playerStartPoint->parent(), &set.setPiece->transform);
    ASSERT_EQ(stage.enemies[0].combatPositions.size(), 1u);
    EXPECT_EQ(stage.enemies[0].combatPositions[0].waypoint->localPosition(), Vec3(0, 0, 12));
    ASSERT_EQ(stage.squadSpawnPoint.size(), 1u);
    EXPECT_EQ(stage.squadSpawnPoint[0]->gameObject->name, "squad");
}

}  // namespace
}  // namespace hf::game

namespace hf::game {
namespace {

TEST(SquadContent, EachCharactersAbilityMustBeTheOneItsCardDescribes) {
    std::vector<SquadCharacterDef> characters(3);
    characters[0].abilityType = AbilityType::Main;
    characters[1].abilityType = AbilityType::Spray;
    characters[2].abilityType = AbilityType::LaserBeam;
    std::vector<std::string> problems;
    // The list in the middle gives, in character order, the number of the ability each card
    // describes: 3 stands for Spray, so this one agrees.
    CheckSquadAbilities(characters, {0, 3, 2}, "squad.json", problems);
    EXPECT_TRUE(problems.empty());
    // With 1 in the second place the card describes Grenade while the character has Spray, so only
    // character 1 is reported. The problems were still empty after the first call, so they need no
    // clearing.
    CheckSquadAbilities(characters, {0, 1, 2}, "squad.json", problems);
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "squad.json: /characters/1/abilityType: \"Spray\", but character card "
                            "1 describes \"Grenade\""}));
}

}  // namespace
}  // namespace hf::game
