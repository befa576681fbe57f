// Each shipped map sets its own light and sky, paints its props with its own surfaces and
// dresses its set pieces with its own scenery.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/GameContent.h"
#include "content/GameScenes.h"
#include "content/setpieces/MapTheme.h"
#include "economy/Player.h"
#include "level/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"

namespace hf::game {
namespace {

struct MapCase {
    const char* map;
    const char* dressing;  // a part only this map's dressing has
};

class MapLook : public ::testing::TestWithParam<MapCase> {};

// Searches depth first and stops at the first match. The starting transform's own name is not
// tested, only those below it.
bool HasDescendant(const Transform& t, const std::string& name) {
    for (const Transform* c : t.children()) {
        if (c->gameObject->name == name || HasDescendant(*c, name)) return true;
    }
    return false;
}

TEST_P(MapLook, TheMapSetsItsSkyPaintsItsPropsAndDressesEverySet) {
    GameContent content;
    std::vector<std::string> problems;
    ASSERT_TRUE(content.Load(HOLDFIRE_ASSETS_DIR, problems)) << problems.front();
    const MapSceneContent* map = nullptr;
    for (const MapSceneContent& m : content.maps) {
        if (m.name == GetParam().map) map = &m;
    }
    // Stops here if no shipped map has the case's name, since the pointer is dereferenced below.
    ASSERT_NE(map, nullptr);
    Engine engine;
    GameObject::Create("Player")->AddComponent<Player>();
    GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    GameObject* root = BuildMapScene(*map);
    // The look is read from the shared render world after the scene is built, which shows that
    // building the map applied its theme.
    const SceneLook& look = RenderWorld::Get().look;
    const SceneLook& expected = ThemeForMap(GetParam().map).look;
    EXPECT_EQ(look.skyHorizon, expected.skyHorizon);
    EXPECT_EQ(look.sun, expected.sun);
    // Without these two checks, a map with no sets would pass, because the loop below would have
    // nothing to look at.
    ASSERT_FALSE(map->sets.empty());
    ASSERT_FALSE(root->transform.children().empty());
    for (const Transform* set : root->transform.children()) {
        EXPECT_TRUE(HasDescendant(*set, GetParam().dressing))
            << map->file << ": set " << set->gameObject->name << " has no " << GetParam().dressing;
    }
    // The ground carries a surface pattern, and does not cast its own shadow over everything.
    std::vector<MeshRenderer*> renderers;
    root->GetComponentsInChildren(renderers, true);
    int floors = 0;
    for (const MeshRenderer* r : renderers) {
        // The slab's renderer sits on a child of the object named floor_slab, so the parent's name
        // is tested and not the renderer's own.
        if (r->transform->parent()->gameObject->name != "floor_slab") continue;
        ++floors;
        EXPECT_NE(r->drawnMaterial()->GetFloat("_Pattern"), 0.0f);
        EXPECT_FALSE(r->castShadows);
    }
    // One floor for each set: a map with three sets needs exactly three. This also keeps the
    // checks in the loop from passing because no floor was found.
    EXPECT_EQ(floors, static_cast<int>(map->sets.size()));
}

INSTANTIATE_TEST_SUITE_P(Shipped, MapLook,
                         ::testing::Values(MapCase{"Harbor", "craneLeg"},
                                           MapCase{"Refinery", "tank"},
                                           MapCase{"Compound", "towerLeg"}),
                         [](const auto& info) { return std::string(info.param.map); });

TEST(MapThemes, TheThreeSkiesDiffer) {
    const Color a = ThemeForMap("Harbor").look.skyHorizon;
    const Color b = ThemeForMap("Refinery").look.skyHorizon;
    const Color c = ThemeForMap("Compound").look.skyHorizon;
    // Sums the differences of the three channels. Differences of 0.10, 0.05 and 0.02 give 0.17 and
    // count as different; 0.04 in each gives 0.12 and does not.
    auto far = [](const Color& x, const Color& y) {
        return std::abs(x.r - y.r) + std::abs(x.g - y.g) + std::abs(x.b - y.b) > 0.15f;
    };
    EXPECT_TRUE(far(a, b));
    EXPECT_TRUE(far(b, c));
    EXPECT_TRUE(far(a, c));
    // A map the game does not know still gets a sky.
    EXPECT_EQ(ThemeForMap("Elsewhere").look.skyZenith, ThemeForMap("Harbor").look.skyZenith);
}

}  // namespace
}  // namespace hf::game
