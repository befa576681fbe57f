#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/GameContent.h"
#include "content/GameScenes.h"
#include "economy/Player.h"
#include "level/LevelManager.h"
#include "level/LevelManagerConnector.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace hf::game {
namespace {

// Chest height of a standing enemy and of the soldier's gun as he leans out.
constexpr float kChest = 1.3f;
// The last stretch before the enemy is his own spot (cover he stands behind counts as his).
constexpr float kSpotMargin = 0.7f;

// The shipped maps: from every stage's shooting point, the soldier has a clear line of fire to
// every spot an enemy shoots from. A wall or a container in that line made an enemy that could
// not be killed and a level that could not be won.
TEST(ShippedContent, EveryEnemySpotCanBeShotFromTheStagesShootingPoint) {
    GameContent content;
    std::vector<std::string> problems;
    ASSERT_TRUE(content.Load(HOLDFIRE_ASSETS_DIR, problems)) << problems.front();
    int lines = 0;
    for (const MapSceneContent& map : content.maps) {
        Engine engine;
        GameObject::Create("Player")->AddComponent<Player>();
        GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        GameObject* root = BuildMapScene(map);
        auto* connector = root->GetComponent<LevelManagerConnector>();
        ASSERT_NE(connector, nullptr) << map.file;
        for (std::size_t s = 0; s < connector->levelSetData.size(); ++s) {
            connector->SetupSetPiece(static_cast<int>(s));
            engine.Step(0.02f);  // the set piece's colliders join the world
            const LevelSetData& set = connector->levelSetData[s];
            for (std::size_t q = 0; q < set.sequence.size(); ++q) {
                const LevelSequence& stage = set.sequence[q];
                ASSERT_NE(stage.playerShootPoint, nullptr);
                const Vec3 gun = stage.playerShootPoint->position() + Vec3(0, kChest, 0);
                for (std::size_t e = 0; e < stage.enemies.size(); ++e) {
                    for (const CombatPositions& spot : stage.enemies[e].combatPositions) {
                        if (!spot.shootingSpot) continue;
                        const Vec3 target = spot.shootingSpot->position() + Vec3(0, kChest, 0);
                        const Vec3 line = target - gun;
                        const float length = glm::length(line);
                        RaycastHit hit;
                        ++lines;
                        if (Physics::Raycast(gun, line / length, length - kSpotMargin, hit)) {
                            ADD_FAILURE()
                                << map.file << ": set " << s << " (" << set.name << "), stage " << q
                                << ", enemy " << e << " (" << stage.enemies[e].enemy
                                << "): the line of fire hits " << hit.collider->gameObject->name
                                << " at " << hit.distance << " of " << length;
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(lines, 100);
}

}  // namespace
}  // namespace hf::game
