// Checks that look across files: an enemy record's animation indices against its template's
// triggers, alarm plates against the hide points, and each stage's camera against what it must
// show. A small valid scene is damaged one piece at a time; the shipped content passes them all.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "content/checks/ContentChecks.h"
#include "content/enemies/EnemyContent.h"
#include "level/soldier/GameCamera.h"
#include "platform/anim/AnimatorController.h"

namespace hf::game {
namespace {

constexpr const char* kTemplates =
    R"({"templates":[{"id":"grunt","kind":"enemy"},{"id":"alarm","kind":"switch"}]})";

// The soldier hides at the origin, the grunt appears 14 m ahead, the alarm plate is off to the
// right where the runner goes; the camera stands a few metres behind the soldier's shoulder.
constexpr const char* kScene = R"({"buildIndex":2,"name":"Yard","sets":[{"name":"Gate",
  "points":{"start":[0,0,-4],"hide":[0,0,0],"shoot":[1,0,0],"squad":[-1,0,0],"e0":[-2,0,14],
    "plate":[6,0,6]},
  "sequence":[{"playerStartPoint":"start","playerHidePoint":"hide","playerShootPoint":"shoot",
    "squadSpawnPoint":["squad"],"camPos":[1.8,3.2,-8.4],"camRot":[12,-6,0],"enemyDamage":5,
    "enemies":[{"enemy":"grunt","idleIndex":1,"alertIndex":0,
      "combatPositions":[{"waypoint":"e0","shootingSpot":"e0"}],
      "enemySwitch":"alarm","enemySwitchPoint":"plate"}]}]}]})";

constexpr const char* kController = R"({"parameters":[{"name":"IDLE","type":"trigger"},
  {"name":"IDLE_LOOK","type":"trigger"},{"name":"AIM","type":"trigger"},
  {"name":"Speed","type":"float"}],
  "layers":[{"name":"Base","states":[{"name":"Idle"}]}]})";

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

GameContent Content(const std::string& scene) {
    TemplateRegistry registry;
    std::vector<std::string> problems;
    EXPECT_TRUE(LoadTemplateRegistry(kTemplates, "templates.json", registry, problems));
    GameContent content;
    MapSceneContent map;
    EXPECT_TRUE(LoadMapScene(scene, "scenes/yard.json", registry, map, problems));
    EXPECT_TRUE(problems.empty()) << problems.front();
    content.maps.push_back(std::move(map));
    return content;
}

EnemyContent Grunt(std::vector<std::string> idle = {"IDLE", "IDLE_LOOK"}) {
    EnemyContent enemies;
    EnemyLook look;
    look.id = "grunt";
    look.idleAnimTrigger = std::move(idle);
    look.alertAnimTrigger = {"AIM"};
    enemies.enemies.push_back(look);
    return enemies;
}

std::vector<std::string> AllChecks(const GameContent& content, const EnemyContent& enemies) {
    std::vector<std::string> errors;
    const AnimatorControllerPtr controller =
        AnimatorController::Parse(kController, "humanoid_controller.json", errors);
    EXPECT_NE(controller, nullptr) << (errors.empty() ? "" : errors.front());
    std::vector<std::string> problems;
    CheckEnemyAnimations(content, enemies, controller.get(), "humanoid_controller.json", problems);
    CheckSwitchPlates(content, problems);
    CheckCameraFraming(content, problems);
    CheckEnemySize(content, problems);
    return problems;
}

TEST(CrossFileChecks, TheFixturePassesEveryCheck) {
    const std::vector<std::string> problems = AllChecks(Content(kScene), Grunt());
    for (const std::string& p : problems) ADD_FAILURE() << p;
}

struct BadScene {
    const char* name;
    const char* from;
    const char* to;
    const char* problem;  // the whole expected line
};

class CrossFileProblems : public ::testing::TestWithParam<BadScene> {};

TEST_P(CrossFileProblems, NameTheFileThePathAndTheReason) {
    const BadScene& c = GetParam();
    const std::vector<std::string> problems =
        AllChecks(Content(Replace(kScene, c.from, c.to)), Grunt());
    ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "none" : problems.back());
    EXPECT_EQ(problems[0], c.problem);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CrossFileProblems,
    ::testing::Values(
        BadScene{"IdlePastTheList", "\"idleIndex\":1", "\"idleIndex\":2",
                 "scenes/yard.json: /sets/0/sequence/0/enemies/0/idleIndex: 2 is out of range: "
                 "template \"grunt\" has 2 idle triggers (IDLE, IDLE_LOOK)"},
        BadScene{"AlertPastTheList", "\"alertIndex\":0", "\"alertIndex\":1",
                 "scenes/yard.json: /sets/0/sequence/0/enemies/0/alertIndex: 1 is out of range: "
                 "template \"grunt\" has 1 alert trigger (AIM)"},
        BadScene{"PlateAtTheHidePoint", "\"plate\":[6,0,6]", "\"plate\":[0.5,0,0.8]",
                 "scenes/yard.json: /sets/0/sequence/0/enemies/0/enemySwitchPoint: the switch "
                 "plate at \"plate\" lies at the hide point \"hide\" (0.94 m away, needs 2.00)"},
        BadScene{"PlateWithoutAPoint", ",\"enemySwitchPoint\":\"plate\"", "",
                 "scenes/yard.json: /sets/0/sequence/0/enemies/0/enemySwitch: a switch needs an "
                 "enemySwitchPoint (without one it lies at the set piece's origin)"},
        // A camera moved ahead of the cover, as later stages had it: the soldier is behind it.
        BadScene{"CameraAheadOfTheSoldier", "\"camPos\":[1.8,3.2,-8.4]", "\"camPos\":[1.4,2.4,1.5]",
                 "scenes/yard.json: /sets/0/sequence/0/camPos: the soldier's feet is out of frame "
                 "on a slim screen, behind the camera (must be within ±0.92)"},
        BadScene{"CameraTooClose", "\"camPos\":[1.8,3.2,-8.4]", "\"camPos\":[1.4,2.4,-1.5]",
                 "scenes/yard.json: /sets/0/sequence/0/camPos: the soldier's feet is out of frame "
                 "on a slim screen, at (-4.21, -3.00) of the picture (must be within ±0.92)"},
        BadScene{"EnemyOffToTheSide", "\"e0\":[-2,0,14]", "\"e0\":[-9,0,14]",
                 "scenes/yard.json: /sets/0/sequence/0/camPos: the first enemy's feet is out of "
                 "frame on a slim screen, at (-2.53, 0.25) of the picture (must be within "
                 "±0.92)"},
        // Across the whole yard the grunt is a few pixels tall on a small phone.
        BadScene{
            "EnemyTooFarToRead", "\"e0\":[-2,0,14]", "\"e0\":[-2,0,30]",
            "scenes/yard.json: /sets/0/sequence/0/camPos: the first enemy stands 7.78 % of the "
            "screen's height where it appears (needs at least 10.00 %): bring the camera "
            "closer or the enemy nearer"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CrossFileChecks, ATemplateTriggerTheAnimatorLacksIsNamed) {
    std::vector<std::string> problems = AllChecks(Content(kScene), Grunt({"IDLE", "IDLE_SIT"}));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0],
              "enemies.json: /enemies/0/idleAnimTrigger/1: no trigger \"IDLE_SIT\" in "
              "humanoid_controller.json");
}

// A 1.8 m enemy 10 m straight ahead of a level camera stands 1.8 / (2 × 10 × tan(fov / 2)) of
// the screen's height; behind the camera it does not show at all.
TEST(CrossFileChecks, AnEnemysHeightOnScreenFollowsItsDistance) {
    GameContent content = Content(kScene);
    AuthoredSet& set = content.maps[0].sets[0];
    AuthoredStage& stage = set.sequence[0];
    stage.record.camPos = {0, 1, 0};
    stage.record.camRot = {0, 0, 0};
    struct Case {
        float z, height;
    };
    const float t = std::tan(kGameCameraFov * 0.5f * kDeg2Rad);
    for (const Case c : {Case{10, 1.8f / (20 * t)}, Case{20, 1.8f / (40 * t)}, Case{-5, 0}}) {
        for (AuthoredPoint& p : set.points) {
            if (p.name == "e0") p.position = {0, 0, c.z};
        }
        EXPECT_NEAR(FirstEnemyHeightOnScreen(set, stage), c.height, 1e-4f) << c.z;
    }
    stage.enemies.clear();
    EXPECT_EQ(FirstEnemyHeightOnScreen(set, stage), -1);
}

// The desktop window's closer view must not cut off what the phone frames: a soldier low in a
// phone's picture is named on the wide screen, and an enemy there stands larger.
TEST(CrossFileChecks, EveryJudgedScreenIsLookedThroughWithItsOwnView) {
    GameContent content = Content(kScene);
    AuthoredSet& set = content.maps[0].sets[0];
    AuthoredStage& stage = set.sequence[0];
    stage.record.camRot = {0, 0, 0};
    // The soldier's feet at 80 % of the way down a phone's picture, 10 m ahead.
    const float t = std::tan(kGameCameraFov * 0.5f * kDeg2Rad);
    stage.record.camPos = {0, 0.1f + 0.8f * 10 * t, -10};
    for (AuthoredPoint& p : set.points) {
        if (p.name == "e0") p.position = {0, 0, 14};
    }
    std::vector<std::string> problems;
    CheckCameraFraming(content, problems);
    CheckEnemySize(content, problems);
    ASSERT_EQ(problems.size(), 1u);
    char low[16];
    std::snprintf(low, sizeof low, "%.2f", static_cast<double>(-0.8f * kWideZoom));
    EXPECT_EQ(problems[0],
              "scenes/yard.json: /sets/0/sequence/0/camPos: the soldier's feet is out of frame on "
              "a 1920 × 1080 screen, at (0.00, " +
                  std::string(low) + ") of the picture (must be within ±0.92)");
    const float phone = FirstEnemyHeightOnScreen(set, stage);
    EXPECT_NEAR(FirstEnemyHeightOnScreen(set, stage, 16.0f / 9), phone * kWideZoom, 1e-4f);
    EXPECT_NEAR(FirstEnemyHeightOnScreen(set, stage, 1080.0f / 2340), phone, 1e-6f);
}

// A point straight ahead sits in the middle of the picture; one on the edge of the view sits on
// its border; the slim screen's narrow width shows in x only.
TEST(CrossFileChecks, ProjectionThroughAPoseMatchesTheCameraModel) {
    const Vec3 centre = ProjectThroughPose({0, 0, 0}, {0, 0, 0}, {0, 0, 10}, 60, 0.5f);
    EXPECT_NEAR(centre.x, 0, 1e-6f);
    EXPECT_NEAR(centre.y, 0, 1e-6f);
    EXPECT_NEAR(centre.z, 10, 1e-5f);
    const float half = std::tan(30 * kDeg2Rad) * 10;
    EXPECT_NEAR(ProjectThroughPose({0, 0, 0}, {0, 0, 0}, {0, half, 10}, 60, 0.5f).y, 1, 1e-5f);
    EXPECT_NEAR(ProjectThroughPose({0, 0, 0}, {0, 0, 0}, {half * 0.5f, 0, 10}, 60, 0.5f).x, 1,
                1e-5f);
    // Turned 90 degrees to the right (+y), the camera sees +x straight ahead.
    const Vec3 turned = ProjectThroughPose({0, 0, 0}, {0, 90, 0}, {10, 0, 0}, 60, 0.5f);
    EXPECT_NEAR(turned.x, 0, 1e-5f);
    EXPECT_NEAR(turned.z, 10, 1e-4f);
}

TEST(ShippedContent, PassesTheCrossFileChecks) {
    GameContent content;
    std::vector<std::string> problems;
    ASSERT_TRUE(content.Load(HOLDFIRE_ASSETS_DIR, problems)) << problems.front();
    EnemyContent enemies;
    const std::optional<std::string> text =
        ReadAssetText(std::string(HOLDFIRE_ASSETS_DIR) + "/enemies.json");
    ASSERT_TRUE(text.has_value());
    ASSERT_TRUE(LoadEnemyContent(*text, "enemies.json", enemies, problems));
    std::vector<std::string> errors;
    const AnimatorControllerPtr humanoid = AnimatorController::Load(
        std::string(HOLDFIRE_ASSETS_DIR) + "/anim", "humanoid_controller.json", errors);
    ASSERT_NE(humanoid, nullptr) << errors.front();
    CheckEnemyAnimations(content, enemies, humanoid.get(), "humanoid_controller.json", problems);
    CheckSwitchPlates(content, problems);
    CheckCameraFraming(content, problems);
    CheckEnemySize(content, problems);
    for (const std::string& p : problems) ADD_FAILURE() << p;
    // The scenes use the variants: some enemy stands in a second idle pose, some aims the
    // second way.
    bool secondIdle = false, secondAlert = false;
    for (const MapSceneContent& m : content.maps)
        for (const AuthoredSet& s : m.sets)
            for (const AuthoredStage& q : s.sequence)
                for (const AuthoredEnemy& e : q.enemies) {
                    secondIdle = secondIdle || e.record.idleIndex > 0;
                    secondAlert = secondAlert || e.record.alertIndex > 0;
                }
    EXPECT_TRUE(secondIdle);
    EXPECT_TRUE(secondAlert);
}

}  // namespace
}  // namespace hf::game
